// The record codecs: each field's bytes, written out by hand from the
// layout, against what its setter stores and its getter reads; the value
// types against the same bytes.
#include "recstore/record_codecs.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "recstore/dates.h"
#include "recstore/footnote_words.h"

namespace recstore {
namespace {

// One byte a field occupies: the bits of the byte that are the field, and
// what they hold for the case's value.
struct FieldByte {
  // Counted in bytes from the start of the record.
  unsigned offset;
  uint8_t mask;
  // Already shifted to their place in the byte, so they must lie within mask.
  uint8_t bits;
};

struct FieldCase {
  const char* name;
  // Setters and getters take different types; wrapping them to use unsigned lets one table hold
  // them all.
  std::function<void(uint8_t*, unsigned)> set;
  std::function<unsigned(const uint8_t*)> get;
  unsigned value;
  std::vector<FieldByte> bytes;
};

// Stores the value over a record of all 0 bits and over one of all 1 bits:
// the field's bytes must come out as written by hand, every other bit must
// stay, and the getter must give the value back.
void check_fields(const std::vector<FieldCase>& cases, size_t size) {
  for (const FieldCase& c : cases) {
    // Over zeros a setter that sets too many bits shows up; over ones, a setter that only ORs its
    // value in or clears its neighbours' bits.
    for (uint8_t background : {uint8_t{0x00}, uint8_t{0xFF}}) {
      std::vector<uint8_t> record(size, background);
      c.set(record.data(), c.value);
      std::vector<uint8_t> expected(size, background);
      for (const FieldByte& b : c.bytes) {
        // For refn code 0x2B with mask 0x3F, the background 0xFF gives 0xC0 | 0x2B = 0xEB, and
        // 0x00 gives 0x2B.
        expected[b.offset] = static_cast<uint8_t>((background & ~b.mask) | b.bits);
      }
      EXPECT_EQ(record, expected) << c.name << " over 0x" << std::hex << unsigned{background};
      EXPECT_EQ(c.get(record.data()), c.value) << c.name;
    }
  }
}

namespace sf = subject_fields;
namespace mf = marriage_fields;

TEST(SubjectCodec, EachFieldHasItsBytes) {
  using S = SubjectStatus;
  // A status is the top two bits of its byte, so value 2 is stored as 0x80. The low six bits of
  // the same byte belong to a refn character and must stay.
  auto status_case = [](const char* name, S f, unsigned value, unsigned offset) {
    return FieldCase{name,
                     [f](uint8_t* s, unsigned v) { sf::set_status(s, f, static_cast<uint8_t>(v)); },
                     [f](const uint8_t* s) { return unsigned{sf::status(s, f)}; },
                     value,
                     {{offset, 0xC0, static_cast<uint8_t>(value << 6)}}};
  };
  // Letters lie two to a byte from 71 on: the even one in bit 6, the odd one in bit 7. Letter 5 is
  // thus byte 71 + 5 / 2 = 73, bit 7.
  auto letter_case = [](unsigned letter, unsigned offset, uint8_t bit) {
    return FieldCase{"letter flag",
                     [letter](uint8_t* s, unsigned v) { sf::set_letter_flag(s, letter, v != 0); },
                     [letter](const uint8_t* s) { return unsigned{sf::letter_flag(s, letter)}; },
                     1,
                     {{offset, bit, bit}}};
  };
  // Refn codes fill the low six bits of bytes 67 to 74, below the status and letter bits.
  auto refn_case = [](unsigned i, unsigned code) {
    return FieldCase{
        "refn",
        [i](uint8_t* s, unsigned v) { sf::set_refn_code(s, i, static_cast<uint8_t>(v)); },
        [i](const uint8_t* s) { return unsigned{sf::refn_code(s, i)}; },
        code,
        {{67 + i, 0x3F, static_cast<uint8_t>(code)}}};
  };
  // For 16-bit fields stored high byte first. The two halves of 0x12A5 differ, so swapped bytes
  // would be noticed.
  auto be16_case = [](const char* name, void (*set)(uint8_t*, uint16_t),
                      uint16_t (*get)(const uint8_t*), unsigned offset) {
    return FieldCase{name,
                     [set](uint8_t* s, unsigned v) { set(s, static_cast<uint16_t>(v)); },
                     [get](const uint8_t* s) { return unsigned{get(s)}; },
                     0x12A5,
                     {{offset, 0xFF, 0x12}, {offset + 1, 0xFF, 0xA5}}};
  };
  // Several fields share bytes: father and author at 42, mother and repository at 44, call number
  // and name word 5 at 57. They are different readings of one record. Each case gets its own
  // record, so the overlaps don't disturb one another.
  const std::vector<FieldCase> cases = {
      be16_case("father", sf::set_father, sf::father, 42),
      be16_case("mother", sf::set_mother, sf::mother, 44),
      be16_case("source", sf::set_source, sf::source, 63),
      be16_case("author", sf::set_author, sf::author, 42),
      be16_case("repository", sf::set_repository, sf::repository, 44),
      be16_case("publication", sf::set_publication, sf::publication, 3),
      be16_case("series", sf::set_series, sf::series, 10),
      be16_case("call number", sf::set_call_number, sf::call_number, 57),
      {"number (low byte first)",
       [](uint8_t* s, unsigned v) { sf::set_number(s, static_cast<uint16_t>(v)); },
       [](const uint8_t* s) { return unsigned{sf::number(s)}; },
       0x12A5,
       {{65, 0xFF, 0xA5}, {66, 0xFF, 0x12}}},
      {"name word 0",
       [](uint8_t* s, unsigned v) { sf::set_name_word(s, 0, static_cast<uint16_t>(v)); },
       [](const uint8_t* s) { return unsigned{sf::name_word(s, 0)}; },
       0x0102,
       {{47, 0xFF, 0x01}, {48, 0xFF, 0x02}}},
      {"name word 5",
       [](uint8_t* s, unsigned v) { sf::set_name_word(s, 5, static_cast<uint16_t>(v)); },
       [](const uint8_t* s) { return unsigned{sf::name_word(s, 5)}; },
       0x0304,
       {{57, 0xFF, 0x03}, {58, 0xFF, 0x04}}},
      {"surname form",
       [](uint8_t* s, unsigned v) { sf::set_surname_form(s, static_cast<uint8_t>(v)); },
       [](const uint8_t* s) { return unsigned{sf::surname_form(s)}; },
       9,
       {{46, 0x0F, 0x09}}},
      {"female",
       [](uint8_t* s, unsigned v) { sf::set_female(s, v != 0); },
       [](const uint8_t* s) { return unsigned{sf::female(s)}; },
       1,
       {{46, 0x10, 0x10}}},
      {"male",
       [](uint8_t* s, unsigned v) { sf::set_female(s, v != 0); },
       [](const uint8_t* s) { return unsigned{sf::female(s)}; },
       0,
       {{46, 0x10, 0x00}}},
      {"flag *",
       [](uint8_t* s, unsigned v) { sf::set_star_flag(s, v != 0); },
       [](const uint8_t* s) { return unsigned{sf::star_flag(s)}; },
       1,
       {{46, 0x20, 0x20}}},
      {"abbreviation end",
       [](uint8_t* s, unsigned v) { sf::set_abbreviation_byte(s, 23, static_cast<uint8_t>(v)); },
       [](const uint8_t* s) { return unsigned{sf::abbreviation_byte(s, 23)}; },
       'Q',
       {{37, 0xFF, 'Q'}}},
      status_case("birth status", S::kBirth, kBirthSexUnknown, 67),
      status_case("ancestor interest", S::kAncestorInterest, 1, 68),
      status_case("descendant interest", S::kDescendantInterest, 2, 69),
      status_case("adoption status", S::kAdoption, kFostered, 70),
      letter_case(0, 71, 0x40),  // a
      letter_case(1, 71, 0x80),  // b
      letter_case(2, 72, 0x40),  // c
      letter_case(5, 73, 0x80),  // f
      letter_case(7, 74, 0x80),  // h
      refn_case(0, 'K' - 0x20),
      refn_case(3, 0x3F),
      refn_case(7, 1),
  };
  check_fields(cases, subject::kSize);
}

TEST(SubjectCodec, OutOfRangeIndexesReadNothingAndStoreNothing) {
  uint8_t s[subject::kSize] = {};
  // Each index is one past the last valid one. Without the range check the write would land in
  // bytes of other use: name word 6, for example, would fall on bytes 59 and 60, which hold the
  // change date and slot codes.
  sf::set_letter_flag(s, 8, true);
  sf::set_refn_code(s, 8, 0x3F);
  sf::set_name_word(s, 6, 0xFFFF);
  sf::set_abbreviation_byte(s, 24, 'X');
  for (uint8_t b : s) EXPECT_EQ(b, 0);
  // With every bit set, a getter that read past its field would return something other than 0.
  std::fill(s, s + subject::kSize, 0xFF);
  EXPECT_FALSE(sf::letter_flag(s, 8));
  EXPECT_EQ(sf::refn_code(s, 8), 0);
  EXPECT_EQ(sf::name_word(s, 6), 0);
  EXPECT_EQ(sf::abbreviation_byte(s, 24), 0);
}

TEST(SubjectCodec, TextsEndAtTheirEndMark) {
  uint8_t s[subject::kSize] = {};
  // A code is the character less 0x20, so 'A' is 0x21, or 0xE1 with both status bits set. The zero
  // code at index 3 ends the text, and the 'Z' behind it must not appear.
  const uint8_t refn[8] = {0xC0 | ('A' - 0x20), 0x40 | ('-' - 0x20), '7' - 0x20, 0, 'Z' - 0x20};
  for (unsigned i = 0; i < 8; ++i) s[67 + i] = refn[i];
  EXPECT_EQ(sf::refn_text(s), "A-7");  // the status bits are no characters
  // With all eight codes in use there is no end mark, and the text must stop at the field's
  // length.
  for (unsigned i = 0; i < 8; ++i) s[67 + i] = 0x80 | ('X' - 0x20);
  EXPECT_EQ(sf::refn_text(s), "XXXXXXXX");
  const char abbr[] = "Hist. Soc.";
  // The loop stops before the NUL; the zeros already in the record end the text.
  for (unsigned i = 0; abbr[i] != 0; ++i) s[14 + i] = static_cast<uint8_t>(abbr[i]);
  EXPECT_EQ(sf::abbreviation(s), "Hist. Soc.");
  // Fills bytes 14 to 37, the whole field, so here too the length alone ends the text.
  for (unsigned i = 0; i < 24; ++i) s[14 + i] = 'a';
  EXPECT_EQ(sf::abbreviation(s), std::string(24, 'a'));
}

// A Subject whose every field holds a different value, written byte by byte.
std::vector<uint8_t> sample_subject() {
  std::vector<uint8_t> s(subject::kSize, 0);
  // Slot 2 starts at 2 * 7 = 14. It holds three date bytes, then place 0x0007 and source 0x0102,
  // both high byte first.
  const uint8_t slot2[7] = {185, 0x05, 0xF8, 0x00, 0x07, 0x01, 0x02};
  for (unsigned i = 0; i < 7; ++i) s[14 + i] = slot2[i];
  s[42] = 0x00, s[43] = 0x09;  // father 9
  s[44] = 0x01, s[45] = 0x00;  // mother 256
  // From the top: slot 0's code 1, the star flag, the female flag and surname form 3.
  s[46] = 0x40 | 0x20 | 0x10 | 0x03;
  // Word 1 occupies bytes 49 and 50; only its low byte is set.
  s[50] = 0x2A;                // name word 1
  s[57] = 0x11, s[58] = 0x22;  // occupation
  // 0x51 belongs to the change date, while 0x08 is slot 1's code 2 in the same byte.
  s[59] = 0x1A, s[60] = 0x51 | 0x08;
  s[61] = 0x20, s[62] = 0x50;  // slot 2 code 1, slot 5 code 5
  s[63] = 0x00, s[64] = 0x05;  // source 5
  s[65] = 0x34, s[66] = 0x12;  // number 0x1234
  s[67] = 0x40 | 0x21;         // ILLE, refn "A"
  s[68] = 0xC0;                // ancestor interest HIGH
  s[69] = 0x80;                // descendant interest MEDIUM
  s[70] = 0x40;                // adopted
  s[71] = 0x80;                // b
  s[74] = 0x40;                // g
  return s;
}

TEST(SubjectCodec, ValueDecodesEveryField) {
  const std::vector<uint8_t> bytes = sample_subject();
  const Subject v = Subject::decode(bytes.data());
  EXPECT_EQ(v.events[2].date, (std::array<uint8_t, 3>{185, 0x05, 0xF8}));
  EXPECT_EQ(v.events[2].place, 7);
  EXPECT_EQ(v.events[2].source, 0x0102);
  EXPECT_EQ(v.slot_codes, (std::array<uint8_t, 6>{1, 2, 1, 0, 0, 5}));
  EXPECT_EQ(v.father, 9);
  EXPECT_EQ(v.mother, 256);
  EXPECT_EQ(v.surname_form, 3);
  EXPECT_TRUE(v.female);
  EXPECT_TRUE(v.star);
  // In the record b is bit 7 of byte 71 and g bit 6 of byte 74. The value gathers the letters in
  // one byte with a as bit 0, so b gives 0x02 and g 0x40.
  EXPECT_EQ(v.letters, 0x42);  // b and g
  EXPECT_TRUE(v.letter(1));
  EXPECT_FALSE(v.letter(0));
  EXPECT_EQ(v.name_words, (std::array<uint16_t, 6>{0, 0x2A, 0, 0, 0, 0x1122}));
  EXPECT_EQ(v.changed, (std::array<uint8_t, 2>{0x1A, 0x51}));  // slot 1's bits left out
  EXPECT_EQ(v.source, 5);
  EXPECT_EQ(v.number, 0x1234);
  // The value keeps the six-bit codes, not characters: byte 67 is 0x61, and without its status bit
  // 0x21 is left.
  EXPECT_EQ(v.refn, (std::array<uint8_t, 8>{0x21, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(v.status_of(SubjectStatus::kBirth), kBirthIllegitimate);
  EXPECT_EQ(v.status_of(SubjectStatus::kAncestorInterest), 3);
  EXPECT_EQ(v.status_of(SubjectStatus::kDescendantInterest), 2);
  EXPECT_EQ(v.status_of(SubjectStatus::kAdoption), kAdopted);
}

TEST(SubjectCodec, ValueEncodesBackByteForByte) {
  // Every byte pattern survives decode and encode, over the same record and
  // over one whose field bits all differ; bits that are no field stay.
  std::vector<uint8_t> bytes = sample_subject();
  // Pass 0 uses the sample; the other two fill the record with a running pattern, so that codes
  // with no meaning have to survive as well.
  for (unsigned seed = 0; seed < 3; ++seed) {
    if (seed > 0) {
      for (unsigned i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + seed * 91);
    }
    const Subject v = Subject::decode(bytes.data());
    // Encoding over the source record must change nothing, spare bits included.
    std::vector<uint8_t> same = bytes;
    v.encode(same.data());
    EXPECT_EQ(same, bytes) << seed;
    std::vector<uint8_t> other(bytes.size());
    // Every bit starts out wrong, so a field that encode leaves out cannot match by chance.
    for (unsigned i = 0; i < other.size(); ++i) other[i] = static_cast<uint8_t>(~bytes[i]);
    v.encode(other.data());
    for (unsigned i = 0; i < other.size(); ++i) {
      // Byte 46 bit 7 and bits 3-0 of byte 62 are no field.
      const uint8_t spare = i == 46 ? 0x80 : i == 62 ? 0x0F : 0x00;
      // In the sample, byte 62 is 0x50 and its complement 0xAF. After encoding it must be 0x5F:
      // the upper half comes from the value, the lower half stays as it was.
      EXPECT_EQ(other[i] & ~spare, bytes[i] & ~spare) << "byte " << i;
      EXPECT_EQ(other[i] & spare, ~bytes[i] & spare) << "byte " << i;
    }
  }
}

TEST(MarriageCodec, EachFieldHasItsBytes) {
  // The flags run downwards in byte 25: flag 0 is bit 2 and flag 2 is bit 0.
  auto flag_case = [](unsigned j, uint8_t bit) {
    return FieldCase{"flag",
                     [j](uint8_t* m, unsigned v) { mf::set_flag(m, j, v != 0); },
                     [j](const uint8_t* m) { return unsigned{mf::flag(m, j)}; },
                     1,
                     {{25, bit, bit}}};
  };
  // The three links are stored high byte first but the number low byte first, so 0x0102 puts 0x02
  // at byte 31.
  const std::vector<FieldCase> cases = {
      {"husband",
       [](uint8_t* m, unsigned v) { mf::set_husband(m, static_cast<uint16_t>(v)); },
       [](const uint8_t* m) { return unsigned{mf::husband(m)}; },
       0x0A0B,
       {{21, 0xFF, 0x0A}, {22, 0xFF, 0x0B}}},
      {"wife",
       [](uint8_t* m, unsigned v) { mf::set_wife(m, static_cast<uint16_t>(v)); },
       [](const uint8_t* m) { return unsigned{mf::wife(m)}; },
       0x0C0D,
       {{23, 0xFF, 0x0C}, {24, 0xFF, 0x0D}}},
      {"source",
       [](uint8_t* m, unsigned v) { mf::set_source(m, static_cast<uint16_t>(v)); },
       [](const uint8_t* m) { return unsigned{mf::source(m)}; },
       0x0E0F,
       {{28, 0xFF, 0x0E}, {29, 0xFF, 0x0F}}},
      {"number",
       [](uint8_t* m, unsigned v) { mf::set_number(m, static_cast<uint16_t>(v)); },
       [](const uint8_t* m) { return unsigned{mf::number(m)}; },
       0x0102,
       {{31, 0xFF, 0x02}, {32, 0xFF, 0x01}}},
      flag_case(0, 0x04),  // x
      flag_case(1, 0x02),  // y
      flag_case(2, 0x01),  // z
  };
  check_fields(cases, marriage::kSize);
  uint8_t m[marriage::kSize] = {};
  // There are three flags; index 3 must be ignored and leave the byte's other fields alone.
  mf::set_flag(m, 3, true);
  EXPECT_EQ(m[25], 0);
}

TEST(MarriageCodec, ValueDecodesAndEncodesBack) {
  std::vector<uint8_t> bytes(marriage::kSize, 0);
  // Slot 1 starts at byte 7, and a slot's place follows its three date bytes.
  bytes[7 + 3] = 0x00, bytes[7 + 4] = 0x04;  // slot 1 place 4
  bytes[21] = 0, bytes[22] = 3, bytes[24] = 4;
  // 0x80 gives slot 0's code 1 and 0x30 slot 1's code 3; the flags take the three lowest bits.
  bytes[25] = 0x80 | 0x30 | 0x05;  // MARL, slot 1 code 3, x and z
  bytes[26] = 0x1A, bytes[27] = 0x51;
  // Slot 2's code has a byte of its own, where 0x20 reads as 2.
  bytes[30] = 0x20;
  bytes[31] = 0x07;
  const Marriage v = Marriage::decode(bytes.data());
  EXPECT_EQ(v.events[1].place, 4);
  EXPECT_EQ(v.husband, 3);
  EXPECT_EQ(v.wife, 4);
  EXPECT_EQ(v.slot_codes, (std::array<uint8_t, 3>{1, 3, 2}));
  // The order of the flags is turned round in the value: x is bit 2 in the record and bit 0 here.
  EXPECT_EQ(v.flags, 0x05);  // x as bit 0, z as bit 2
  EXPECT_TRUE(v.flag(0));
  EXPECT_FALSE(v.flag(1));
  EXPECT_TRUE(v.flag(2));
  EXPECT_EQ(v.changed, (std::array<uint8_t, 2>{0x1A, 0x51}));
  EXPECT_EQ(v.number, 7);
  // Encoding over zeros gives back the record only if every bit set above belongs to some field.
  std::vector<uint8_t> other(bytes.size(), 0);
  v.encode(other.data());
  EXPECT_EQ(other, bytes);
}

TEST(SlotCodec, FieldsAndValue) {
  // The date word is the first two bytes, high byte first: 185 * 256 + 24 = 47384. The third byte,
  // 0x2C, is not part of it and is kept only in the value's date array.
  const uint8_t slot[7] = {185, 0x18, 0x2C, 0x01, 0x02, 0x80, 0x03};
  EXPECT_EQ(slot_fields::date_word(slot), 185 * 256 + 0x18);
  EXPECT_EQ(slot_fields::place(slot), 0x0102);
  EXPECT_EQ(slot_fields::source(slot), 0x8003);
  const EventSlot e = EventSlot::decode(slot);
  EXPECT_EQ(e.date_word(), 185 * 256 + 0x18);
  EXPECT_EQ(e.date, (std::array<uint8_t, 3>{185, 0x18, 0x2C}));
  uint8_t back[7] = {};
  e.encode(back);
  EXPECT_TRUE(std::equal(slot, slot + 7, back));
}

TEST(HeaderCodec, FieldsAreLowByteFirst) {
  uint8_t h[header::kSize] = {};
  header_fields::set_magic(h, 0xFFEF);
  header_fields::set_file_number(h, 0x0102);
  header_fields::set_numbered_subjects(h, 0x0304);
  header_fields::set_numbered_marriages(h, 0x0506);
  // The word is 0xF6D8; its low 12 bits, 0x6D8, are the year 1752.
  h[6] = 0xD8, h[7] = 0xF6;  // high four bits are no part of the year
  // The place entry count, 0x0109. The subject count is not set and must read 0.
  h[12] = 0x09, h[13] = 0x01;
  // Flag entries are 8 bytes long from byte 32, with the key in the last. Entry 11 starts at 32 +
  // 88 = 120 and ends just before the user events at 128.
  const uint8_t entry11[8] = {'w', 'e', 'd', '$', '$', '$', '$', 'z'};
  std::copy(entry11, entry11 + 8, h + 32 + 11 * 8);
  // User events are 24 bytes apart. Within one, the three-letter short form starts at byte 15 and
  // the two-letter form at 18; neither has a NUL after it, so the getters must go by length.
  const char user5[] = "Extra 3$$$$$   Ex3e3";
  std::copy(user5, user5 + 20, h + 128 + 5 * 24);
  EXPECT_EQ(h[0], 0xEF);
  EXPECT_EQ(h[1], 0xFF);
  EXPECT_EQ(h[2], 0x02);
  EXPECT_EQ(h[20], 0x04);
  EXPECT_EQ(h[23], 0x05);
  EXPECT_EQ(header_fields::magic(h), 0xFFEF);
  EXPECT_EQ(header_fields::file_number(h), 0x0102);
  EXPECT_EQ(header_fields::numbered_subjects(h), 0x0304);
  EXPECT_EQ(header_fields::numbered_marriages(h), 0x0506);
  EXPECT_EQ(header_fields::double_date_year(h), 0x6D8);
  EXPECT_EQ(header_fields::count(h, RecordKind::PlaceEntry), 0x0109);
  EXPECT_EQ(header_fields::count(h, RecordKind::Subject), 0);
  EXPECT_EQ(header_fields::flag_key(h, 11), 'z');
  EXPECT_EQ(header_fields::flag_entry(h, 11), h + 32 + 88);
  EXPECT_EQ(header_fields::user_event_short3(h, 5), "Ex3");
  EXPECT_EQ(header_fields::user_event_short2(h, 5), "e3");
}

// The double-date year takes the low 12 bits of its word: the 4 bits above
// stay as they were, and a year past 4095 stores as 4095.
TEST(HeaderCodec, DoubleDateYearKeepsTheBitsAboveAndClampsTheYear) {
  struct Case {
    uint16_t before, year, after;
  };
  // 1700 is 0x6A4 and goes in under the kept 0xF. The second case shows that old year bits are
  // cleared, not ORed with the new ones. 4096 is 0x1000, whose low 12 bits are 0, so without the
  // clamp it would store as year 0.
  const Case cases[] = {
      {0xF000, 1700, 0xF6A4}, {0x0FFF, 1752, 0x06D8}, {0xA123, 4095, 0xAFFF},
      {0x5000, 4096, 0x5FFF}, {0x0000, 9999, 0x0FFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    uint8_t h[header::kSize] = {};
    h[header::kDoubleDateYear] = static_cast<uint8_t>(c.before & 0xFF);
    h[header::kDoubleDateYear + 1] = static_cast<uint8_t>(c.before >> 8);
    header_fields::set_double_date_year(h, c.year);
    EXPECT_EQ(h[header::kDoubleDateYear] | (h[header::kDoubleDateYear + 1] << 8), c.after);
    EXPECT_EQ(header_fields::double_date_year(h), c.after & 0x0FFF);
  }
}

TEST(FootnoteCodec, WordsAreLowByteFirstAndCarryTheirComma) {
  uint8_t f[footnote::kSize] = {};
  // Bytes 0x39 and 0x30 make 0x3039, which is 12345.
  f[0] = 0x39, f[1] = 0x30;  // 12345: a small Roman numeral
  // Word 15, the last one, is 0x8001: bit 15 is the comma and the other 15 bits are the value 1.
  f[30] = 0x01, f[31] = 0x80;
  const Footnote v = Footnote::decode(f);
  EXPECT_EQ(v.words[0], 12345);
  EXPECT_EQ(v.words[15], 0x8001);
  EXPECT_TRUE(word_comma(v.words[15]));
  EXPECT_FALSE(word_comma(v.words[0]));
  EXPECT_EQ(word_value(v.words[15]), 1);
  EXPECT_EQ(word_value(0xFFFF), 0x7FFF);
  EXPECT_EQ(with_comma(14001, true), 0x8000 | 14001);
  EXPECT_EQ(with_comma(0x8000 | 14001, false), 0x8000 | 14001);  // adds, never clears
  EXPECT_EQ(with_comma(0, false), 0);
  uint8_t back[footnote::kSize] = {};
  v.encode(back);
  EXPECT_TRUE(std::equal(f, f + footnote::kSize, back));
}

struct ClassCase {
  uint16_t year;
  uint8_t month_index, day;
  DateForm form;
  unsigned status;
  DateQualifier qualifier;
};

TEST(DateClassifier, EveryForm) {
  using F = DateForm;
  using Q = DateQualifier;
  // Month indexes count from 0. The marks use day 31 in months that have no such day: February for
  // a year alone, and April, June, September and November for the four qualifiers. January and
  // December do have a 31st, so there it stays a full date. Year 1 with month 0 is set aside for
  // the empty marker and the status words, days 1 to 12.
  const ClassCase cases[] = {
      {0, 5, 12, F::kEmpty, 0, Q::kNone},    // year 0, whatever else
      {1, 0, 0, F::kEmpty, 0, Q::kNone},     // the marker
      {1, 0, 1, F::kStatus, 1, Q::kNone},    // BIC
      {1, 0, 12, F::kStatus, 12, Q::kNone},  // UNCLEARED
      {1, 0, 13, F::kFull, 0, Q::kNone},     // past the status words
      {1, 1, 31, F::kFull, 0, Q::kNone},     // the marks are of later years
      {1, 3, 31, F::kFull, 0, Q::kNone},
      {2, 1, 31, F::kYearAlone, 0, Q::kNone},  // the first year a mark can have
      {1850, 3, 31, F::kQualified, 0, Q::kBef},
      {1850, 5, 31, F::kQualified, 0, Q::kAbt},
      {1850, 8, 31, F::kQualified, 0, Q::kAft},
      {1850, 10, 31, F::kQualified, 0, Q::kEst},
      {1850, 0, 31, F::kFull, 0, Q::kNone},  // 31 JAN
      {1850, 3, 30, F::kFull, 0, Q::kNone},
      {1850, 1, 0, F::kFull, 0, Q::kNone},  // FEB 1850
      {2000, 11, 31, F::kFull, 0, Q::kNone},
  };
  for (const ClassCase& c : cases) {
    uint8_t date[3];
    // The last part, sure, is 2 in every case and must come back unchanged whatever the form.
    pack_date(date, DateParts{c.year, c.month_index, c.day, 2});
    const DateClass k = classify_date(date);
    EXPECT_EQ(k.form, c.form) << c.year << " " << unsigned{c.month_index} << " " << unsigned{c.day};
    EXPECT_EQ(k.status, c.status) << c.year;
    EXPECT_EQ(k.qualifier, c.qualifier) << c.year;
    // The parts are given as stored for every form: the first case is empty, yet month 5 and day
    // 12 must still be there.
    EXPECT_EQ(k.parts.year, c.year);
    EXPECT_EQ(k.parts.month_index, c.month_index);
    EXPECT_EQ(k.parts.day, c.day);
    EXPECT_EQ(k.parts.sure, 2);
  }
  EXPECT_STREQ(qualifier_word(Q::kBef), "BEF");
  EXPECT_STREQ(qualifier_word(Q::kAbt), "ABT");
  EXPECT_STREQ(qualifier_word(Q::kAft), "AFT");
  EXPECT_STREQ(qualifier_word(Q::kEst), "EST");
  // No qualifier gives an empty string, not a null pointer; EXPECT_STREQ tells the two apart.
  EXPECT_STREQ(qualifier_word(Q::kNone), "");
}

}  // namespace
}  // namespace recstore
