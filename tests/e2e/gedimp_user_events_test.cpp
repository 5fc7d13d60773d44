// Today's events without a slot kind of their own (EVEN and FACT by their
// TYPE, EMIG, EDUC, WILL ...) through whole gedimp runs: which kinds become
// the database's user events, in which slot each event lands, the header
// names, the messages for the rest, and how gedexp writes them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loaded_db_e2e_util.h"
#include "process_e2e_util.h"
#include "recstore/dates.h"

namespace e2e {
namespace {

std::string gedcom(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The header and four individuals of a kind: each with one event of it.
void add_people(std::vector<std::string>* lines, const std::string& id, int count,
                const std::vector<std::string>& event) {
  for (int i = 0; i < count; ++i) {
    lines->push_back("0 @" + id + std::to_string(i) + "@ INDI");
    lines->insert(lines->end(), event.begin(), event.end());
  }
}

struct Import {
  Result run;
  LoadedDb db;
  std::string error;
};

Import import(const Scratch& scratch, const std::string& text,
              const std::vector<std::string>& options = {}) {
  Import result;
  write_file(scratch.at("T.GED"), text);
  std::vector<std::string> args = {"T"};
  args.insert(args.end(), options.begin(), options.end());
  result.run = run(gedimp_path(), args, scratch.path());
  if (result.run.exit_code != 0) {
    result.error = "gedimp ended with " + std::to_string(result.run.exit_code);
  } else {
    result.db.load(scratch.at("T.EDB"), &result.error);
  }
  return result;
}

// The user events of a record's slots: "slot:name date @place qN".
std::vector<std::string> user_events(const LoadedDb& db, const uint16_t* types,
                                     const recstore::EventSlot* slots, const std::string* places,
                                     unsigned count) {
  std::vector<std::string> found;
  for (unsigned s = 0; s < count; ++s) {
    if (types[s] < 39 || types[s] > 44) continue;
    const uint8_t* date = slots[s].date.data();
    std::string text = std::to_string(s) + ":" + db.user_events[types[s] - 39u] + " " +
                       encoder_date_text(date, db.double_date_year());
    if (!places[s].empty()) text += " @" + places[s];
    found.push_back(text + " q" + std::to_string(recstore::date_sure(date)));
  }
  return found;
}
std::vector<std::string> person_events(const LoadedDb& db, uint16_t n) {
  const SubjectRecord& s = db.subject(n);
  return user_events(db, s.types.data(), s.rec.events.data(), s.place_texts.data(), 6);
}
std::vector<std::string> family_events(const LoadedDb& db, uint16_t n) {
  const MarriageRecord& m = db.marriages.at(n - 1u);
  return user_events(db, m.types.data(), m.rec.events.data(), m.place_texts.data(), 3);
}

// The user events' 24-byte header entries as text, '|' between them.
std::string header_entries(const LoadedDb& db) {
  std::string text;
  for (unsigned k = 0; k < 6; ++k) {
    if (k > 0) text += "|";
    for (unsigned i = 0; i < 20; ++i) text += static_cast<char>(db.header[128 + k * 24 + i]);
    for (unsigned i = 20; i < 24; ++i) EXPECT_EQ(db.header[128 + k * 24 + i], 0) << k;
  }
  return text;
}

constexpr const char* kInitialEntries =
    "Extra 4$$$$$   Ex4e4|Extra 0$$$$$   Ex0e0|Extra 1$$$$$   Ex1e1|Extra 2$$$$$   Ex2e2|"
    "Extra 5$$$$$   Ex5e5|Extra 3$$$$$   Ex3e3";

TEST(GedimpUserEvents, TheMostFrequentKindsWithADateOrPlaceBecomeTheUserEvents) {
  Scratch scratch;
  std::vector<std::string> lines = {"0 HEAD", "1 CHAR ANSEL"};
  // Individual kinds, by frequency: Emigration 5, Military 4, Education 3,
  // Will 2, Sheep 1; Religion 6 times, but never with a date or a place.
  add_people(&lines, "E", 5, {"1 EMIG", "2 DATE 1880", "2 PLAC Bremen", "1 RELI Catholic"});
  add_people(&lines, "M", 4, {"1 EVEN", "2 TYPE Military", "2 DATE 1870"});
  add_people(&lines, "D", 3, {"1 EDUC", "2 PLAC Leiden"});
  add_people(&lines, "W", 2, {"1 WILL", "2 DATE 2 MAY 1890", "2 QUAY 3"});
  add_people(&lines, "S", 1, {"1 EVEN", "2 TYPE Sheep", "2 DATE 1871", "1 RELI Catholic"});
  // Family kinds: Separation 3, Residence 2 (a FACT), Banns 1.
  for (int i = 0; i < 6; ++i) {
    lines.push_back("0 @F" + std::to_string(i) + "@ FAM");
    lines.push_back("1 HUSB @E" + std::to_string(i % 5) + "@");
    const char* type = i < 3 ? "Separation" : i < 5 ? "Residence" : "Banns";
    lines.push_back(i < 3 ? "1 EVEN" : "1 FACT");
    lines.push_back(std::string("2 TYPE ") + type);
    lines.push_back("2 DATE 1899");
  }
  lines.push_back("0 TRLR");
  Import got = import(scratch, gedcom(lines));
  ASSERT_EQ(got.error, "") << got.run.out;

  EXPECT_EQ(header_entries(got.db),
            "Emigration$$   EmiEm|Military$$$$   MilMi|Education$$$   EduEd|Will$$$$$$$$   WilWi|"
            "Separation$$   SepSe|Residence$$$   ResRe");
  EXPECT_EQ(person_events(got.db, 1), (std::vector<std::string>{"2:Emigration 1880 @Bremen q2"}));
  EXPECT_EQ(person_events(got.db, 6), (std::vector<std::string>{"3:Military 1870 q2"}));
  EXPECT_EQ(person_events(got.db, 10), (std::vector<std::string>{"4:Education  @Leiden q2"}));
  EXPECT_EQ(person_events(got.db, 13), (std::vector<std::string>{"5:Will 2 MAY 1890 q3"}));
  EXPECT_EQ(person_events(got.db, 15), (std::vector<std::string>{}));
  EXPECT_EQ(family_events(got.db, 1), (std::vector<std::string>{"1:Separation 1899 q2"}));
  EXPECT_EQ(family_events(got.db, 4), (std::vector<std::string>{"2:Residence 1899 q2"}));

  // The kinds without a user event are reported at each event line; RELI's
  // values are no date or place (300).
  EXPECT_EQ(describe_counts(message_counts(got.run.out)), "300 x6, 330 x2, 363 x8") << got.run.out;
  const std::vector<std::string> lost = message_lines(got.run.out, "363");
  ASSERT_EQ(lost.size(), 8u);
  EXPECT_EQ(lost[0],
            "7: Msg: 363: Event kind without a user event -- data for this event "
            "ignored: Religion ");
  EXPECT_NE(lost[5].find("ignored: Sheep"), std::string::npos) << lost[5];
  EXPECT_NE(lost[7].find("ignored: Banns"), std::string::npos) << lost[7];
}

// gedexp /CU writes each user event as EVEN with its name as TYPE; gedimp
// reads that back into the user event of the name, in the same slot, with
// its date, place and certainty (a source keeps the certainty in /CU).
TEST(GedimpUserEvents, TheUtf8OutputReadsBackIntoTheSameUserEvents) {
  Scratch scratch;
  std::vector<std::string> lines = {"0 HEAD", "1 CHAR ANSEL"};
  add_people(&lines, "E", 2, {"1 SEX M", "1 EMIG", "2 DATE 1880", "2 PLAC Bremen", "2 SOUR @S1@"});
  add_people(&lines, "M", 1,
             {"1 SEX F", "1 EVEN", "2 TYPE Military", "2 DATE 1870", "2 SOUR @S1@", "3 QUAY 3"});
  lines.insert(lines.end(),
               {"0 @F1@ FAM", "1 HUSB @E0@", "1 WIFE @M0@", "1 EVEN", "2 TYPE Separation",
                "2 DATE 1899", "2 PLAC Hamburg", "0 @S1@ SOUR", "1 TITL Parish book", "0 TRLR"});
  Import first = import(scratch, gedcom(lines));
  ASSERT_EQ(first.error, "") << first.run.out;
  Result exported = run(gedexp_path(), {"T", "OUT", "/CU"}, scratch.path());
  ASSERT_EQ(exported.exit_code, 0) << exported.out;
  Result back = run(gedimp_path(), {"OUT", "BACK"}, scratch.path());
  ASSERT_EQ(back.exit_code, 0) << back.out;
  EXPECT_EQ(describe_counts(message_counts(back.out)), "") << back.out;
  LoadedDb again;
  std::string error;
  ASSERT_TRUE(again.load(scratch.at("BACK.EDB"), &error)) << error;

  EXPECT_EQ(header_entries(again), header_entries(first.db));
  const std::vector<std::string> want = {"2:Emigration 1880 @Bremen q2"};
  EXPECT_EQ(person_events(first.db, 1), want);
  EXPECT_EQ(person_events(again, 1), want);
  EXPECT_EQ(person_events(again, 3), person_events(first.db, 3));
  EXPECT_EQ(person_events(again, 3), (std::vector<std::string>{"3:Military 1870 q3"}));
  EXPECT_EQ(family_events(again, 1), family_events(first.db, 1));
  EXPECT_EQ(family_events(again, 1), (std::vector<std::string>{"1:Separation 1899 @Hamburg q2"}));
}

TEST(GedimpUserEvents, TypeNamesAreCutToTwelveCharacters) {
  Scratch scratch;
  std::vector<std::string> lines = {"0 HEAD", "1 CHAR ANSEL"};
  // Names that agree in their first twelve characters are one kind; a
  // name's blanks at the cut go, and the short forms skip blanks.
  add_people(&lines, "A", 2, {"1 EVEN", "2 TYPE   Military service", "2 DATE 1870"});
  add_people(&lines, "B", 1, {"1 EVEN", "2 TYPE Military serf", "2 DATE 1871"});
  add_people(&lines, "C", 1, {"1 FACT", "2 TYPE Land owner  in Kent", "2 PLAC Kent"});
  add_people(&lines, "D", 1, {"1 EVEN", "2 TYPE", "2 DATE 1872"});
  lines.push_back("0 TRLR");
  Import got = import(scratch, gedcom(lines));
  ASSERT_EQ(got.error, "") << got.run.out;
  EXPECT_EQ(header_entries(got.db),
            std::string("Military ser   MilMi|Land owner$$   LanLa|Event$$$$$$$   EveEv|") +
                "Extra 2$$$$$   Ex2e2|Extra 5$$$$$   Ex5e5|Extra 3$$$$$   Ex3e3");
  EXPECT_EQ(person_events(got.db, 3), (std::vector<std::string>{"2:Military ser 1871 q2"}));
  EXPECT_EQ(describe_counts(message_counts(got.run.out)), "") << got.run.out;
}

// A short form that a user event written before has already ends in the
// user event's digit instead: both short forms of the second "Mil...", and
// neither of a third name that shares no short form.
TEST(GedimpUserEvents, AShortFormAnotherUserEventHasEndsInTheDigit) {
  Scratch scratch;
  std::vector<std::string> lines = {"0 HEAD", "1 CHAR ANSEL"};
  add_people(&lines, "A", 3, {"1 EVEN", "2 TYPE Military", "2 DATE 1870"});
  add_people(&lines, "B", 2, {"1 EVEN", "2 TYPE Milestone", "2 DATE 1871"});
  add_people(&lines, "C", 1, {"1 EVEN", "2 TYPE Exodus", "2 DATE 1872"});
  lines.push_back("0 TRLR");
  Import got = import(scratch, gedcom(lines));
  ASSERT_EQ(got.error, "") << got.run.out;
  EXPECT_EQ(header_entries(got.db),
            std::string("Military$$$$   MilMi|Milestone$$$   Mi1M1|Exodus$$$$$$   ExoEx|") +
                "Extra 2$$$$$   Ex2e2|Extra 5$$$$$   Ex5e5|Extra 3$$$$$   Ex3e3");
}

// A name's accented letter is the database's AccentCode (é is 11); gedexp
// writes it in the output's character set.
TEST(GedimpUserEvents, NamesAreInTheDatabasesCharacters) {
  Scratch scratch;
  const std::vector<std::string> lines = {
      "0 HEAD",      "1 CHAR UTF-8", "0 @I1@ INDI", "1 EVEN", "2 TYPE Caf\xC3\xA9 opening!",
      "2 DATE 1901", "0 TRLR"};
  Import got = import(scratch, gedcom(lines));
  ASSERT_EQ(got.error, "") << got.run.out;
  EXPECT_EQ(got.db.user_events[0], "Caf\x0B opening");
  struct Case {
    std::vector<std::string> options;
    const char* line;
  };
  const Case cases[] = {{{},
                         "1 MISC Caf\xE2"
                         "e opening\r\n"},
                        {{"/CU"}, "1 EVEN\r\n2 TYPE Caf\xC3\xA9 opening\r\n"}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"T", "OUT"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    Result exported = run(gedexp_path(), args, scratch.path());
    ASSERT_EQ(exported.exit_code, 0) << exported.out;
    const std::string written = read_file(scratch.at("OUT.GED"));
    EXPECT_NE(written.find(c.line), std::string::npos) << written;
  }
}

TEST(GedimpUserEvents, TheChoiceAvoidsTakenSlotsAndAnEventFindsItsSlotTakenLater) {
  Scratch scratch;
  std::vector<std::string> lines = {"0 HEAD", "1 CHAR ANSEL"};
  // Three kinds of people whose christening and burial take slots 2 and 3:
  // their kinds land in slots 4 and 5 only, so the kind of the people
  // without other events gets slot 2 and Arrest slot 3.
  add_people(&lines, "P", 3,
             {"1 BIRT", "2 DATE 1850", "1 CHR", "1 DEAT", "1 BURI", "1 EMIG", "2 DATE 1870"});
  add_people(&lines, "Q", 2,
             {"1 BIRT", "2 DATE 1850", "1 CHR", "1 EVEN", "2 TYPE Arrest", "2 PLAC York", "1 NATU",
              "2 DATE 1875"});
  add_people(&lines, "R", 2, {"1 EVEN", "2 TYPE Voyage", "2 DATE 1860"});
  // An individual whose Voyage comes before the christening that takes slot
  // 2, and one with two voyages: both find the slot taken (319).
  lines.insert(lines.end(), {"0 @X@ INDI", "1 BIRT", "2 DATE 1850", "1 EVEN", "2 TYPE Voyage",
                             "2 DATE 1861", "1 CHR", "2 DATE 1851"});
  lines.insert(lines.end(), {"0 @Y@ INDI", "1 EVEN", "2 TYPE Voyage", "2 DATE 1862", "1 EVEN",
                             "2 TYPE Voyage", "2 DATE 1863", "0 TRLR"});
  Import got = import(scratch, gedcom(lines));
  ASSERT_EQ(got.error, "") << got.run.out;
  const std::string names = header_entries(got.db).substr(0, 4 * 21);
  EXPECT_EQ(names,
            "Voyage$$$$$$   VoyVo|Arrest$$$$$$   ArrAr|Emigration$$   EmiEm|"
            "Naturalized$   NatNa|");
  EXPECT_EQ(person_events(got.db, 1), (std::vector<std::string>{"4:Emigration 1870 q2"}));
  EXPECT_EQ(person_events(got.db, 4),
            (std::vector<std::string>{"3:Arrest  @York q2", "5:Naturalized 1875 q2"}));
  EXPECT_EQ(person_events(got.db, 6), (std::vector<std::string>{"2:Voyage 1860 q2"}));
  // X keeps its christening in slot 2; Y its first voyage.
  const SubjectRecord& x = got.db.subject(8);
  EXPECT_EQ(x.types[2], 10) << "a christening in slot 2";
  EXPECT_EQ(person_events(got.db, 8), (std::vector<std::string>{}));
  EXPECT_EQ(person_events(got.db, 9), (std::vector<std::string>{"2:Voyage 1862 q2"}));
  // Each lost event: 319 at its line, and its DATE line has no event (330).
  const std::vector<std::string> conflicts = message_lines(got.run.out, "319");
  ASSERT_EQ(conflicts.size(), 2u) << got.run.out;
  EXPECT_EQ(conflicts[0].substr(0, conflicts[0].find(':')), "56");
  EXPECT_EQ(conflicts[1].substr(0, conflicts[1].find(':')), "65");
  EXPECT_EQ(describe_counts(message_counts(got.run.out)), "319 x2, 330 x2") << got.run.out;
}

TEST(GedimpUserEvents, AFileOfTheOldDialectKeepsTheHeader) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    const char* messages;
  };
  const Case cases[] = {
      {"old events only",
       {"0 HEAD", "0 @I1@ INDI", "1 BIRT", "2 DATE 1850", "1 CHR", "1 BURI", "2 PLAC Bree",
        "0 TRLR"},
       ""},
      // Today's kinds that never carry a date or a place get no user event.
      {"kinds without a date or a place",
       {"0 HEAD", "0 @I1@ INDI", "1 RELI Quaker", "1 EVEN", "2 TYPE Hobby", "0 TRLR"},
       "300 x1, 363 x2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    Import got = import(scratch, gedcom(c.lines));
    ASSERT_EQ(got.error, "") << got.run.out;
    EXPECT_EQ(header_entries(got.db), kInitialEntries);
    EXPECT_EQ(describe_counts(message_counts(got.run.out)), c.messages) << got.run.out;
  }
}

// gedexp writes a user event as a MISC line with its name (the default
// output); an EVEN line with that name as TYPE, as today's programs write
// it, is read back into the same user event with its date, place and
// certainty, also from a kind that was a tag of its own at first.
TEST(GedimpUserEvents, GedexpWritesThemAndEvenWithTheirTypeReadsThemBack) {
  Scratch scratch;
  const std::vector<std::string> lines = {"0 HEAD",
                                          "1 CHAR ANSEL",
                                          "0 @I1@ INDI",
                                          "1 NAME Ann /Berg/",
                                          "1 EMIG",
                                          "2 DATE 12 MAY 1880",
                                          "2 PLAC Bremen",
                                          "2 QUAY 3",
                                          "0 @I2@ INDI",
                                          "1 NAME Bo /Berg/",
                                          "0 @F1@ FAM",
                                          "1 HUSB @I2@",
                                          "1 WIFE @I1@",
                                          "1 EVEN",
                                          "2 TYPE Separation",
                                          "2 DATE 1899",
                                          "0 TRLR"};
  Import first = import(scratch, gedcom(lines));
  ASSERT_EQ(first.error, "") << first.run.out;
  Result exported = run(gedexp_path(), {"T", "OUT"}, scratch.path());
  ASSERT_EQ(exported.exit_code, 0) << exported.out;
  const std::string written = read_file(scratch.at("OUT.GED"));
  EXPECT_NE(
      written.find("1 MISC Emigration\r\n2 DATE 12 MAY 1880\r\n2 PLAC Bremen\r\n2 QUAY 3\r\n"),
      std::string::npos)
      << written;
  EXPECT_NE(written.find("1 MISC Separation\r\n2 DATE 1899\r\n2 QUAY 2\r\n"), std::string::npos)
      << written;

  // The same file as today's programs write it.
  std::string today;
  for (const std::string& line : lines) {
    if (line == "1 EMIG") {
      today += "1 EVEN\r\n2 TYPE Emigration\r\n";
    } else {
      today += line + "\r\n";
    }
  }
  Scratch again;
  Import second = import(again, today);
  ASSERT_EQ(second.error, "") << second.run.out;
  EXPECT_EQ(header_entries(second.db), header_entries(first.db));
  EXPECT_EQ(person_events(second.db, 1),
            (std::vector<std::string>{"2:Emigration 12 MAY 1880 @Bremen q3"}));
  EXPECT_EQ(person_events(second.db, 1), person_events(first.db, 1));
  EXPECT_EQ(family_events(second.db, 1), family_events(first.db, 1));
  EXPECT_EQ(describe_counts(message_counts(second.run.out)), "") << second.run.out;
}

TEST(GedimpUserEvents, TheSummaryListsEachKindNotKept) {
  Scratch scratch;
  std::vector<std::string> lines = {"0 HEAD"};
  add_people(&lines, "A", 2, {"1 RELI Quaker"});
  add_people(&lines, "B", 1, {"1 EVEN", "2 TYPE Hobby"});
  // The second voyage finds the first in its slot.
  add_people(&lines, "C", 1,
             {"1 EVEN", "2 TYPE Voyage", "2 DATE 1860", "1 EVEN", "2 TYPE Voyage", "1 CHR"});
  lines.push_back("0 TRLR");
  Import got = import(scratch, gedcom(lines), {"--summary"});
  ASSERT_EQ(got.error, "") << got.run.out;
  EXPECT_EQ(message_lines(got.run.out, "319"),
            (std::vector<std::string>{
                "13: Msg: 319: Event type conflict -- data for this event ignored: Voyage "}));
  const std::string summary = got.run.out.substr(got.run.out.find("Numbered messages"));
  EXPECT_NE(summary.find("     363          3           3           7  Event kind without a "
                         "user event -- data for this event ignored:\n"
                         "                  2  kind Religion\n"
                         "                  1  kind Hobby\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("     319          1          13          13  Event type conflict -- "
                         "data for this event ignored:\n"
                         "                  1  kind Voyage\n"),
            std::string::npos)
      << summary;
}

}  // namespace
}  // namespace e2e
