// The current date: the local date of the system clock, or, when
// SOURCE_DATE_EPOCH is set (seconds since 1970), that instant in UTC.
#pragma once

namespace platform {

struct CivilDate {
  int year;   // e.g. 1996
  int month;  // 1..12
  int day;    // 1..31
};

CivilDate current_date();

}  // namespace platform
