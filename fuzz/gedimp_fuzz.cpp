// The whole decoder on any GEDCOM input, in process: start-up, the three
// passes, numbering, the database file, the listing and the text files.
//
// Input: byte 0 picks the options, byte 1 the memory (fuzz/run_env.h), the
// rest is the GEDCOM file (volumes cut as fuzz/gedcom_input.h says).
//   byte 0: bit 0 /C, 1 /L, 2 /M, 3 /S3, 4 /D1600, 5 /Y1900, 6 /P, 7 /FFUZZ
//
// Checked beyond memory safety: the exit code is one the program has, and
// the run gives back every heap block and expanded memory handle.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "decoder/context.h"
#include "decoder/driver.h"
#include "decoder/passes.h"
#include "fuzz/fuzz_util.h"
#include "fuzz/gedcom_input.h"
#include "fuzz/run_env.h"

namespace {

std::vector<std::string> arguments(uint8_t selector) {
  static const char* const kOptions[8] = {"/C",     "/L",     "/M", "/S3",
                                          "/D1600", "/Y1900", "/P", "/FFUZZ"};
  std::vector<std::string> args = {"gedimp", "F"};
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (selector & (1u << bit)) args.push_back(kOptions[bit]);
  }
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzz::set_up_process();
  fuzz::clear_scratch();
  fuzz::write_volumes("F", data + 2, size - 2);
  std::vector<std::string> args = arguments(data[0]);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  int code = 0;
  {
    fuzz::RunEnvironment memory(data[1]);
    auto d = std::make_unique<decoder::Decoder>();
    d->console.out = fuzz::null_stream();
    d->console.err = fuzz::null_stream();
    d->console.read_key = fuzz::Keys(32);
    code = decoder::run_decoder(*d, static_cast<int>(argv.size()), argv.data());
  }
  if (code != 0 && code != 2 && code != 4 && code != 10) std::abort();
  fuzz::clear_scratch();
  return 0;
}
