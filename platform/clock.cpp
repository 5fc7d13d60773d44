// The current date, or the reproducible one of SOURCE_DATE_EPOCH.
#include "platform/clock.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

// SOURCE_DATE_EPOCH as decimal seconds: digits only, no sign, no blanks,
// within time_t. Anything else is ignored, as the convention asks.
bool source_date_epoch(std::time_t* out) {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') return false;
  uint64_t value = 0;
  constexpr uint64_t kMax = static_cast<uint64_t>(INT64_MAX);
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    unsigned digit = static_cast<unsigned>(*p - '0');
    if (value > (kMax - digit) / 10) return false;
    value = value * 10 + digit;
  }
  *out = static_cast<std::time_t>(value);
  return true;
}

CivilDate from_tm(const std::tm& tm) {
  return CivilDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace

CivilDate current_date() {
  std::tm tm{};
  std::time_t fixed;
  // gmtime_r fails for instants whose year does not fit an int: then the
  // value counts as malformed too.
  if (source_date_epoch(&fixed) && gmtime_r(&fixed, &tm) != nullptr) return from_tm(tm);
  std::time_t now = std::time(nullptr);
  if (localtime_r(&now, &tm) != nullptr) return from_tm(tm);
  return CivilDate{1970, 1, 1};
}

}  // namespace platform
