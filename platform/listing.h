// The directory listings kept while a DirectoryListingScope lives (see
// platform/files.h). Internal to the platform layer: name resolution asks
// here before it asks the host.
#pragma once

#include <string>

namespace platform {
namespace listing {

// What the listing of a directory says about one name.
struct Found {
  // The entry that matches the name ignoring case, the first in byte order
  // when there are several; empty when none does.
  std::string first;
  // The name as spelled is listed, and as a regular file (not a link).
  bool exact_regular_file = false;
};

// True while a scope lives.
bool active();

// Changes whenever a listing may answer differently than before: a file was
// entered or the listings were forgotten. What was worked out from the
// listings holds only while this stays the same.
unsigned long long generation();

// Looks `name` up in the listing of `dir` ("" is the current directory),
// reading the directory first if this scope has not listed it yet. False
// when the directory cannot be listed: then only the host can tell.
bool look_up(const std::string& dir, const std::string& name, Found* found);

}  // namespace listing
}  // namespace platform
