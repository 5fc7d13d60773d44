// edbtool subdata: writes a SUBDATA.HDR, the submitter data file that gedexp
// reads (243 bytes; texts are fixed-width fields, 0-padded).
#include <cstring>
#include <string>
#include <vector>

#include "recstore/coding.h"
#include "recstore/subdata.h"
#include "tools/edbtool.h"
#include "tools/io.h"

namespace edbtool {
namespace {

namespace sd = recstore::subdata;

struct Option {
  const char* name;
  sd::Field field;
};
// In file order; "--addr" fills the three address lines one after another.
constexpr Option kName = {"--name", sd::kName};
constexpr Option kAddress[sd::kAddressLines] = {
    {"--addr", sd::kAddress[0]}, {"--addr", sd::kAddress[1]}, {"--addr", sd::kAddress[2]}};
constexpr Option kPhone = {"--phone", sd::kPhone};
constexpr Option kStake = {"--stake", sd::kStakeName};
constexpr Option kStakeNumber = {"--stake-number", sd::kStakeNumber};

}  // namespace

int run_subdata(const Args& args) {
  if (args.empty() || args[0].rfind("--", 0) == 0)
    return usage_error("subdata takes an output file first");
  std::vector<uint8_t> file(sd::kSize, 0);
  // gedexp uses the file only with its marker.
  recstore::put_le16(file.data() + sd::kMarker, sd::kMarkerValue);
  unsigned addresses = 0;
  for (size_t i = 1; i < args.size(); i += 2) {
    const std::string& option = args[i];
    const Option* known = nullptr;
    if (option == kName.name) known = &kName;
    if (option == kPhone.name) known = &kPhone;
    if (option == kStake.name) known = &kStake;
    if (option == kStakeNumber.name) known = &kStakeNumber;
    if (option == kAddress[0].name) {
      if (addresses == sd::kAddressLines) return usage_error("at most three --addr lines");
      known = &kAddress[addresses++];
    }
    if (known == nullptr) return usage_error("unknown option \"" + option + "\"");
    const sd::Field& field = known->field;
    if (i + 1 >= args.size()) return usage_error(option + " needs a value");
    const std::string& value = args[i + 1];
    // A value that fills its field has no 0 byte; a longer one does not fit.
    if (value.size() > field.width) {
      return fail(option + " \"" + value + "\" is longer than " + std::to_string(field.width) +
                  " characters");
    }
    std::memset(file.data() + field.offset, 0, field.width);
    std::memcpy(file.data() + field.offset, value.data(), value.size());
  }
  if (!write_whole_file(args[0], file)) return fail("cannot write " + args[0]);
  return kExitOk;
}

}  // namespace edbtool
