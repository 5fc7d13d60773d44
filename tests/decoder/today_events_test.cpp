// Pass 1's rehearsal of the slots against what pass 3 stores: for each small
// file the events pass 1 expects to land in a user event are the events
// pass 3 stores there, and the events of the old dialect take the slots they
// take in the same file without today's events.
#include "decoder/today_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "individual_run_util.h"
#include "recstore/dbfile.h"
#include "recstore/event_tags.h"

namespace decoder_test {
namespace {

// The EventType of every slot of every Subject and Marriage, "s1:4 10 0 ...".
std::string slot_types(TagRunner& run, bool keep_user_events) {
  std::string text;
  for (uint16_t n = 1; n <= run.subjects(); ++n) {
    text += " s" + std::to_string(n) + ":";
    for (uint16_t type : recstore::slot_event_types(run.subject(n))) {
      if (recstore::is_user_event(type) && !keep_user_events) type = 0;
      text += " " + std::to_string(type);
    }
  }
  for (uint16_t n = 1; n <= run.marriages(); ++n) {
    text += " m" + std::to_string(n) + ":";
    for (uint16_t type : recstore::marriage_event_types(run.marriage(n))) {
      if (recstore::is_user_event(type) && !keep_user_events) type = 0;
      text += " " + std::to_string(type);
    }
  }
  return text;
}

unsigned stored_user_events(TagRunner& run) {
  unsigned n = 0;
  for (uint16_t s = 1; s <= run.subjects(); ++s) {
    for (uint16_t type : recstore::slot_event_types(run.subject(s)))
      n += recstore::is_user_event(type);
  }
  for (uint16_t m = 1; m <= run.marriages(); ++m) {
    for (uint16_t type : recstore::marriage_event_types(run.marriage(m))) {
      n += recstore::is_user_event(type);
    }
  }
  return n;
}

// The lines without the events of today's dialect (the lines from each
// such event line down to the next line at its level or above).
std::string without_today(const std::vector<std::string>& lines) {
  std::string text;
  int skip_above = -1;
  for (const std::string& line : lines) {
    const int level = line[0] - '0';
    if (skip_above >= 0 && level > skip_above) continue;
    skip_above = -1;
    const std::string tag = line.substr(2, line.find(' ', 2) - 2);
    if (tag == "EVEN" || tag == "EMIG" || tag == "FACT") {
      skip_above = level;
      continue;
    }
    text += line + "\n";
  }
  return text;
}

struct Case {
  const char* what;
  std::vector<std::string> lines;
  unsigned landing;  // events stored in a user event
};

TEST(TodayEvents, PassOneCountsWhatPassThreeStoresAndTheOldEventsKeepTheirSlots) {
  const Case cases[] = {
      {"an emigration before the christening that takes slot 2",
       {"0 @I1@ INDI", "1 BIRT", "2 DATE 1850", "1 EMIG", "2 DATE 1870", "1 CHR", "1 BURI",
        "0 @I2@ INDI", "1 EMIG", "2 PLAC Kiel"},
       2},
      {"the living mark, then a residence and a death",
       {"0 @I1@ INDI", "1 LVG Y", "1 EVEN", "2 TYPE Voyage", "2 DATE 1860", "1 RESI", "1 DEAT",
        "1 BURI", "1 BURI", "0 @I2@ INDI", "1 EVEN", "2 TYPE Voyage", "2 DATE 1861"},
       2},
      {"two of a kind on one individual, and an event below a spouse's pointer",
       {"0 @I1@ INDI", "1 EMIG",       "2 DATE 1870", "1 EMIG",       "2 DATE 1871",
        "0 @F1@ FAM",  "1 HUSB @I1@",  "2 EMIG",      "2 DATE 1872",  "1 MARR",
        "1 EVEN",      "2 TYPE Banns", "2 DATE 1870", "1 DIV",        "1 ANUL",
        "0 @F2@ FAM",  "1 MARR",       "1 EVEN",      "2 TYPE Banns", "2 DATE 1871"},
       2},
      {"five kinds for four user events, each on people with other slots taken",
       {"0 @I1@ INDI", "1 CHR",       "1 BAPM",   "1 EVEN",      "2 TYPE A",    "2 DATE 1801",
        "0 @I2@ INDI", "1 BURI",      "1 BURI",   "1 BURI",      "1 EVEN",      "2 TYPE B",
        "2 DATE 1802", "0 @I3@ INDI", "1 IMMI",   "1 EVEN",      "2 TYPE C",    "2 DATE 1803",
        "0 @I4@ INDI", "1 EVEN",      "2 TYPE D", "2 DATE 1804", "0 @I5@ INDI", "1 EVEN",
        "2 TYPE E",    "2 DATE 1805", "1 CENS",   "1 CENS",      "1 CENS"},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TagRunner with, without;
    std::string text;
    for (const std::string& line : c.lines) text += line + "\n";
    with.run(text);
    without.run(without_today(c.lines));
    EXPECT_EQ(with.d().today.landing_events(), c.landing);
    EXPECT_EQ(stored_user_events(with), c.landing) << slot_types(with, true);
    EXPECT_EQ(slot_types(with, false), slot_types(without, false)) << with.out();
  }
}

}  // namespace
}  // namespace decoder_test
