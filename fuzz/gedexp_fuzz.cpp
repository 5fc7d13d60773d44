// The database loader and the whole encoder on any database file, in
// process: loading, the header, the family phases, footnotes, subjects,
// families, the trailer.
//
// Input: byte 0 picks the options, byte 1 the memory (fuzz/run_env.h) and
// the disk, the rest is the file X.EDB.
//   byte 0: bits 0-1 none, /FP, /FT, /FP /FT; bits 2-3 none, /CI, /CM, /CU;
//   bit 4 /R; bit 5 /DAA12; bit 6 /DP; bit 7 an output name OUT
//   byte 1: bits 0-4 the memory; bit 7 the run writes on a small disk, and
//   byte 2 picks it (fuzz/disk_env.h: its room and what the user does at the
//   disk message); X.EDB then begins at byte 3.
//
// Checked beyond memory safety: the exit code is 0, 4, or 2 on the small
// disk (no key came at a disk message); a run that ends normally writes its
// trailer last; its volumes on the small disk, one after the other, are the
// output of the same run on an ordinary disk; and the run gives back every
// heap block and expanded memory handle.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/disk_env.h"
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
bool ends_with_trailer(const std::string& s) {
  static const std::string kEnd = "TRLR \r\n";
  return s.size() >= kEnd.size() && s.compare(s.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

constexpr uint8_t kSmallDiskBit = 0x80;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool small_disk = (data[1] & kSmallDiskBit) != 0;
  const size_t header = small_disk ? 3 : 2;
  if (size < header) return 0;
  fuzz::set_up_process();
  fuzz::clear_scratch();
  fuzz::write_file("X.EDB", data + header, size - header);
  const std::vector<std::string> args = arguments(data[0]);
  const std::string output = (data[0] & 0x80) ? "OUT.GED" : "X.GED";
  int code = 0;
  std::string volumes;
  {
    fuzz::RunEnvironment memory(data[1]);
    if (small_disk) {
      fuzz::SmallDisk disk(data[2]);
      code = fuzz::run_encoder(args, [&disk] { return disk.answer_key(); });
      if (code == 0) {
        for (const std::string& volume : disk.written()) volumes += volume;
        fuzz::remove_files_except(disk.inputs());
      }
    } else {
      code = fuzz::run_encoder(args);
    }
  }
  if (code != 0 && code != 4 && !(small_disk && code == 2)) std::abort();
  if (code == 0 && small_disk) {
    // The same run on an ordinary disk.
    fuzz::RunEnvironment memory(data[1]);
    if (fuzz::run_encoder(args) != 0) std::abort();
    if (fuzz::read_file(output) != volumes) std::abort();
  }
  if (code == 0 && !ends_with_trailer(fuzz::read_file(output))) std::abort();
  fuzz::clear_scratch();
  return 0;
}
