// Chunk texts: layout, first-match interning, name words, cleaning and full
// names.
#include "recstore/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "store_util.h"

namespace recstore {
namespace {

class TextsTest : public ::testing::TestWithParam<bool> {
 protected:
  // Heap pages alone, or emulated expanded memory.
  void SetUp() override { store_test::set_up_store(store, GetParam() ? 64 : 0); }

  uint16_t intern(const char* text, RecordKind kind = RecordKind::NameChunk) {
    uint16_t n = 0xFFFF;
    EXPECT_EQ(intern_text(store, kind, text, &n), StoreError::kOk) << text;
    return n;
  }
  std::vector<uint8_t> chunk(uint16_t n, RecordKind kind = RecordKind::NameChunk) {
    const uint8_t* p = store.record_ptr(kind, n);
    if (p == nullptr) return {};
    return std::vector<uint8_t>(p, p + chunk::kSize);
  }
  // Puts raw chunks into the store, as a loaded database would have them.
  void add_raw(const char* bytes8) {
    uint16_t n = 0;
    ASSERT_EQ(store.add_record(RecordKind::NameChunk, &n), StoreError::kOk);
    std::memcpy(store.record_ptr(RecordKind::NameChunk, n), bytes8, chunk::kSize);
  }
  uint16_t count() { return store.count(RecordKind::NameChunk); }

