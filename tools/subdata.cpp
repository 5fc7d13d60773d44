// edbtool subdata: writes a SUBDATA.HDR, the submitter data file that gedexp
// reads (243 bytes; texts are fixed-width fields, 0-padded).
#include <cstring>
#include <string>
#include <vector>

#include "recstore/coding.h"
#include "tools/edbtool.h"
#include "tools/io.h"

namespace edbtool {
namespace {

constexpr size_t kFileSize = 243;
constexpr uint16_t kMarker = 192;  // gedexp uses the file only with this

struct Field {
  const char* option;
  size_t offset;
  size_t width;
};
// In file order; "--addr" fills the three address lines one after another.
constexpr Field kName = {"--name", 12, 42};
constexpr Field kAddress[3] = {{"--addr", 54, 42}, {"--addr", 96, 42}, {"--addr", 138, 42}};
constexpr Field kPhone = {"--phone", 180, 27};
constexpr Field kStake = {"--stake", 207, 27};
constexpr Field kStakeNumber = {"--stake-number", 234, 9};

}  // namespace

int run_subdata(const Args& args) {
  if (args.empty() || args[0].rfind("--", 0) == 0)
    return usage_error("subdata takes an output file first");
  std::vector<uint8_t> file(kFileSize, 0);
  recstore::put_le16(file.data(), kMarker);
  unsigned addresses = 0;
  for (size_t i = 1; i < args.size(); i += 2) {
    const std::string& option = args[i];
    const Field* field = nullptr;
    if (option == kName.option) field = &kName;
    if (option == kPhone.option) field = &kPhone;
    if (option == kStake.option) field = &kStake;
    if (option == kStakeNumber.option) field = &kStakeNumber;
    if (option == "--addr") {
      if (addresses == 3) return usage_error("at most three --addr lines");
      field = &kAddress[addresses++];
    }
    if (field == nullptr) return usage_error("unknown option \"" + option + "\"");
    if (i + 1 >= args.size()) return usage_error(option + " needs a value");
    const std::string& value = args[i + 1];
    // A value that fills its field has no 0 byte; a longer one does not fit.
    if (value.size() > field->width) {
      return fail(option + " \"" + value + "\" is longer than " + std::to_string(field->width) +
                  " characters");
    }
    std::memset(file.data() + field->offset, 0, field->width);
    std::memcpy(file.data() + field->offset, value.data(), value.size());
  }
  if (!write_whole_file(args[0], file)) return fail("cannot write " + args[0]);
  return kExitOk;
}

}  // namespace edbtool
