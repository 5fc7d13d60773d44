// Events through a whole gedimp run: the messages of the event lines with
// their line numbers, and the event slots, places and change dates of the
// database file it writes, read back byte by byte.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gedimp_run_util.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/format.h"

namespace gedimp_test {
namespace {

namespace fmt = recstore;
using Events = std::vector<std::string>;

// The database file as bytes, with the sections found from the header.
class DbImage {
 public:
  explicit DbImage(std::string bytes) : bytes_(std::move(bytes)) {}
  // Neither count() nor record() checks that the header is there, so a test asserts this first. A
  // missing file reads as an empty string and fails here.
  bool sound() const { return bytes_.size() >= fmt::header::kSize; }
  uint16_t count(fmt::RecordKind kind) const {
    return fmt::get_le16(at(fmt::header::count_offset(kind)));
  }
  // Record n of a kind, or null when the file does not hold it.
  const uint8_t* record(fmt::RecordKind kind, uint16_t n) const {
    // Indexed by kind_index(), which need not follow the order of the sections in the file; that
    // order comes from kFileOrder below.
    static const unsigned kSizes[fmt::kKindCount] = {fmt::subject::kSize, fmt::chunk::kSize,
                                                     fmt::place::kSize,   fmt::marriage::kSize,
                                                     fmt::chunk::kSize,   fmt::footnote::kSize};
    // Records are numbered from 1, and 0 in a link field means no record, so both ends are refused
    // before the offset is worked out.
    if (n == 0 || n > count(kind)) return nullptr;
    size_t offset = fmt::header::kSize;
    // The sections follow the header without gaps. Each one ahead of the wanted kind is skipped
    // whole, by its count times its record size.
    for (fmt::RecordKind k : fmt::kFileOrder) {
      if (k == kind) break;
      offset += size_t{count(k)} * kSizes[fmt::kind_index(k)];
    }
    offset += size_t{n - 1u} * kSizes[fmt::kind_index(kind)];
    if (offset + kSizes[fmt::kind_index(kind)] > bytes_.size()) return nullptr;
    return at(offset);
  }
  // The parts of a place, innermost first, joined by "|".
  std::string place(uint16_t n) const {
    std::string text;
    // The limit of five parts ends the walk even if the links form a circle.
    for (int parts = 0; n != 0 && parts < 5; ++parts) {
      const uint8_t* entry = record(fmt::RecordKind::PlaceEntry, n);
      if (entry == nullptr) return text + "?";
      if (parts > 0) text += "|";
      uint16_t link = 0;
      bool ended = false;
      for (unsigned i = 0; i < fmt::place::kSize; ++i) {
        // Each byte holds a character in its low seven bits and one bit of the link to the next
        // part in its top bit, most significant first. The link goes on after the text's NUL, so
        // the loop covers the whole entry and just stops adding characters.
        link = static_cast<uint16_t>((link << 1) | (entry[i] >> 7));
        char c = static_cast<char>(entry[i] & 0x7F);
        ended = ended || c == '\0';
        if (!ended) text += c;
      }
      n = link;
    }
    return text;
  }
  // "<date> q<certainty>[ @<place>]" of each slot; "-" for one with nothing.
  Events slots(fmt::RecordKind kind, uint16_t n) const {
    const uint8_t* r = record(kind, n);
    if (r == nullptr) return {};
    unsigned count =
        kind == fmt::RecordKind::Subject ? fmt::subject::kSlotCount : fmt::marriage::kSlotCount;
    Events texts;
    for (unsigned i = 0; i < count; ++i) {
      // The slots lie side by side from the record's first byte, in subjects and marriages alike.
      const uint8_t* slot = r + i * fmt::slot::kSize;
      std::string text = "-";
      // A slot with an empty date still counts as used when its third byte or its place is set.
      // That is how an undated burial shows as "none q2" and an unused slot as "-".
      if (slot[2] != 0 || fmt::get_be16(slot + fmt::slot::kPlace) != 0) {
        // The month index counts from 0 and is printed as it is, so 12 MAR 1850 reads 1850/2/12.
        fmt::DateParts date = fmt::unpack_date(slot);
        text = fmt::date_is_empty(slot)
                   ? "none"
                   : std::to_string(date.year) + "/" + std::to_string(date.month_index) + "/" +
                         std::to_string(date.day);
        text += " q" + std::to_string(date.sure);
        uint16_t place = fmt::get_be16(slot + fmt::slot::kPlace);
        if (place != 0) text += " @" + this->place(place);
      }
      texts.push_back(text);
    }
    return texts;
  }

