// One whole gedexp run in process, as main runs it (encoder::run_program):
// the driver, the catch of its stops, the release of the record store.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

// Where the writer's console texts go and where its keys come from.
struct EncoderConsole {
  std::FILE* out = nullptr;       // null: standard output
  std::function<int()> disk_key;  // the disk messages' keys; empty: the keyboard
};

// Runs gedexp with the arguments (without the program name); returns the
// exit code.
int run_encoder(const std::vector<std::string>& args, const EncoderConsole& console = {});

}  // namespace fuzz
