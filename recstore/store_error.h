// StoreError: what every library routine returns (kOk = success).
#pragma once

#include <cstdint>

namespace recstore {

// The codes keep their numbers: they are the record store's error numbers,
// and store_error_text is indexed by them. [[nodiscard]] makes every routine
// that returns one warn when its caller drops the result.
enum class [[nodiscard]] StoreError : uint16_t{
    kOk = 0,
    kUndefinedType = 1,
    kUnexpectedEof = 2,
    kWrongType = 3,
    kSubfileOverflow = 4,
    kSeekError = 5,
    kInsufficientMemory = 6,
    kIncorrectFormat = 7,
    kWriteError = 8,
    kBadLexicon = 9,
    kEmsMisc = 10,
    kLexiconPastEnd = 11,
    kEmsHardware = 12,
    kEmsSoftware = 13,
    kEmsNoHandles = 14,
    kEmsNoPages = 15,
};

// The text of a code ("subfile overflow"), or null for kOk and unknown codes.
const char* store_error_text(StoreError code);

// The code for a failed expanded memory manager call's status byte.
StoreError ems_status_error(uint8_t status);

}  // namespace recstore
