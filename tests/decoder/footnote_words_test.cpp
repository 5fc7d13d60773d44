// Footnote words: what one word of a value becomes, how the words of a
// value fill a Footnote within its 16 words and 72 characters, TEXT lines
// appended to it, references to Subjects, and the escapes for numbers that
// do not fit the direct forms.
#include "recstore/footnote_words.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/footnote.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/texts.h"
#include "source_run_util.h"

namespace decoder_test {
namespace {

using decoder::FootnoteWord;
using W = std::vector<uint16_t>;

constexpr uint16_t kComma = 0x8000;
constexpr uint16_t kNote = 16383;

// The sixteen words given, the rest 0.
W words(std::initializer_list<uint16_t> first) {
  W w(first);
  w.resize(16, 0);
  return w;
}

class FootnoteWords : public SourceRun {
 protected:
  // The words read from the value of one line, until the value is used up.
  std::vector<FootnoteWord> read_words(const std::string& value) {
    f.open("1 X " + value + "\n0 TRLR\n");
    decoder::read_line(d());
    std::vector<FootnoteWord> all;
    for (int guard = 0; guard < 40; ++guard) {
      const uint16_t next = decoder::read_char(d(), decoder::CharMode::Peek);
      if (next == decoder::kCarriageReturn || next == decoder::kEndOfInput) break;
      all.push_back(decoder::read_footnote_word(d()));
    }
    return all;
  }
  // A family with a Marriage, whose SOUR lines make new footnotes.
  std::string family(const std::string& lines) {
    return "0 HEAD\n0 @F1@ FAM\n1 MARR\n" + lines + "0 TRLR\n";
  }
  // The text behind a NoteChunk word.
  std::string text_of(uint16_t word) {
    uint16_t v = word & 0x7FFF;
    if (v <= kNote || v > 20479) return "(not a text word)";
    return note_text(static_cast<uint16_t>(v - kNote));
  }
};

TEST_F(FootnoteWords, EachKindOfWord) {
  struct Case {
    const char* value;
    uint16_t word;  // 0: a text word, whose text is `text`
    const char* text;
    uint16_t length;
  };
  const Case cases[] = {
      {"3", 3, "", 2},
      {"0099", 99, "", 5},
      {"9999", 9999, "", 5},
      {"12345", 0, "12345", 6},  // five digits are no number
      {"0", 0, "0", 2},
      {"0000", 0, "0000", 5},
      {"iv", 12004, "", 3},
      {"XIV", 10014, "", 4},
      {"IIII", 10004, "", 5},
      {"mcmlxxxviii", 13988, "", 12},
      {"MDCCLII", 11752, "", 8},
      {"mm", 14000, "", 3},
      {"MM", 0, "MM", 3},  // 2000 is beyond the capital numerals
      {"MMM", 0, "MMM", 4},
      {"VV", 0, "VV", 3},
      {"IC", 0, "IC", 3},
      {"XM", 0, "XM", 3},
      {"Xiv", 0, "Xiv", 4},  // the case may not change
      {"register", 14001 + 1, "", 9},
      {"of", 14001 + 4, "", 3},
      {"OF", 0, "OF", 3},          // the dictionary's case counts
      {"FILLER", 0, "FILLER", 7},  // position 0 is never found
      {"12,", 12 | kComma, "", 4},
      {"vol.,", 0, "vol.", 6},
      {"@@x", 0, "@x", 3},  // the literal '@' is stored as '@'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::vector<FootnoteWord> got = read_words(c.value);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].length, c.length);
    EXPECT_FALSE(got[0].escaped);
    if (c.word != 0) {
      EXPECT_EQ(got[0].word, c.word);
    } else {
      EXPECT_EQ(text_of(got[0].word), c.text);
      EXPECT_EQ(got[0].word & kComma, std::string(c.value).back() == ',' ? kComma : 0);
    }
  }
}

TEST_F(FootnoteWords, RomanNumeralsByTheirRule) {
  struct Case {
    const char* text;
    uint16_t word;
  };
  const Case cases[] = {
      {"I", 10001},  {"iii", 12003}, {"IX", 10009},  {"XL", 10040}, {"xc", 12090},
      {"CD", 10400}, {"CM", 10900},  {"MCM", 11900}, {"LL", 0},     {"DD", 0},
      {"IL", 0},     {"VX", 0},      {"ABC", 0},     {"", 0},       {"MMMMMMMMMMMMMMMM", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decoder::roman_word(c.text, static_cast<unsigned>(std::string(c.text).size())),
              c.word);
  }
}

TEST_F(FootnoteWords, SeparatorsAndLongRuns) {
  // A run of 20 letters is two words of 16 and 4; a comma right after 16
  // letters is an empty word of its own; two commas give an empty word with
  // the comma mark; one blank after a word ends it and one before a word is
  // skipped, so a third one ends an empty word.
  std::vector<FootnoteWord> got = read_words("abcdefghijklmnopqrst abcdefghijklmnop, a,,b   z");
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(text_of(got[0].word), "abcdefghijklmnop");
  EXPECT_EQ(got[0].length, 17);
  EXPECT_EQ(text_of(got[1].word), "qrst");
  EXPECT_EQ(got[1].length, 5);
  EXPECT_EQ(got[2].word, got[0].word);  // interned once
  EXPECT_EQ(got[3].word, kComma);
  EXPECT_EQ(got[3].length, 1);
  EXPECT_EQ(text_of(got[4].word), "a");
  EXPECT_EQ(got[4].word & kComma, kComma);
  EXPECT_EQ(got[5].word, kComma);
  EXPECT_EQ(text_of(got[6].word), "b");
  EXPECT_EQ(got[6].word & kComma, 0);
  EXPECT_EQ(got[7].word, 0);  // the empty word between the two blanks
  EXPECT_EQ(got[7].length, 0);
  EXPECT_EQ(text_of(got[8].word), "z");
}

TEST_F(FootnoteWords, ASourceValueUnderAFamily) {
  run(family("1 SOUR Parish register, vol. 3, p. 12\n"));
  EXPECT_EQ(out(), "");
  ASSERT_EQ(count(6), 1);
  W w = footnote(1);
  EXPECT_EQ(w[0], 14001 + 2);
  EXPECT_EQ(w[1], (14001 + 1) | kComma);
  EXPECT_EQ(text_of(w[2]), "vol.");
  EXPECT_EQ(w[3], 3 | kComma);
  EXPECT_EQ(text_of(w[4]), "p.");
  EXPECT_EQ(w[5], 12);
  EXPECT_EQ(W(w.begin() + 6, w.end()), W(10, 0));
  EXPECT_EQ(counter(1), 31);
  EXPECT_EQ(be16(marriage(1), recstore::marriage::kSource), 1);
}

TEST_F(FootnoteWords, LimitsOfOneValue) {
  // Eight words of 8 letters fill 72 exactly; the ninth crosses the limit and
  // is dropped with the rest of the value. Seventeen numbers fill the 16
  // words; the last one stays on the line for the driver.
  run(
      family("1 SOUR aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee ffffffff gggggggg "
             "hhhhhhhh iiiiiiiX jjj\n"
             "1 SOUR 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n"));
  EXPECT_EQ(out(),
            "4: Msg: 358: Footnote string too long - truncated. \n"
            "4: Msg: 010: Extra characters on line (ignored). tag: SOUR \n"
            "5: Msg: 010: Extra characters on line (ignored). tag: SOUR \n");
  W first = footnote(1);
  EXPECT_EQ(text_of(first[7]), "hhhhhhhh");
  EXPECT_EQ(first[8], 0);
  EXPECT_EQ(counter(1), 81);
  W second = footnote(2);
  EXPECT_EQ(second, W({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(counter(2), 9 * 2 + 7 * 3);
  // The later SOUR line is the family's source.
  EXPECT_EQ(be16(marriage(1), recstore::marriage::kSource), 2);
}

TEST_F(FootnoteWords, TextLinesAppendedToASource) {
  // No comma is set on an empty footnote; the second TEXT's words follow a
  // comma on the last word of the first.
  run(
      family("1 SOUR\n2 TEXT 1850 of\n2 TEXT 3\n"
             "1 SOUR 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n2 TEXT 17\n"
             "1 SOUR aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee ffffffff gggggggg\n"
             "2 TEXT hh iiiiiiii\n"));
  EXPECT_EQ(footnote(1), words({1850, (14001 + 4) | kComma, 3}));
  EXPECT_EQ(counter(1), 5 + 3 + 2);
  // The full footnote takes nothing more.
  EXPECT_EQ(footnote(2), W({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 | kComma}));
  W third = footnote(3);
  EXPECT_EQ(third[6] & kComma, kComma);
  EXPECT_EQ(text_of(third[7]), "hh");
  EXPECT_EQ(third[8], 0);
  EXPECT_EQ(counter(3), 63 + 3 + 9);
  EXPECT_EQ(out(),
            "8: Msg: 360: Footnote has too many tokens - truncated \n"
            "8: Msg: 010: Extra characters on line (ignored). tag: TEXT \n"
            "10: Msg: 361: Footnote string too long - truncated. \n");
}

// add_footnote_reference on footnote 1 (made by hand) with a given start.
class FootnoteReferences : public SourceRun {
 protected:
  void SetUp() override { ASSERT_EQ(decoder::new_footnote(d()), 1); }
  void set_words(const W& w) {
    uint8_t* record = decoder::footnote_ptr(d(), 1);
    for (unsigned k = 0; k < 16; ++k) recstore::set_footnote_word(record, k, w[k]);
  }
};

TEST_F(FootnoteReferences, DirectEscapedAndNoRoom) {
  decoder::add_footnote_reference(d(), 1, 7, decoder::msg::kTitleReferenceTooLong);
  decoder::add_footnote_reference(d(), 1, 4095, decoder::msg::kTitleReferenceTooLong);
  decoder::add_footnote_reference(d(), 1, 4096, decoder::msg::kTitleReferenceTooLong);
  EXPECT_EQ(footnote(1), words({20480 + 7, 20480 + 4095, 16383, 4096}));
  EXPECT_EQ(decoder::source_counter(d(), 1), 21);

  // Only the last word free: an escaped reference finds no room, a direct one
  // takes it; either way the length counts it.
  set_words(W({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}));
  decoder::add_footnote_reference(d(), 1, 5000, decoder::msg::kTitleReferenceTooLong);
  EXPECT_EQ(footnote(1)[15], 0);
  EXPECT_EQ(decoder::source_counter(d(), 1), 28);
  decoder::add_footnote_reference(d(), 1, 9, decoder::msg::kTitleReferenceTooLong);
  EXPECT_EQ(footnote(1)[15], 20480 + 9);
  EXPECT_EQ(out(), "");
}

TEST_F(FootnoteReferences, LengthLimitReportsTheCallersMessage) {
  decoder::source_counter(d(), 1) = 66;
  decoder::add_footnote_reference(d(), 1, 7, decoder::msg::kSubmitterReferenceTooLong);
  EXPECT_EQ(footnote(1), W(16, 0));
  EXPECT_EQ(decoder::source_counter(d(), 1), 66);
  decoder::source_counter(d(), 1) = 65;
  decoder::add_footnote_reference(d(), 1, 7, decoder::msg::kSubmitterReferenceTooLong);
  EXPECT_EQ(footnote(1)[0], 20480 + 7);
  EXPECT_EQ(decoder::source_counter(d(), 1), 72);
  EXPECT_EQ(out(), "0: Msg: 362: Footnote string too long - truncated. \n");
}

TEST_F(FootnoteWords, NoteChunksBeyondTheDirectFormTakeTheEscape) {
  // 4096 chunks of one 8-byte chunk each: the next text is chunk 4097, which
  // the direct form would turn into a Subject reference.
  for (unsigned k = 1; k <= 4096; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "w%04u", k);
    uint16_t chunk = 0;
    ASSERT_EQ(recstore::intern_text(d().store, recstore::RecordKind::NoteChunk, text, &chunk),
              recstore::StoreError::kOk);
    ASSERT_EQ(chunk, k);
  }
  run(
      family("1 SOUR w4096 fresh, 7\n2 TEXT more\n"
             "1 SOUR 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n2 TEXT later\n"));
  EXPECT_EQ(footnote(1), words({kNote + 4096, 16382 | kComma, 4097, 7 | kComma, 16382, 4098}));
  EXPECT_EQ(note_text(4097), "fresh");
  EXPECT_EQ(note_text(4098), "more");
  // Appending after an escaped item puts the comma on its escape word.
  EXPECT_EQ(footnote(2)[14], 15 | kComma);
  EXPECT_EQ(footnote(2)[15], 0);
  EXPECT_EQ(out(), "7: Msg: 361: Footnote string too long - truncated. \n");
}

TEST_F(FootnoteWords, CommaAfterAnEscapedItemGoesOnTheEscapeWord) {
  ASSERT_EQ(decoder::new_footnote(d()), 1);
  decoder::add_footnote_reference(d(), 1, 4100, decoder::msg::kTitleReferenceTooLong);
  // TEXT under footnote 1, as pass 3 hands it on.
  call(decoder::handle_text, "1 TEXT 5", decoder::LevelEntry{decoder::ContextKind::Source, 1, 0});
  EXPECT_EQ(footnote(1), words({16383 | kComma, 4100, 5}));
}

TEST_F(FootnoteWords, SourcesThatPassOneDidNotCount) {
  // SOURCE lines make footnotes like SOUR lines, but pass 1 counts only the
  // lines tagged exactly SOUR: their counters are made when they are needed.
  run("0 HEAD\n0 @S1@ SOURCE aaaaaaaa bbbbbbbb\n0 @S2@ SOURCE x\n0 @S3@ SOURCES "
      "aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee ffffffff gggggggg hhhhhhhh zz\n0 TRLR\n");
  EXPECT_EQ(d().source_count, 0);
  ASSERT_EQ(count(6), 3);
  EXPECT_EQ(decoder::source_counter(d(), 1), 18);
  EXPECT_EQ(decoder::source_counter(d(), 2), 2);
  EXPECT_EQ(decoder::source_counter(d(), 3), 75);
  EXPECT_EQ(out(), "4: Msg: 358: Footnote string too long - truncated. \n");
}

}  // namespace
}  // namespace decoder_test
