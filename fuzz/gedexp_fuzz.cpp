// The database loader and the whole encoder on any database file, in
// process: loading, the header, the family phases, footnotes, subjects,
// families, the trailer.
//
// Input: byte 0 picks the options, byte 1 the memory (fuzz/run_env.h), the
// rest is the file X.EDB.
//   byte 0: bits 0-1 none, /FP, /FT, /FP /FT; bits 2-3 none, /CI, /CM, /CU;
//   bit 4 /R; bit 5 /DAA12; bit 6 /DP; bit 7 an output name OUT
//
// Checked beyond memory safety: the exit code is 0 or 4, a run that ends
// normally writes its trailer last, and the run gives back every heap block
// and expanded memory handle.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/encoder_run.h"
#include "fuzz/fuzz_util.h"
#include "fuzz/run_env.h"

namespace {

std::vector<std::string> arguments(uint8_t selector) {
  std::vector<std::string> args = {"X"};
  if (selector & 0x80) args.push_back("OUT");
  if (selector & 0x01) args.push_back("/FP");
  if (selector & 0x02) args.push_back("/FT");
  static const char* const kCharsets[] = {nullptr, "/CI", "/CM", "/CU"};
  if (const char* charset = kCharsets[(selector >> 2) & 3]) args.push_back(charset);
  if (selector & 0x10) args.push_back("/R");
  if (selector & 0x20) args.push_back("/DAA12");
  if (selector & 0x40) args.push_back("/DP");
  return args;
}

// The trailer is the last line in every output format ("0 TRLR ", packed
// "0TRLR ").
bool ends_with_trailer(const std::string& name) {
  static const std::string kEnd = "TRLR \r\n";
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  return s.size() >= kEnd.size() && s.compare(s.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzz::set_up_process();
  fuzz::clear_scratch();
  fuzz::write_file("X.EDB", data + 2, size - 2);
  int code = 0;
  {
    fuzz::RunEnvironment memory(data[1]);
    code = fuzz::run_encoder(arguments(data[0]));
  }
  if (code != 0 && code != 4) std::abort();
  if (code == 0 && !ends_with_trailer((data[0] & 0x80) ? "OUT.GED" : "X.GED")) std::abort();
  fuzz::clear_scratch();
  return 0;
}
