// StoreError texts and the mapping of expanded memory manager statuses.
#include "recstore/store_error.h"

namespace recstore {
namespace {

// Indexed by code; entry 0 is success and has no text.
constexpr const char* kErrorTexts[] = {
    nullptr,
    "undefined type",
    "unexpected EOF",
    "wrong type",
    "subfile overflow",
    "seek error",
    "insufficient memory",
    "incorrect format",
    "write error",
    "missing or bad LEXICON.OVL",
    "misc. expanded memory error",
    "reading past end of LEXICON.OVL",
    "expanded memory hardware error",
    "expanded memory software error",
    "out of expanded memory handles",
    "out of expanded memory pages",
};
constexpr unsigned kTextCount = sizeof(kErrorTexts) / sizeof(kErrorTexts[0]);
static_assert(kTextCount == static_cast<unsigned>(StoreError::kEmsNoPages) + 1,
              "one text per code");

}  // namespace

const char* store_error_text(StoreError code) {
  const auto index = static_cast<unsigned>(code);
  return index < kTextCount ? kErrorTexts[index] : nullptr;
}

StoreError ems_status_error(uint8_t status) {
  switch (status) {
    case 0x80:
      return StoreError::kEmsSoftware;
    case 0x81:
      return StoreError::kEmsHardware;
    case 0x85:
      return StoreError::kEmsNoHandles;
    case 0x87:
    case 0x88:
      return StoreError::kEmsNoPages;
    default:  // 0x82, 0x83, 0x84, 0x86 and every status the table does not name
      return StoreError::kEmsMisc;
  }
}

}  // namespace recstore
