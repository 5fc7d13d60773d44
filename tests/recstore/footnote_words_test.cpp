// Footnote words: reading and writing a record's words, what each word is
// when the words are read in order, Roman numerals and the word texts.
#include "recstore/footnote_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recstore/lexicon.h"
#include "store_util.h"

namespace {

using recstore::FootnoteItemKind;

// Bit 15 of a word says that a comma follows. Word values stay below 0x8000, so the two can be
// joined with |, except in the number after an escape, which uses all 16 bits.
constexpr uint16_t kComma = 0x8000;

TEST(FootnoteWords, SixteenLittleEndianWords) {
  uint8_t record[32 + 2] = {};
  // The two extra bytes catch a write past word 15, which would land exactly on them.
  record[32] = 0xAA;  // the byte after the record
  record[33] = 0xBB;
  recstore::set_footnote_word(record, 0, 0x1234);
  // 20487 is 0x5007, stored low byte first in bytes 30 and 31.
  recstore::set_footnote_word(record, 15, 20480 + 7);
  recstore::set_footnote_word(record, 16, 1);  // there is no word 16
  EXPECT_EQ(record[0], 0x34);
  EXPECT_EQ(record[1], 0x12);
  EXPECT_EQ(record[30], 0x07);
  EXPECT_EQ(record[31], 0x50);
  EXPECT_EQ(record[32], 0xAA);
  EXPECT_EQ(record[33], 0xBB);
  EXPECT_EQ(recstore::footnote_word(record, 0), 0x1234);
  EXPECT_EQ(recstore::footnote_word(record, 15), 20487);
  EXPECT_EQ(recstore::footnote_word(record, 7), 0);
  EXPECT_EQ(recstore::footnote_word(record, 16), 0);
}

TEST(RomanNumerals, SmallAndCapital) {
  struct Case {
    unsigned n;
    const char* small;
    const char* capital;
  };
  // The cases cover the subtractive pairs, as in 444 = cd + xl + iv, and the long 1888. Zero has
  // no numeral and gives an empty string.
  const Case cases[] = {
      {0, "", ""},
      {1, "i", "I"},
      {3, "iii", "III"},
      {4, "iv", "IV"},
      {5, "v", "V"},
      {8, "viii", "VIII"},
      {9, "ix", "IX"},
      {14, "xiv", "XIV"},
      {40, "xl", "XL"},
      {49, "xlix", "XLIX"},
      {90, "xc", "XC"},
      {400, "cd", "CD"},
      {444, "cdxliv", "CDXLIV"},
      {900, "cm", "CM"},
      {1752, "mdcclii", "MDCCLII"},
      {1888, "mdccclxxxviii", "MDCCCLXXXVIII"},
      {1988, "mcmlxxxviii", "MCMLXXXVIII"},
      {1999, "mcmxcix", "MCMXCIX"},
      {2000, "mm", "MM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recstore::roman_numeral(c.n, false), c.small) << c.n;
    EXPECT_EQ(recstore::roman_numeral(c.n, true), c.capital) << c.n;
  }
}

class WordTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three words become tokens 0 to 2, in this order. The range test depends on there being
    // exactly three.
    store_test::write_bytes(dir_.at("LEXICON.OVL"),
                            recstore::build_lexicon({"~", "the", "Parish"}));
    ASSERT_EQ(dictionary_.load_from(dir_.at("LEXICON.OVL")), recstore::StoreError::kOk);
  }
  store_test::ScratchDir dir_;
  recstore::TokenDictionary dictionary_;
};

TEST_F(WordTextTest, EachClassOfWordValue) {
  struct Case {
    uint16_t v;
    const char* text;  // null: no text
  };
  // The value alone selects the class: up to 9999 a plain number, from 10000 a capital numeral of
  // v - 10000, from 12000 a small one of v - 12000, and from 14001 token v - 14001. The small
  // numerals reach 2000, which is why tokens begin at 14001 and not at 14000.
  const Case cases[] = {
      {0, ""},  // the empty word of two separators in a row
      {1, "1"},
      {1850, "1850"},
      {9999, "9999"},
      {10000, ""},  // the capital numeral of 0
      {10000 + 3, "III"},
      {11999, "MCMXCIX"},
      {12000 + 4, "iv"},
      {14000, "mm"},
      {14001, "~"},
      {14001 + 2, "Parish"},
      {14001 + 3, nullptr},  // beyond the dictionary
      {16380, nullptr},
      {16381, "[DEL]"},
      {16382, nullptr},  // the escapes and the item words are no word texts
      {16383, nullptr},
      {16384, nullptr},
      {20480, nullptr},
  };
  for (const Case& c : cases) {
    // An empty text and no text differ: 10000 returns true and empties the string, while 16380
    // returns false and must leave the caller's string alone.
    std::string text = "unchanged";
    const bool found = recstore::footnote_word_text(c.v, &dictionary_, &text);
    EXPECT_EQ(found, c.text != nullptr) << c.v;
    EXPECT_EQ(text, c.text != nullptr ? c.text : "unchanged") << c.v;
  }
}

