// One whole gedexp run in process, as main runs it (encoder::run_program):
// the driver, the catch of its stops, the release of the record store.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fuzz {

// Runs gedexp with the arguments (without the program name); returns the
// exit code. `disk_key`, when given, answers the disk messages of a full
// volume in place of the keyboard.
int run_encoder(const std::vector<std::string>& args,
                const std::function<int()>& disk_key = nullptr);

}  // namespace fuzz
