// gedimp --help: the usage text from "Usage:" on, then every option, the
// environment variables and the exit codes, one line each.
#pragma once

#include <cstdio>

namespace decoder {

void print_help(std::FILE* out);

}  // namespace decoder
