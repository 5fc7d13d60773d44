// The whole decoder on any GEDCOM input, in process: start-up, the three
// passes, numbering, the database file, the listing, the text files and the
// summary.
//
// Input: byte 0 picks the options, byte 1 the memory (fuzz/run_env.h) and
// more, the rest is the GEDCOM file (volumes cut as fuzz/gedcom_input.h says).
//   byte 0: bit 0 /C, 1 /L, 2 /M, 3 /S3, 4 /D1600, 5 /Y1900, 6 /P, 7 /FFUZZ
//   byte 1: bits 0-4 the memory; bit 5 --summary; bit 7 the run writes on a
//   small disk, and byte 2 picks its room (fuzz/disk_env.h; the prompts get
//   their keys as on any disk); the GEDCOM file then begins at byte 3.
//
// Checked beyond memory safety: the exit code is one the program has, and
// the run gives back every heap block and expanded memory handle. With
// --summary, a run that ends normally counts as many text files in its
// totals as it left in the directory. On the small disk, a run that ends
// normally without message 204 (a text file not written whole) leaves the
// files and the console of the same run on an ordinary disk.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "decoder/context.h"
#include "decoder/driver.h"
#include "decoder/passes.h"
#include "decoder/summary.h"
#include "fuzz/disk_env.h"
#include "fuzz/fuzz_util.h"
#include "fuzz/gedcom_input.h"
#include "fuzz/run_env.h"

namespace {

constexpr uint8_t kSummaryBit = 0x20;
constexpr uint8_t kSmallDiskBit = 0x80;

std::vector<std::string> arguments(uint8_t selector) {
  static const char* const kOptions[8] = {"/C",     "/L",     "/M", "/S3",
                                          "/D1600", "/Y1900", "/P", "/FFUZZ"};
  std::vector<std::string> args = {"gedimp", "F"};
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (selector & (1u << bit)) args.push_back(kOptions[bit]);
  }
  return args;
}

// What the console shows, when it is looked at.
class ConsoleText {
 public:
  explicit ConsoleText(bool kept) {
    if (kept) file_ = open_memstream(&buffer_, &size_);
    if (kept && file_ == nullptr) std::abort();
  }
  ~ConsoleText() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(buffer_);
  }
  ConsoleText(const ConsoleText&) = delete;
  ConsoleText& operator=(const ConsoleText&) = delete;
  std::FILE* file() const { return file_ != nullptr ? file_ : fuzz::null_stream(); }
  std::string text() {
    if (file_ == nullptr) return std::string();
    std::fflush(file_);
    return std::string(buffer_, size_);
  }

 private:
  std::FILE* file_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

// One run in the memory the selector picks; the console text when `console`.
int run_gedimp(const uint8_t* data, bool summary, std::string* console) {
  std::vector<std::string> args = arguments(data[0]);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  ConsoleText out(console != nullptr);
  int code = 0;
  {
    fuzz::RunEnvironment memory(data[1]);
    auto d = std::make_unique<decoder::Decoder>();
    d->console.out = out.file();
    d->console.err = fuzz::null_stream();
    d->console.read_key = fuzz::Keys(32);
    // As gedimp_main does for --summary.
    if (summary) d->summary = std::make_unique<decoder::MessageSummary>();
    code = decoder::run_decoder(*d, static_cast<int>(argv.size()), argv.data());
  }
  if (code != 0 && code != 2 && code != 4 && code != 10) std::abort();
  if (console != nullptr) *console = out.text();
  return code;
}

bool is_text_file(const std::string& name) {
  return name.size() > 4 && (name.compare(name.size() - 4, 4, ".TXT") == 0 ||
                             name.compare(name.size() - 4, 4, ".SRC") == 0);
}

// The text files counted in the summary's totals line ("..., 3 text files").
size_t summary_text_files(const std::string& console) {
  static const std::string kEnd = " text files\n";
  const size_t end = console.rfind(kEnd);
  if (end == std::string::npos || end == 0) std::abort();
  const size_t from = console.rfind(' ', end - 1);
  if (from == std::string::npos) std::abort();
  return std::strtoul(console.c_str() + from + 1, nullptr, 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool summary = (data[1] & kSummaryBit) != 0;
  const bool small_disk = (data[1] & kSmallDiskBit) != 0;
  const size_t header = small_disk ? 3 : 2;
  if (size < header) return 0;
  fuzz::set_up_process();
  fuzz::clear_scratch();
  fuzz::write_volumes("F", data + header, size - header);
  const std::set<std::string> inputs = fuzz::file_names();
  const bool look = summary || small_disk;
  std::string console;
  int code = 0;
  if (small_disk) {
    fuzz::SmallDisk disk(data[2]);
    code = run_gedimp(data, summary, &console);
  } else {
    code = run_gedimp(data, summary, look ? &console : nullptr);
  }
  if (code == 0 && summary) {
    size_t text_files = 0;
    for (const auto& [name, bytes] : fuzz::files_except(inputs)) text_files += is_text_file(name);
    if (summary_text_files(console) != text_files) std::abort();
  }
  if (code == 0 && small_disk && console.find("Msg: 204:") == std::string::npos) {
    const std::map<std::string, std::string> on_small_disk = fuzz::files_except(inputs);
    fuzz::remove_files_except(inputs);
    std::string ordinary_console;
    if (run_gedimp(data, summary, &ordinary_console) != 0) std::abort();
    if (fuzz::files_except(inputs) != on_small_disk || ordinary_console != console) std::abort();
  }
  fuzz::clear_scratch();
  return 0;
}