  RecordStore store;
};

TEST_P(TextsTest, ShortTextTakesOneChunkWithEndMarkAndZeros) {
  EXPECT_EQ(intern("Smith"), 1);
  EXPECT_EQ(count(), 1);
  // The end mark is bit 7 of the last character: 'h' is 0x68 and is stored as 0xE8.
  EXPECT_EQ(chunk(1), (std::vector<uint8_t>{'S', 'm', 'i', 't', 'h' | 0x80, 0, 0, 0}));

  // With the mark inside the last character, a full chunk needs no terminator of its own.
  EXPECT_EQ(intern("Abcdefgh"), 2);  // exactly 8: one chunk
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(chunk(2), (std::vector<uint8_t>{'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h' | 0x80}));
}

TEST_P(TextsTest, NineToSixteenCharactersTakeTwoChunks) {
  // A text is known by its first chunk. The ninth character opens chunk 2, so the next new text
  // gets number 3.
  EXPECT_EQ(intern("Christoph"), 1);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(chunk(1), (std::vector<uint8_t>{'C', 'h', 'r', 'i', 's', 't', 'o', 'p'}));
  EXPECT_EQ(chunk(2), (std::vector<uint8_t>{'h' | 0x80, 0, 0, 0, 0, 0, 0, 0}));

  EXPECT_EQ(intern("ABCDEFGHIJKLMNOP"), 3);
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(chunk(4), (std::vector<uint8_t>{'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P' | 0x80}));
  const uint8_t* text = store.fetch_text16(RecordKind::NameChunk, 3);
  ASSERT_NE(text, nullptr);
  // Byte 16 is left out because it carries the end mark: 'P' is stored as 0xD0.
  EXPECT_EQ(std::memcmp(text, "ABCDEFGHIJKLMNO", 15), 0);

  // Only the first 16 characters count.
  EXPECT_EQ(intern("ABCDEFGHIJKLMNOPQRST"), 3);
  EXPECT_EQ(count(), 4);
}

TEST_P(TextsTest, EqualTextsShareOneChunkAndPrefixesDoNot) {
  uint16_t smith = intern("Smith");
  EXPECT_EQ(intern("Smith"), smith);
  EXPECT_EQ(count(), 1);
  // A prefix or an extension is another text: the end mark differs.
  EXPECT_NE(intern("Smit"), smith);
  EXPECT_NE(intern("Smithson"), smith);
  // Smith is chunk 1, Smit chunk 2, and Smithson, exactly 8 characters long, chunk 3.
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(intern("smith"), 4);  // case matters
}

TEST_P(TextsTest, TailOfALongerTextIsReused) {
  // Takes chunks 1 and 2; Bartholom below takes 3 and 4, the latter holding only its "m".
  EXPECT_EQ(intern("ABCDEFGHIJKLMNOP"), 1);
  EXPECT_EQ(intern("IJKLMNOP"), 2);  // characters 8-15: the second chunk
  EXPECT_EQ(intern("Bartholom"), 3);
  EXPECT_EQ(intern("m"), 4);  // the tail of a 9-character text
  EXPECT_EQ(count(), 4);
  // These characters begin at the second byte of chunk 2, and a match has to begin where a chunk
  // begins.
  EXPECT_EQ(intern("JKLMNOP"), 5);  // not a chunk start
}

TEST_P(TextsTest, EarlierChunkWinsOverALaterTail) {
  EXPECT_EQ(intern("IJKLMNOP"), 1);
  // Takes chunks 2 and 3. Chunk 3 now holds the same bytes as chunk 1, and the lower number must
  // still be found.
  EXPECT_EQ(intern("ABCDEFGHIJKLMNOP"), 2);
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(intern("IJKLMNOP"), 1);
}

TEST_P(TextsTest, FirstMatchOverChunksAlreadyInTheStore) {
  add_raw("ABCDEFGH");            // 1: first half of ABCDEFGHIJ
  // 0xCA is 'J' with the end mark, as 0xC1 below is 'A' with it. Chunk 1 has no mark, so reading
  // it runs on into chunk 2.
  add_raw("I\xCA\0\0\0\0\0\0");   // 2: IJ
  add_raw("I\xCA\0\0\0\0\0\0");   // 3: IJ again
  add_raw("\xC1\0\0\0\0\0\0\0");  // 4: A
  EXPECT_EQ(intern("IJ"), 2);
  EXPECT_EQ(intern("ABCDEFGHIJ"), 1);
  EXPECT_EQ(intern("A"), 4);
  EXPECT_EQ(count(), 4);
}

TEST_P(TextsTest, UnfinishedLastChunkIsLookedAtAgainLater) {
  add_raw("\xC1\0\0\0\0\0\0\0");  // 1: A
  // A text that starts here needs a following chunk to be read at all.
  add_raw("KLMNOPQR");            // 2: no end mark, and nothing after it yet
  // Chunk 2 cannot be read, so the search ends there and adds the text.
  EXPECT_EQ(intern("KLMNOPQRS"), 3);
  // The nine characters went into chunks 3 and 4.
  EXPECT_EQ(count(), 4);
  // Chunk 2 now runs into chunk 3 without an end mark: it equals no text.
  EXPECT_EQ(intern("KLMNOPQRS"), 3);
  // Chunk 4 is the tail of the text at 3, so no new chunk is needed. A search that had given up at
  // chunk 2 for good would miss it.
  EXPECT_EQ(intern("S"), 4);
  EXPECT_EQ(intern("A"), 1);
  EXPECT_EQ(count(), 4);
}

TEST_P(TextsTest, HighCharactersAreStoredSevenBit) {
  // 0xC1 AND 0x7F is 'A': the text keeps all three characters.
  EXPECT_EQ(intern("\xC1"
                   "bc"),
            1);
  EXPECT_EQ(chunk(1), (std::vector<uint8_t>{'A', 'b', 'c' | 0x80, 0, 0, 0, 0, 0}));
  EXPECT_EQ(intern("Abc"), 1);
  EXPECT_EQ(intern("Jos\xE9"), 2);
  // 0xE9 loses its top bit and becomes 0x69, 'i'; the end mark then makes it 0xE9 again.
  EXPECT_EQ(chunk(2), (std::vector<uint8_t>{'J', 'o', 's', 'i' | 0x80, 0, 0, 0, 0}));
  EXPECT_EQ(count(), 2);
}

TEST_P(TextsTest, EmptyTextWrongKindAndSeparateKinds) {
  EXPECT_EQ(intern(""), 0);
  EXPECT_EQ(count(), 0);
  uint16_t n = 7;
  EXPECT_EQ(intern_text(store, RecordKind::PlaceEntry, "Smith", &n), StoreError::kUndefinedType);
  EXPECT_EQ(n, 0);

  EXPECT_EQ(intern("Smith", RecordKind::NameChunk), 1);
  EXPECT_EQ(intern("Jones", RecordKind::NoteChunk), 1);
  EXPECT_EQ(intern("Smith", RecordKind::NoteChunk), 2);
  EXPECT_EQ(intern("Jones", RecordKind::NameChunk), 2);
}

TEST_P(TextsTest, ReleasedStoreStartsAfresh) {
  EXPECT_EQ(intern("Smith"), 1);
  // A search that still remembered the old chunks would answer 1 for Smith below, where Jones now
  // stands.
  store.release_store();
  EXPECT_EQ(intern("Jones"), 1);
  EXPECT_EQ(intern("Smith"), 2);
  EXPECT_EQ(chunk(1), (std::vector<uint8_t>{'J', 'o', 'n', 'e', 's' | 0x80, 0, 0, 0}));
}

TEST_P(TextsTest, ManyTextsKeepTheirNumbers) {
  std::vector<uint16_t> numbers;
  // "w0" to "w2999" have at most 5 characters, so each takes one chunk and the count equals the
  // number of texts.
  for (int i = 0; i < 3000; ++i) numbers.push_back(intern(("w" + std::to_string(i)).c_str()));
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(intern(("w" + std::to_string(i)).c_str()), numbers[i]) << i;
  }
  EXPECT_EQ(count(), 3000);
  EXPECT_EQ(store.ems_in_use(), GetParam());  // two chunk pages, mapped in turn
}

// Random texts over a few letters (so that many are equal, prefixes or tails
// of others) and, between them, random chunks put in as a loaded database
// has them (end marks anywhere or nowhere): every interning gives what the
// plain search gives, the first chunk from 1 on whose text begins with the
// new text's bytes and end mark, stopping at the first text that cannot be
// read; or, when none does, a new text at the end.
TEST_P(TextsTest, SameAsSearchingFromTheFirstChunk) {
  std::mt19937 random(4711);
  const char kLetters[] = {'a', 'b', static_cast<char>(0xE1), 'c'};  // 0xE1 is stored as 'a'
  for (int step = 0; step < 4000; ++step) {
    if (random() % 8 == 0) {
      char bytes[chunk::kSize];
      for (char& b : bytes) {
        b = static_cast<char>(kLetters[random() % 3] | (random() % 4 == 0 ? 0x80 : 0));
      }
      add_raw(bytes);
      continue;
    }
    std::string text(1 + random() % 20, ' ');
    for (char& c : text) c = kLetters[random() % 4];
    uint8_t key[chunk::kTextMax] = {};
    const size_t length = std::min<size_t>(text.size(), chunk::kTextMax);
    for (size_t i = 0; i < length; ++i) key[i] = static_cast<uint8_t>(text[i] & 0x7F);
    key[length - 1] |= 0x80;
    const uint16_t before = count();
    uint16_t expected = 0;
    for (uint16_t c = 1; c <= before && expected == 0; ++c) {
      const uint8_t* at = store.fetch_text16(RecordKind::NameChunk, c);
      if (at == nullptr) break;
      if (std::memcmp(at, key, length) == 0) expected = c;
    }
    const uint16_t got = intern(text.c_str());
    if (expected != 0) {
      ASSERT_EQ(got, expected) << step << " " << text;
      ASSERT_EQ(count(), before) << step;
    } else {
      ASSERT_EQ(got, before + 1) << step << " " << text;
      ASSERT_EQ(count(), before + (length > chunk::kSize ? 2 : 1)) << step;
    }
  }
}

TEST(SurnameForm, EveryMaskGivesItsFormAndOthersGiveZero) {
  // The round trip also requires the 16 masks to differ; two equal ones could not both lead back
  // to their own form.
  for (uint16_t form = 0; form < 16; ++form) {
    EXPECT_EQ(surname_form_of(kSurnameMasks[form]), form);
  }
  // Bit k of the mask marks word k as part of the surname: 2 is word 1 alone, 12 is words 2 and 3,
  // and 5 is words 0 and 2 with a gap between them.
  EXPECT_EQ(surname_form_of(2), 6);    // John /Smith/
  EXPECT_EQ(surname_form_of(12), 11);  // John Paul /Smith Jones/
  EXPECT_EQ(surname_form_of(5), 0);    // /Smith/ John /Jones/: not a run
}

TEST(NameWordsTest, PackKeepsTheOtherFlagBitsAndUnpackReadsBack) {
  uint8_t subject[subject::kSize] = {};
  // The form takes the low four bits: 0xF5 keeps its F, and form 11 replaces the 5, giving 0xFB.
  subject[subject::kFlags] = 0xF5;  // high bits set, an old form 5
  NameWords words;
  // Gives 0x0102 for word 0 up to 0x060C for word 5. The two bytes of a word differ, so a swapped
  // order shows.
  for (int k = 0; k < 6; ++k) words.words[k] = static_cast<uint16_t>(0x0102 * (k + 1));
  words.form = 11;
  pack_name_words(subject, words);
  EXPECT_EQ(subject[subject::kFlags], 0xFB);
  EXPECT_EQ(subject[subject::kNameWords], 0x01);  // BE16
  EXPECT_EQ(subject[subject::kNameWords + 1], 0x02);
  EXPECT_EQ(subject[subject::kNameWords + 10], 0x06);
  EXPECT_EQ(subject[subject::kNameWords + 11], 0x0C);
  NameWords back = unpack_name_words(subject);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(back.words[k], words.words[k]);
  EXPECT_EQ(back.form, 11);
}

struct CleanCase {
  const char* name;
  std::string in;  // the buffer, count + 1 bytes
  int mode;
  size_t count;
  std::string out;
};

// In the first three cases byte 0x0B is accent code 11 and 0xE5 is 'e' with the end mark. Only the
// treatment of the code depends on the mode: 'e', 0x82 or the byte left as it is.
TEST(CleanText, Cases) {
  const std::string z(1, '\0');
  const CleanCase cases[] = {
      {"code 11 ascii",
       "R\x0B"
       "ne\xE5" +
           z,
       kCleanAscii, 5,
       "Rene"
       "e" +
           z},
      {"code 11 cp437",
       "R\x0B"
       "ne\xE5" +
           z,
       kCleanCp437, 5,
       "R\x82"
       "ne"
       "e" +
           z},
      {"code 11 kept",
       "R\x0B"
       "ne\xE5" +
           z,
       kCleanKeep, 5,
       "R\x0B"
       "ne"
       "e" +
           z},
      {"blanks for 10 and 13", std::string("\x0A\x0D\x9F", 3) + z, kCleanAscii, 3, "  n" + z},
      {"cp437 blanks", std::string("\x0A\x8D", 2) + z + z, kCleanCp437, 3,
       std::string("  ") + z + z},
      {"end mark stops and zeroes the rest", "ab\xE3xyz" + z, kCleanAscii, 6,
       "abc" + z + z + z + z},
      {"zero byte stops", std::string("ab\0xy", 5) + z, kCleanAscii, 5, "ab" + z + z + z + z},
      {"count stops, position count zeroed", "abcdef", kCleanAscii, 5, "abcde" + z},
  };
  for (const CleanCase& c : cases) {
    std::vector<char> buf(c.in.begin(), c.in.end());
    // clean_text writes a zero at position count, so the buffer needs that extra byte; the test
    // stops before the call if a case lacks it.
    ASSERT_EQ(buf.size(), c.count + 1) << c.name;
    char* result = clean_text(buf.data(), c.mode, c.count);
    EXPECT_EQ(result, buf.data());
    // Compares all count + 1 bytes, so anything left behind after the end of the text shows.
    EXPECT_EQ(std::string(buf.data(), c.count + 1), c.out.substr(0, c.count + 1)) << c.name;
  }
}

TEST(CleanText, EveryAccentCodeHasBothForms) {
  // Entry code - 1 belongs to the code: code 11 gives 'e' here and 0x82 in the table below. Codes
  // 10 and 13 are blanks in both.
  const char ascii[] = "aAcCaAyNa ei ouaeiouaeiouaeioun";
  const uint8_t cp437[] = {0x86, 0x8F, 0x87, 0x80, 0x91, 0x92, 0x98, 0xA5, 0xA0, 0x20, 0x82,
                           0xA1, 0x20, 0xA2, 0xA3, 0x84, 0x89, 0x8B, 0x94, 0x81, 0x83, 0x88,
                           0x8C, 0x93, 0x96, 0x85, 0x8A, 0x8D, 0x95, 0x97, 0xA4};
  for (int code = 1; code <= 31; ++code) {
    // Bit 7 makes the code a complete one-character text. The code has to be taken from the low
    // seven bits.
    char a[2] = {static_cast<char>(code | 0x80), 0};
    char b[2] = {static_cast<char>(code | 0x80), 0};
    clean_text(a, kCleanAscii, 1);
    clean_text(b, kCleanCp437, 1);
    EXPECT_EQ(a[0], ascii[code - 1]) << code;
    EXPECT_EQ(static_cast<uint8_t>(b[0]), cp437[code - 1]) << code;
  }
}

TEST(StripAndCopy, SixteenBytes) {
  // The seventeenth byte is a guard that neither function may touch.
  char text[17];
  std::memset(text, 'x', sizeof text);
  copy_text16(text, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(text[i], 0);
  EXPECT_EQ(text[16], 'x');  // nothing beyond 16 bytes

  uint8_t entry[16];
  // Every byte, 0xC1 to 0xD0, has bit 7 set. The copy must keep those bits, and the strip must
  // clear all 16 rather than stop at the first end mark.
  for (int i = 0; i < 16; ++i) entry[i] = static_cast<uint8_t>(0xC1 + i);
  copy_text16(text, entry);
  EXPECT_EQ(std::memcmp(text, entry, 16), 0);
  strip_text(text);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(text[i], 0x41 + i);
  EXPECT_EQ(text[16], 'x');
}

class FullNameTest : public TextsTest {
 protected:
  std::string name(const NameWords& w, int part, int mode = kCleanAscii) {
    // Five words of 16 characters, four blanks and the closing zero make 85 bytes.
    std::vector<char> out(5 * 17, '#');  // exactly the room the contract promises
    full_name(store, out.data(), w, part, mode);
    return std::string(out.data());
  }
  // Words beyond the list keep their default value, so a test may give fewer than there are
  // places.
  NameWords words(std::vector<const char*> texts, uint16_t form) {
    NameWords w;
    for (size_t k = 0; k < texts.size(); ++k) w.words[k] = intern(texts[k]);
    w.form = form;
    return w;
  }
};

TEST_P(FullNameTest, PartsFollowTheSurnameForm) {
  // Mask 12 has bits 2 and 3 set, so Smith and Jones are the surname and the words before them the
  // given names.
  NameWords w = words({"John", "Paul", "Smith", "Jones"}, 11);  // mask 12
  EXPECT_EQ(name(w, kNameAll), "John Paul Smith Jones");
  EXPECT_EQ(name(w, kNameSurname), "Smith Jones");
  EXPECT_EQ(name(w, kNameGiven), "John Paul");
  // Form 0 marks no word as surname, so all four count as given names.
  w.form = 0;
  EXPECT_EQ(name(w, kNameSurname), "");
  EXPECT_EQ(name(w, kNameGiven), "John Paul Smith Jones");
}

TEST_P(FullNameTest, GapsAccentsAndFiveLongWords) {
  NameWords w;
  // Words 0 and 2 stay unset and must leave neither a leading nor a double blank. 0x8B is code 11
  // plus the end mark.
  w.words[1] = intern("Ren\x8B");  // AccentCode 11, end-marked
  w.words[3] = intern("Dupont");
  w.form = 13;  // word 3 alone
  EXPECT_EQ(name(w, kNameAll), "Rene Dupont");
  EXPECT_EQ(name(w, kNameAll, kCleanCp437), "Ren\x82 Dupont");
  EXPECT_EQ(name(w, kNameGiven), "Rene");

  NameWords full = words({"AAAAAAAAAAAAAAAA", "BBBBBBBBBBBBBBBB", "CCCCCCCCCCCCCCCC",
                          "DDDDDDDDDDDDDDDD", "EEEEEEEEEEEEEEEE"},
                         5);
  std::string all = name(full, kNameAll);
  // 5 * 16 characters and 4 blanks are 84; the fifth word starts at 4 * 17 = 68.
  EXPECT_EQ(all.size(), 84u);
  EXPECT_EQ(all.substr(68), "EEEEEEEEEEEEEEEE");
  // Form 5 makes all five words the surname, which leaves no given name.
  EXPECT_EQ(name(full, kNameGiven), "");
}

INSTANTIATE_TEST_SUITE_P(HeapAndEms, TextsTest, ::testing::Bool());
// A derived fixture is a suite of its own and does not take over the parameters of TextsTest.
INSTANTIATE_TEST_SUITE_P(HeapAndEms, FullNameTest, ::testing::Bool());

}  // namespace
}  // namespace recstore
