// The database loader and the whole encoder on any database file, in
// process: loading, the header, the family phases, footnotes, subjects,
// families, the trailer.
//
// Input: byte 0 picks the options, byte 1 the memory (fuzz/run_env.h), the
// disk and the interrupt key, the rest is the file X.EDB.
//   byte 0: bits 0-1 none, /FP, /FT, /FP /FT; bits 2-3 none, /CI, /CM, /CU;
//   bit 4 /R; bit 5 /DAA12; bit 6 /DP; bit 7 an output name OUT
//   byte 1: bits 0-4 the memory; bits 5-6 no interrupt key, or the key as
//   the 1st, 4th or 16th console text is printed (fuzz/interrupt_key.h);
//   bit 7 the run writes on a small disk, and byte 2 picks it
//   (fuzz/disk_env.h: its room and what the user does at the disk message);
//   X.EDB then begins at byte 3.
//
// Checked beyond memory safety: the exit code is 0 or 4 (2 too with the
// interrupt key or the small disk: no key at a disk message), a run that
// ends normally writes its trailer last, and the run gives back every heap
// block and expanded memory handle. The output of a run on the small disk
// or with the interrupt key (its volumes, one after the other) is that of
// the same run on an ordinary disk without the key: the same, with the same
// exit code, or the beginning of it when the run was interrupted (whole
// lines on an ordinary disk).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/disk_env.h"
#include "fuzz/encoder_run.h"
#include "fuzz/fuzz_util.h"
#include "fuzz/interrupt_key.h"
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

// The trailer is the last line in every output format: "0 TRLR ", packed
// "0TRLR ", and in the UTF-8 output (no blank after a tag without a value)
// "0 TRLR" or "0TRLR".
bool ends_with_trailer(const std::string& s, bool utf8) {
  if (s.size() < 2 || s.compare(s.size() - 2, 2, "\r\n") != 0) return false;
  const size_t end = s.size() - 2;
  const size_t begin = end == 0 ? 0 : s.rfind('\n', end - 1) + 1;  // npos + 1 is 0
  const std::string last = s.substr(begin, end - begin);
  if (utf8) return last == "0 TRLR" || last == "0TRLR";
  return last == "0 TRLR " || last == "0TRLR ";
}

constexpr uint8_t kSmallDiskBit = 0x80;

// The bytes of the files a run wrote, one after the other.
std::string joined(const std::vector<std::string>& files) {
  std::string all;
  for (const std::string& file : files) all += file;
  return all;
}

std::string joined(const std::map<std::string, std::string>& files) {
  std::string all;
  for (const auto& [name, bytes] : files) all += bytes;
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static constexpr unsigned kInterruptAt[4] = {0, 1, 4, 16};
  const unsigned interrupt_at = kInterruptAt[(data[1] >> 5) & 3];
  const bool small_disk = (data[1] & kSmallDiskBit) != 0;
  const size_t header = small_disk ? 3 : 2;
  if (size < header) return 0;
  fuzz::set_up_process();
  fuzz::clear_scratch();
  fuzz::write_file("X.EDB", data + header, size - header);
  const std::set<std::string> inputs = fuzz::file_names();
  const std::vector<std::string> args = arguments(data[0]);
  int code = 0;
  std::string written;
  {
    fuzz::RunEnvironment memory(data[1]);
    fuzz::InterruptKey key(interrupt_at);
    std::optional<fuzz::SmallDisk> disk;
    fuzz::EncoderConsole console;
    if (small_disk) {
      disk.emplace(data[2]);
      console.disk_key = [&disk] { return disk->answer_key(); };
    }
    if (interrupt_at != 0) console.out = key.console();
    code = fuzz::run_encoder(args, console);
    written = disk ? joined(disk->written()) : joined(fuzz::files_except(inputs));
  }
  const bool may_stop_early = small_disk || interrupt_at != 0;
  if (code != 0 && code != 4 && !(may_stop_early && code == 2)) std::abort();
  std::string expected = written;
  if (may_stop_early) {
    // The same run on an ordinary disk without the key.
    fuzz::remove_files_except(inputs);
    fuzz::RunEnvironment memory(data[1]);
    const int ordinary = fuzz::run_encoder(args);
    expected = joined(fuzz::files_except(inputs));
    if (code == 2 ? expected.compare(0, written.size(), written) != 0
                  : code != ordinary || written != expected)
      std::abort();
    // Without the small disk only whole lines are ever written.
    if (!small_disk && !written.empty() && written.back() != '\n') std::abort();
  }
  const bool utf8 = std::find(args.begin(), args.end(), "/CU") != args.end();
  if (code == 0 && !ends_with_trailer(expected, utf8)) std::abort();
  fuzz::clear_scratch();
  return 0;
}
