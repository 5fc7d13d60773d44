// Where the running program lies, so that it can find what is installed
// beside it (PREFIX/bin/gedimp finds PREFIX/share/orvale3/) wherever the
// prefix was moved.
#pragma once

#include <string>

namespace platform {

// The directory of the running executable (from /proc/self/exe, links
// resolved), without a trailing '/'; "" when the host cannot tell.
std::string executable_directory();

}  // namespace platform
