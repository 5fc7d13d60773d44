// current_date: SOURCE_DATE_EPOCH in UTC, else the local date of the clock.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "env_util.h"

namespace {

using platform::CivilDate;
using platform::current_date;
using platform_test::ScopedEnv;

std::string text(const CivilDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

std::string local_today() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return text(CivilDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday});
}

// The clock's date; taken on both sides so that midnight cannot fail it.
void expect_clock_date(const char* why) {
  std::string before = local_today();
  std::string got = text(current_date());
  std::string after = local_today();
  EXPECT_TRUE(got == before || got == after) << why << ": " << got;
}

TEST(ClockTest, SourceDateEpochIsUsedInUtc) {
  // Far east of Greenwich, where the local date is already the next day.
  ScopedEnv tz("TZ", "UTC-14");
  struct Case {
    const char* epoch;
    const char* date;
  } const cases[] = {
      {"0", "1970-1-1"},
      {"86399", "1970-1-1"},
      {"86400", "1970-1-2"},
      {"1700000000", "2023-11-14"},  // 22:13:20 UTC, 12:13 on the 15th at UTC+14
      {"951782400", "2000-2-29"},
      {"4102444800", "2100-1-1"},
  };
  for (const Case& c : cases) {
    ScopedEnv epoch("SOURCE_DATE_EPOCH", c.epoch);
    EXPECT_EQ(text(current_date()), c.date) << c.epoch;
  }
}

TEST(ClockTest, MalformedSourceDateEpochFallsBackToTheClock) {
  for (const char* bad : {"", "12abc", "-5", " 5", "5 ", "+5", "1e9", "99999999999999999999999"}) {
    ScopedEnv epoch("SOURCE_DATE_EPOCH", bad);
    expect_clock_date(bad);
  }
  ScopedEnv unset("SOURCE_DATE_EPOCH", nullptr);
  expect_clock_date("unset");
}

}  // namespace