TEST_F(WordTextTest, TokensNeedADictionary) {
  std::string text;
  // Without a dictionary a token is reported as having no text, and the null pointer is not
  // followed.
  EXPECT_FALSE(recstore::footnote_word_text(14001 + 1, nullptr, &text));
  EXPECT_TRUE(recstore::footnote_word_text(14001 + 1, &dictionary_, &text));
  EXPECT_EQ(text, "the");
  // The other classes do without one.
  EXPECT_TRUE(recstore::footnote_word_text(12000 + 1752, nullptr, &text));
  EXPECT_EQ(text, "mdcclii");
}

struct Item {
  FootnoteItemKind kind;
  uint16_t number;
  bool comma;
};

// The items of `words`, read in order from a fresh escape state.
std::vector<Item> read_items(const std::vector<uint16_t>& words) {
  // The state carries an escape from one word to the next, so words must be read in order and with
  // one state per record.
  recstore::FootnoteEscape state;
  std::vector<Item> items;
  for (uint16_t w : words) {
    const recstore::FootnoteItem item = recstore::read_footnote_item(w, &state);
    items.push_back({item.kind, item.number, item.comma});
  }
  return items;
}

TEST(FootnoteItems, WordsReadInOrder) {
  using K = FootnoteItemKind;
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    std::vector<Item> items;
  };
  // Direct items carry their number in the word: NoteChunk is w - 16383, so 20479 is chunk 4096,
  // and Subject is w - 20480, so 24575 is 4095. The escapes 16382 and 16383 make the following
  // word a whole NoteChunk or Subject number, whatever its value. An escape yields an item of its
  // own, so there are as many items as words.
  const Case cases[] = {
      {"a number", {1850}, {{K::kText, 1850, false}}},
      {"a comma after it", {12 | kComma}, {{K::kText, 12, true}}},
      {"a numeral and a token",
       {10000 + 3, 14001 + 5},
       {{K::kText, 10003, false}, {K::kText, 14006, false}}},
      {"[DEL]", {16381 | kComma}, {{K::kText, 16381, true}}},
      {"the empty word", {kComma}, {{K::kText, 0, true}}},
      {"the first NoteChunk", {16384}, {{K::kNote, 1, false}}},
      {"the last direct NoteChunk", {20479 | kComma}, {{K::kNote, 4096, true}}},
      {"a Subject", {20480 + 7}, {{K::kSubject, 7, false}}},
      {"the last direct Subject", {24575}, {{K::kSubject, 4095, false}}},
      {"words that stand for nothing",
       {24576, 0x7FFF},
       {{K::kNothing, 0, false}, {K::kNothing, 0, false}}},
      {"an escaped NoteChunk", {16382, 5000}, {{K::kEscape, 0, false}, {K::kNote, 5000, false}}},
      {"an escaped Subject", {16383, 4096}, {{K::kEscape, 0, false}, {K::kSubject, 4096, false}}},
      // The item's bit 15 is part of its number; its comma is the escape's.
      {"bit 15 of an escaped number",
       {16383, kComma | 5},
       {{K::kEscape, 0, false}, {K::kSubject, 32773, false}}},
      {"the escape's comma", {16382 | kComma, 9}, {{K::kEscape, 0, true}, {K::kNote, 9, true}}},
      // After its item the escape is over.
      {"a word after an escaped item",
       {16383, 16383, 16383},
       {{K::kEscape, 0, false}, {K::kSubject, 16383, false}, {K::kEscape, 0, false}}},
      {"an escaped 0",
       {16382, 0, 7},
       {{K::kEscape, 0, false}, {K::kNote, 0, false}, {K::kText, 7, false}}},
  };
  for (const Case& c : cases) {
    const std::vector<Item> got = read_items(c.words);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(got.size(), c.items.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.items[i].kind) << c.what << ", word " << i;
      EXPECT_EQ(got[i].number, c.items[i].number) << c.what << ", word " << i;
      EXPECT_EQ(got[i].comma, c.items[i].comma) << c.what << ", word " << i;
    }
  }
}

// The words written for a NoteChunk read back as that chunk: directly up
// to chunk 4096, through the escape beyond.
TEST(FootnoteItems, NoteChunkWordsReadBackAsTheirChunk) {
  const struct {
    uint16_t chunk;
    uint16_t word;
    bool escaped;
  } cases[] = {{1, 16384, false}, {4096, 20479, false}, {4097, 16382, true}, {65535, 16382, true}};
  // The direct word is chunk + 16383. Chunk 4097 would become 20480, where the Subject words
  // begin, so from there on the escape is needed.
  for (const auto& c : cases) {
    // Starting from the opposite value shows that note_chunk_word sets the flag in both cases.
    bool escaped = !c.escaped;
    EXPECT_EQ(recstore::note_chunk_word(c.chunk, &escaped), c.word) << c.chunk;
    EXPECT_EQ(escaped, c.escaped) << c.chunk;
    std::vector<uint16_t> words = {c.word};
    // note_chunk_word returns only the escape; storing the chunk number as the next word is up to
    // the caller.
    if (escaped) words.push_back(c.chunk);
    const std::vector<Item> got = read_items(words);
    ASSERT_FALSE(got.empty());
    // With an escape the first item is kEscape, so the chunk is the last item in either form.
    EXPECT_EQ(got.back().kind, FootnoteItemKind::kNote) << c.chunk;
    EXPECT_EQ(got.back().number, c.chunk);
  }
}

}  // namespace
