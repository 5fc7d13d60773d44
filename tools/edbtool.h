// edbtool: a companion of gedimp and gedexp. Each command takes the words
// after its name and returns the exit code: 0, or 4 for any failure (a usage
// error, a file that cannot be read or written, a damaged database).
//
// Implemented in edbtool.cpp, dump.cpp, lexicon_cmd.cpp and subdata_cmd.cpp.
#pragma once

#include <string>
#include <vector>

namespace edbtool {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 4;

using Args = std::vector<std::string>;

int run_dump(const Args& args);
int run_lexicon(const Args& args);
int run_subdata(const Args& args);

// "edbtool: <text>" on standard error; returns kExitFailure.
int fail(const std::string& text);
// The same, followed by the usage text.
int usage_error(const std::string& text);

}  // namespace edbtool