 private:
  const uint8_t* at(size_t offset) const {
    return reinterpret_cast<const uint8_t*>(bytes_.data()) + offset;
  }
  std::string bytes_;
};

// The numbered message lines of a console.
std::string message_lines(const std::string& out) {
  std::istringstream lines(out);
  std::string line, messages;
  while (std::getline(lines, line)) {
    if (line.find(": Msg: ") != std::string::npos) messages += line + "\n";
  }
  return messages;
}

const char kFamily[] =
    "0 HEAD\n"
    "0 @I1@ INDI John /Smith/\n"
    "1 BIRT 12 MAR 1850 Salem, Essex, Mass.\n"
    "2 QUAY 3\n"
    "1 DEAT\n"
    "2 DATE ABT 1900\n"
    "2 PLAC Boston\n"
    "1 RESI\n"
    "2 PLAC Lynn\n"
    "0 @I2@ INDI\n"
    "1 LVG Y\n"
    "1 RESI\n"
    "2 DATE 1920\n"
    "2 PLAC Lynn\n"
    "1 RESI\n"
    "2 DATE 1930\n"
    "1 BURI\n"
    "1 BURI\n"
    "1 BURI\n"
    "0 @F1@ FAM\n"
    "1 HUSB @I1@\n"
    "1 WIFE @I2@\n"
    "1 MARR\n"
    "2 DATE 1 JUN 1875\n"
    "2 PLAC Salem\n"
    "1 DIV Y\n"
    "1 CENS\n"
    "0 @F2@ FAM\n"
    "1 HUSB @I1@\n"
    "1 CHAN\n"
    "2 DATE 1 JAN 1999\n"
    "0 TRLR\n";

class GedimpEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write_lexicon();
    dir.write("family.ged", kFamily);
  }
  Outcome run(const std::vector<std::string>& args) {
    return run_gedimp(dir.path(), dir.path(), args);
  }
  ScratchDir dir;
};

