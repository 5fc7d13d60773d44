// The submitter data file SUBDATA.HDR, which gedexp reads whole and edbtool
// writes: 243 bytes whose texts are fixed-width fields, each ending at its
// first 0 byte or filling its width.
//
//   OFFSET SIZE FIELD
//   0      2    marker (LE16): the file counts only when it is 192
//   2      10   (not read)
//   12     42   submitter name
//   54     42   address line 1
//   96     42   address line 2
//   138    42   address line 3
//   180    27   phone number
//   207    27   stake name
//   234    9    stake number
#pragma once

#include <cstddef>
#include <cstdint>

namespace recstore {
namespace subdata {

constexpr const char* kFileName = "SUBDATA.HDR";
constexpr size_t kSize = 243;
constexpr size_t kMarker = 0;
constexpr uint16_t kMarkerValue = 192;

struct Field {
  size_t offset;
  size_t width;
};
constexpr Field kName = {12, 42};
constexpr unsigned kAddressLines = 3;
constexpr Field kAddress[kAddressLines] = {{54, 42}, {96, 42}, {138, 42}};
constexpr Field kPhone = {180, 27};
constexpr Field kStakeName = {207, 27};
constexpr Field kStakeNumber = {234, 9};

constexpr size_t end_of(const Field& f) { return f.offset + f.width; }
// The fields follow one another to the end of the file.
static_assert(end_of(kName) == kAddress[0].offset && end_of(kAddress[0]) == kAddress[1].offset &&
                  end_of(kAddress[1]) == kAddress[2].offset &&
                  end_of(kAddress[2]) == kPhone.offset && end_of(kPhone) == kStakeName.offset &&
                  end_of(kStakeName) == kStakeNumber.offset && end_of(kStakeNumber) == kSize,
              "SUBDATA.HDR layout");

}  // namespace subdata
}  // namespace recstore
