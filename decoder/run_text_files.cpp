#include "decoder/run_text_files.h"

#include <string>
#include <vector>

#include "decoder/context.h"
#include "decoder/messages.h"
#include "platform/files.h"
#include "recstore/textfile_names.h"

namespace decoder {
namespace {

// The output's directory on the host, up to and including its last '/'
// ("" for the current directory), as the names in it resolve.
std::string host_directory(const std::string& dos_name) {
  const std::string host = platform::resolve_name(dos_name);
  const size_t slash = host.rfind('/');
  return slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
}

}  // namespace

void check_own_text_file_stem(Decoder& d) {
  const std::string dir = host_directory(d.output_name);
  const std::string own = platform::resolve_name(d.output_name);
  const std::string stem = recstore::text_file_stem(d.output_name);
  std::vector<std::string> names;
  // A directory that cannot be read holds no database: opening the output
  // will tell what is wrong with it.
  if (!platform::list_directory(dir, &names)) return;
  for (const std::string& name : names) {
    // A '\' in a host name would be a separator to gedimp: no database of
    // this directory is named so.
    if (!recstore::is_database_file(name) || name.find('\\') != std::string::npos) continue;
    if (!recstore::same_stem(recstore::text_file_stem(name), stem)) continue;
    const std::string path = dir + name;
    if (path == own || !platform::file_exists(path)) continue;
    const std::string both =
        d.output_name + " " + path + " (" + stem + "R*.TXT, " + stem + "R*.SRC)";
    fatal_stop(d, msg::kSharedTextFiles, both.c_str());
  }
}

namespace {

// Removes the stem's text files that this run has not begun; gives the
// path of the first that could not be removed ("" when none).
std::string remove_text_files_not_begun(const Decoder& d) {
  const std::string dir = host_directory(d.output_name);
  const std::string stem = recstore::text_file_stem(d.output_name);
  std::vector<std::string> names;
  if (!platform::list_directory(dir, &names)) return "";
  std::string failed;
  for (const std::string& name : names) {
    if (!recstore::is_text_file_of_stem(name, stem)) continue;
    const std::string path = dir + name;
    if (d.text_files.begun(path) || !platform::file_exists(path)) continue;
    if (!platform::remove_host(path) && failed.empty()) failed = path;
  }
  return failed;
}

}  // namespace

void remove_stale_text_files(Decoder& d) {
  const std::string failed = remove_text_files_not_begun(d);
  if (!failed.empty()) fatal_stop(d, msg::kCantRemoveTextFile, failed.c_str());
}

void remove_stale_text_files_after_stop(const Decoder& d) { (void)remove_text_files_not_begun(d); }

}  // namespace decoder