TEST_F(GedimpEvents, SlotsPlacesAndMessagesOfARun) {
  Outcome r = run({"family"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::string conflict = " Event type conflict -- data for this event ignored: ";
  EXPECT_EQ(message_lines(r.out),
            "8: Msg: 319:" + conflict +
                "RESI \n"
                "9: Msg: 331: Tag subordinated to inappropriate event: PLAC \n"
                "11: Msg: 010: Extra characters on line (ignored). tag: LVG \n"
                "15: Msg: 319:" +
                conflict +
                "RESI \n"
                "16: Msg: 330: Tag subordinated to inappropriate event: DATE \n"
                "19: Msg: 319:" +
                conflict +
                "BURI \n"
                "27: Msg: 337:" +
                conflict + "CENS \n");

  DbImage db(dir.read("FAMILY.EDB"));
  ASSERT_TRUE(db.sound());
  ASSERT_EQ(db.count(fmt::RecordKind::Subject), 2u);
  const uint8_t* john = db.record(fmt::RecordKind::Subject, 1);
  const uint8_t* wife = db.record(fmt::RecordKind::Subject, 2);
  ASSERT_NE(john, nullptr);
  ASSERT_NE(wife, nullptr);
  // ABT 1900 comes back as month index 5 with day 31, and further down the bare year 1920 as index
  // 1 with day 31. Neither is a calendar day, so month and day must not be taken literally for a
  // date with only a year.
  EXPECT_EQ(
      db.slots(fmt::RecordKind::Subject, 1),
      (Events{"1850/2/12 q3 @SALEM|ESSEX, MASS.", "1900/5/31 q2 @Boston", "-", "-", "-", "-"}));
  // Slot kinds: birth (bit 6 clear), death in slot 1, slots 2-5 unassigned.
  EXPECT_EQ(john[fmt::subject::kFlags] & fmt::subject::kSlot0ChrBit, 0);
  EXPECT_EQ((john[fmt::subject::kSlot1Kind] >> 2) & 3, 1);
  // Four three-bit codes from the top down, one each for slots 2 to 5: 0xDB60 is 110 110 110 110,
  // four times 6. The low four bits are masked out.
  EXPECT_EQ(fmt::get_be16(john + fmt::subject::kSlotKinds) & 0xFFF0, 0xDB60);

  // The first residence keeps slot 1 (living kind 0) with its date and
  // place; the burials take slots 3 and 4 (code 0, then 1).
  EXPECT_EQ(db.slots(fmt::RecordKind::Subject, 2),
            (Events{"-", "1920/1/31 q2 @Lynn", "-", "none q2", "none q2", "-"}));
  EXPECT_EQ((wife[fmt::subject::kSlot1Kind] >> 2) & 3, 0);
  // The same packing with two slots taken: 6 for slot 2, 0 and 1 for the burials in slots 3 and 4,
  // 6 for slot 5.
  EXPECT_EQ(fmt::get_be16(wife + fmt::subject::kSlotKinds) & 0xFFF0u,
            (6u << 13) | (0u << 10) | (1u << 7) | (6u << 4));

  // Only the family with marriage tags has a Marriage; the other's change
  // date is dropped.
  ASSERT_EQ(db.count(fmt::RecordKind::Marriage), 1u);
  const uint8_t* marriage = db.record(fmt::RecordKind::Marriage, 1);
  ASSERT_NE(marriage, nullptr);
  // DIV Y carries no date, so the divorce slot is used but undated. The refused CENS leaves the
  // third slot empty.
  EXPECT_EQ(db.slots(fmt::RecordKind::Marriage, 1), (Events{"1875/5/1 q2 @Salem", "none q2", "-"}));
  EXPECT_EQ(marriage[fmt::marriage::kFlags] & 0xF0, 0x00);  // marriage, divorce (code 0)
  EXPECT_EQ(marriage[fmt::marriage::kSlot2Kind], 0x60);
  EXPECT_FALSE(fmt::short_date_present(marriage + fmt::marriage::kChanged));
}

TEST_F(GedimpEvents, EveryFamilyMarriedAndAnotherCertainty) {
  // /M gives F2 a record although it has no marriage tag, and /S1 lowers the certainty of events
  // without a QUAY line from 2 to 1.
  Outcome r = run({"family", "/M", "/S1"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  DbImage db(dir.read("FAMILY.EDB"));
  ASSERT_TRUE(db.sound());
  // The QUAY line still wins over the default.
  EXPECT_EQ(
      db.slots(fmt::RecordKind::Subject, 1),
      (Events{"1850/2/12 q3 @SALEM|ESSEX, MASS.", "1900/5/31 q1 @Boston", "-", "-", "-", "-"}));
  ASSERT_EQ(db.count(fmt::RecordKind::Marriage), 2u);
  EXPECT_EQ(db.slots(fmt::RecordKind::Marriage, 1), (Events{"1875/5/1 q1 @Salem", "none q1", "-"}));
  const uint8_t* second = db.record(fmt::RecordKind::Marriage, 2);
  ASSERT_NE(second, nullptr);
  // F2 now has a record to hold its CHAN date, 1 JAN 1999.
  fmt::ShortDateParts changed = fmt::unpack_short_date(second + fmt::marriage::kChanged);
  EXPECT_EQ(changed.year, 1999u);
  EXPECT_EQ(changed.month_index, 0u);
  EXPECT_EQ(changed.day, 1u);
}

}  // namespace
}  // namespace gedimp_test
