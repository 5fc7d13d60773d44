// One whole gedexp run in process, as main runs it (encoder::run_program):
// the driver, the catch of its stops, the release of the record store.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

// Runs gedexp with the arguments (without the program name); returns the
// exit code.
int run_encoder(const std::vector<std::string>& args);

}  // namespace fuzz
