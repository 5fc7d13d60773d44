// Footnotes: word classes, escapes, references, line breaking, and which
// footnotes are written at all.
#include "encoder/records/footnote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoder/phases.h"
#include "header_fixture_util.h"
#include "recstore/coding.h"
#include "recstore/format.h"

namespace {

using header_test::RecordsTest;

constexpr uint16_t kComma = 0x8000;
constexpr uint16_t kToken = 14001;  // + token number
constexpr uint16_t kUpper = 10000;  // + value of a capital Roman numeral
constexpr uint16_t kLower = 12000;
constexpr uint16_t kNote = 16383;  // + NoteChunk number
constexpr uint16_t kRef = 20480;   // + Subject number
constexpr uint16_t kEscNote = 16382;
constexpr uint16_t kEscSubject = 16383;

const std::string k16 = "abcdefghijklmnop";  // token 2: a word of 16 characters

class FootnoteTest : public RecordsTest {
 protected:
  FootnoteTest() { load_words({"the", "parish", k16, "abc", "abcd", "a@b", "abcdefghijklmnopq"}); }
  // Footnote f alone, as written.
  std::string footnote(const std::vector<uint16_t>& words) {
    EXPECT_TRUE(enc().writer.open(enc().output_name));
    const uint16_t f = add_footnote(words);
    encoder::write_footnote(enc(), f);
    return output();
  }
  // The identifier of the next footnote.
  std::string next_id() const {
    return "@S" + std::to_string(enc_->store.count(recstore::RecordKind::Footnote) + 2) + "@";
  }
};

TEST_F(FootnoteTest, WordClasses) {
  const uint16_t boston = add_note("Boston");
  const uint16_t accented = add_note("\x0Bt");  // AccentCode 11: e acute
  struct Case {
    std::vector<uint16_t> words;
    std::string value;
  };
  const Case cases[] = {
      {{1850}, "1850 "},
      {{9999, 1}, "9999 1 "},
      {{12 | kComma, kUpper + 3}, "12, III "},
      {{kLower + 1988, kUpper + 1752}, "mcmlxxxviii MDCCLII "},
      {{kLower + 2000, kUpper + 1999}, "mm MCMXCIX "},
      {{kLower}, " "},  // the numeral of 0 is empty; its blank stays
      {{kToken, (kToken + 1) | kComma}, "the parish, "},
      {{kToken + 6}, k16 + " "},  // a token keeps at most 16 characters
      {{16381}, "[DEL] "},
      {{static_cast<uint16_t>(kNote + boston)}, "Boston "},
      {{static_cast<uint16_t>((kNote + boston) | kComma)}, "Boston, "},
      {{static_cast<uint16_t>(kNote + accented)},
       "\xE2"
       "et "},
      {{kNote + 4000}, " "},  // a NoteChunk that cannot be reached is empty
      {{kEscNote, boston}, "Boston "},
      // The comma of an escaped item is the escape word's.
      {{kEscNote | kComma, boston}, "Boston, "},
      {{24576, 0x7FFF, 0xFFFF, 7}, "7 "},  // 24576 and above add nothing
      {{kToken + 5}, "a@@b "},             // '@' of the data is doubled
      {{kComma}, ", "},                    // the empty word of two commas in a row
  };
  for (const Case& c : cases) {
    const std::string id = next_id();
    EXPECT_EQ(footnote(c.words), "0 " + id + " SOUR " + c.value + "\r\n") << c.value;
  }
}

TEST_F(FootnoteTest, ReferencesEndTheLine) {
  for (int i = 0; i < 7; ++i) add_subject(static_cast<uint16_t>(i + 1));
  uint8_t* title = subject(7);
  title[0] = 0;
  title[1] = 0;
  EXPECT_EQ(footnote({1850, kRef + 7}), "0 @S2@ SOUR 1850 \r\n1 TITL @R7@\r\n");
  EXPECT_EQ(footnote({kRef + 3, 1900}), "0 @S3@ SOUR \r\n1 SUBM @R3@\r\n1 TEXT 1900 \r\n");
  EXPECT_EQ(footnote({1, kRef + 2, 2, (kRef + 7) | kComma, 3}),
            "0 @S4@ SOUR 1 \r\n1 SUBM @R2@\r\n1 TEXT 2 \r\n1 TITL @R7@\r\n1 TEXT 3 \r\n");
  // The last word a reference: no TEXT line after it.
  EXPECT_EQ(footnote({kEscSubject, 7}), "0 @S5@ SOUR \r\n1 TITL @R7@\r\n");
  EXPECT_EQ(fatal_text([this] {
              footnote({1, kRef + 8});
            }),
            "\nFatal -- Can't get subject pointer\n\n");
}

TEST_F(FootnoteTest, EscapedSubjectNumbersAreSixteenBits) {
  while (enc().store.count(recstore::RecordKind::Subject) < 32773) add_subject(1);
  EXPECT_EQ(footnote({kEscSubject, 4096}), "0 @S2@ SOUR \r\n1 SUBM @R4096@\r\n");
  // Bit 15 of the item is part of the number, not a comma.
  EXPECT_EQ(footnote({5, kEscSubject, 0x8000 | 5, 6}),
            "0 @S3@ SOUR 5 \r\n1 SUBM @R32773@\r\n1 TEXT 6 \r\n");
}

TEST_F(FootnoteTest, ZeroWordsBreakAndEnd) {
  EXPECT_EQ(footnote({5, 0, 6}), "0 @S2@ SOUR 5 \r\n1 TEXT 6 \r\n");
  EXPECT_EQ(footnote({5, 0, 0, 6}), "0 @S3@ SOUR 5 \r\n");
  EXPECT_EQ(footnote({0, 5}), "");
  // An escape keeps its meaning across a line break.
  const uint16_t boston = add_note("Boston");
  EXPECT_EQ(footnote({kEscNote, 0, boston}), "0 @S5@ SOUR \r\n1 TEXT Boston \r\n");
  // Sixteen words, none 0: the footnote ends after the last.
  EXPECT_EQ(footnote(std::vector<uint16_t>(16, 1)),
            "0 @S6@ SOUR 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 \r\n");
}

TEST_F(FootnoteTest, LinesBreakAfterSeventyTwoCharacters) {
  const uint16_t t16 = kToken + 2, abc = kToken + 3, abcd = kToken + 4;
  const std::string w = k16 + " ";
  const std::string five = w + w + w + w + w;
  // Sixteen words of 16 characters: 68 characters before the fifth word of a
  // line, so five fit; no word is lost.
  EXPECT_EQ(footnote(std::vector<uint16_t>(16, t16)), "0 @S2@ SOUR " + five + "\r\n1 TEXT " + five +
                                                          "\r\n1 TEXT " + five + "\r\n1 TEXT " + w +
                                                          "\r\n");
  // 72 characters still take a word; 73 do not.
  EXPECT_EQ(footnote({t16, t16, t16, t16, abc, t16, 1}),
            "0 @S3@ SOUR " + w + w + w + w + "abc " + w + "\r\n1 TEXT 1 \r\n");
  EXPECT_EQ(footnote({t16, t16, t16, t16, abcd, t16, 1}),
            "0 @S4@ SOUR " + w + w + w + w + "abcd \r\n1 TEXT " + w + "1 \r\n");
}

TEST_F(FootnoteTest, TokenBeyondTheDictionaryStops) {
  EXPECT_EQ(fatal_text([this] {
              footnote({1, kToken + 7});
            }),
            "\nFatal -- Reading past end of LEXICON.OVL\n\n");
  EXPECT_EQ(output(), "");
}

TEST_F(FootnoteTest, IdentifierIsFootnoteNumberPlusOne) {
  for (int i = 0; i < 5; ++i) add_footnote({static_cast<uint16_t>(i + 1)});
  encoder::write_footnote(enc(), 5);
  EXPECT_EQ(output(), "0 @S6@ SOUR 5 \r\n");
}

TEST_F(FootnoteTest, ReferencedThroughSubjectsAndMarriagesInUse) {
  for (int i = 0; i < 8; ++i) add_footnote({1});
  using recstore::put_be16;
  namespace sj = recstore::subject;
  namespace mr = recstore::marriage;
  put_be16(subject(add_subject(1)) + sj::kSource, 1);
  put_be16(subject(add_subject(2)) + sj::slot_offset(3) + recstore::slot::kSource, 2);
  put_be16(subject(add_subject(0)) + sj::kSource, 3);  // not in use
  put_be16(subject(add_title(4)) + sj::slot_offset(5) + recstore::slot::kSource, 4);
  put_be16(subject(add_subject(5)) + sj::kSource, 99);  // beyond the count
  put_be16(marriage(add_marriage(1)) + mr::kSource, 5);
  put_be16(marriage(add_marriage(2)) + mr::slot_offset(2) + recstore::slot::kSource, 6);
  put_be16(marriage(add_marriage(0)) + mr::kSource, 7);  // not in use
  put_be16(subject(add_subject(6)) + sj::slot_offset(0) + recstore::slot::kSource, 1);

  const encoder::records::FootnoteRefs refs(enc().store);
  const bool expected[] = {false, true, true, false, true, true, true, false, false, false};
  for (uint16_t f = 0; f < 10; ++f) EXPECT_EQ(refs.referenced(f), expected[f]) << f;
}

TEST_F(FootnoteTest, NoFootnotesNothingReferenced) {
  recstore::put_be16(subject(add_subject(1)) + recstore::subject::kSource, 1);
  const encoder::records::FootnoteRefs refs(enc().store);
  EXPECT_FALSE(refs.referenced(1));
}

}  // namespace
