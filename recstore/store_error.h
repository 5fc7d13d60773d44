// StoreError: what every library routine returns (0 = success).
#pragma once

#include <cstdint>

namespace recstore {

using StoreError = uint16_t;

// Plain constants of type StoreError (not enumerators), so that a code and a
// StoreError variable mix freely in conditionals and comparisons.
constexpr StoreError kOk = 0;
constexpr StoreError kUndefinedType = 1;
constexpr StoreError kUnexpectedEof = 2;
constexpr StoreError kWrongType = 3;
constexpr StoreError kSubfileOverflow = 4;
constexpr StoreError kSeekError = 5;
constexpr StoreError kInsufficientMemory = 6;
constexpr StoreError kIncorrectFormat = 7;
constexpr StoreError kWriteError = 8;
constexpr StoreError kBadLexicon = 9;
constexpr StoreError kEmsMisc = 10;
constexpr StoreError kLexiconPastEnd = 11;
constexpr StoreError kEmsHardware = 12;
constexpr StoreError kEmsSoftware = 13;
constexpr StoreError kEmsNoHandles = 14;
constexpr StoreError kEmsNoPages = 15;

// The text of a code ("subfile overflow"), or null for 0 and unknown codes.
const char* store_error_text(StoreError code);

// The code for a failed expanded memory manager call's status byte.
StoreError ems_status_error(uint8_t status);

}  // namespace recstore
