// The name, occupation and sex coders: words and surname forms, /L, the
// 60-character limit, what stays on the line, shared chunks, store failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coders_host_util.h"
#include "decoder/coders/name_coder.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "recstore/format.h"

namespace {

using coders_test::FakeHost;
using coders_test::FatalStop;
using coders_test::StoreFixture;
using decoder::coders::code_name;
using decoder::coders::code_occupation;
using decoder::coders::code_sex;
using recstore::RecordKind;
namespace subject = recstore::subject;

// A NameChunk text read back by its layout: characters up to the one with
// bit 7 set, over at most two chunks.
std::string chunk_text(recstore::RecordStore& store, uint16_t n) {
  std::string out;
  // Number 0 skips the loop and gives an empty text. A chunk without an address adds "?", so the
  // comparison fails visibly instead of reading through null.
  for (uint16_t c = n; c != 0 && c < n + 2; ++c) {
    const uint8_t* p = store.record_ptr(RecordKind::NameChunk, c);
    if (p == nullptr) return out + "?";
    for (unsigned i = 0; i < recstore::chunk::kSize; ++i) {
      out += static_cast<char>(p[i] & 0x7F);
      if (p[i] & 0x80) return out;
    }
  }
  return out;
}

// Slots 0 to 4 hold the words of the name and slot 5 the occupation; each is a big-endian chunk
// number of two bytes, 0 for none.
uint16_t name_word(const uint8_t* s, unsigned k) {
  return recstore::get_be16(s + subject::kNameWords + 2 * k);
}

// Runs its tests on both kinds of store, with two new Subjects and one host. That host serves
// every call in a test, so messages add up until the test clears them.
class NameCoder : public ::testing::TestWithParam<bool> {
 protected:
  NameCoder() : fx_(GetParam()) {
    a_ = fx_.add_subject();
    b_ = fx_.add_subject();
  }
  // Fetches the address anew on each call, because in expanded memory an earlier address may read
  // another record after other fetches.
  uint8_t* subj(uint16_t n) { return fx_.subject(n); }
  std::vector<std::string> words(uint16_t n) {
    std::vector<std::string> out;
    for (unsigned k = 0; k < 5; ++k) {
      // The word number is copied out before chunk_text fetches its chunks, so no Subject address
      // is held across those fetches.
      uint16_t w = name_word(subj(n), k);
      if (w != 0) out.push_back(chunk_text(fx_.store, w));
    }
    return out;
  }
  void name(uint16_t n, const std::string& value) {
    host_.feed(value);
    code_name(host_, fx_.store, subj(n));
  }

  StoreFixture fx_;
  FakeHost host_;
  uint16_t a_ = 0, b_ = 0;
};

// In the tables, `form` follows the first and last position of the surname among the stored words:
// 1-1 is 1, 1-2 is 2, 1-5 is 5, 2-2 is 6, 3-3 is 10, 3-4 is 11 and 5-5 is 15. It is 0 without a
// surname and also when two surnames stand apart, as in "/Smith/ John /Jones/".
struct NameCase {
  std::string value;
  bool initial_caps;
  std::vector<std::string> words;
  unsigned form;
  unsigned too_long;  // how many 321 messages
  size_t consumed;    // 0: the whole value
};

// Sixteen characters are the most a stored word keeps. These strings must stand above the tables
// that copy them, since such objects in one source file are initialized in order of definition.
const std::string k16a(16, 'a'), k16b(16, 'b'), k16c(16, 'c'), k16d(16, 'd');

// A slash ends a word as a blank does, and a surname needs no closing slash. With initial_caps the
// first letter stays as written and the rest become small, so "mcDONALD" gives "mcdonald". In "A B
// C D E F" reading stops after the blank behind E, at 10 characters, and F stays on the line
// without a message. For the length limit, three 16-character words with their ends take 51, so a
// fourth word of 9 reaches exactly 60 and one of 10 makes 61.
const NameCase kNameCases[] = {
    {"John /Smith/", false, {"John", "Smith"}, 6, 0, 0},
    {"/Smith/ John", false, {"Smith", "John"}, 1, 0, 0},
    {"John Paul /Smith Jones/", false, {"John", "Paul", "Smith", "Jones"}, 11, 0, 0},
    {"/Smith/ John /Jones/", false, {"Smith", "John", "Jones"}, 0, 0, 0},
    {"John/Smith/", false, {"John", "Smith"}, 6, 0, 0},
    {"  John   Smith  ", false, {"John", "Smith"}, 0, 0, 0},
    {"/Smith", false, {"Smith"}, 1, 0, 0},
    {"JOHN /SMITH/", true, {"John", "Smith"}, 6, 0, 0},
    {"JOHN /SMITH/", false, {"JOHN", "SMITH"}, 6, 0, 0},
    {"mcDONALD", true, {"mcdonald"}, 0, 0, 0},
    {"Mc\x7FX", false, {"Mc@X"}, 0, 0, 0},
    {"Abcdefghijklmnopqrst", false, {"Abcdefghijklmnop"}, 0, 0, 0},
    {"A B C D E F", false, {"A", "B", "C", "D", "E"}, 0, 0, 10},
    {"A B C D /E/", false, {"A", "B", "C", "D", "E"}, 15, 0, 0},
    // 60 characters and word ends in all still store the word; 61 do not.
    {k16a + " " + k16b + " " + k16c + " " + std::string(9, 'd'),
     false,
     {k16a, k16b, k16c, std::string(9, 'd')},
     0,
     0,
     0},
    {k16a + " " + k16b + " " + k16c + " " + std::string(10, 'd'),
     false,
     {k16a, k16b, k16c},
     0,
     1,
     0},
};

TEST(NameCoderTable, WordsAndForms) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE("name \"" + c.value + "\"");
    // A new store for each row keeps the chunks of earlier rows out of the result.
    StoreFixture fx;
    uint16_t s = fx.add_subject();
    FakeHost host;
    host.config.initial_caps = c.initial_caps;
    host.feed(c.value);
    code_name(host, fx.store, fx.subject(s));
    std::vector<std::string> got;
    for (unsigned k = 0; k < 5; ++k) {
      uint16_t w = name_word(fx.subject(s), k);
      if (w != 0) got.push_back(chunk_text(fx.store, w));
    }
    EXPECT_EQ(c.words, got);
    // The female and star bits share this byte, so only the form bits are compared.
    EXPECT_EQ(c.form, fx.subject(s)[subject::kFlags] & subject::kFormMask);
    EXPECT_EQ(c.too_long, host.messages.size());
    EXPECT_EQ(c.consumed == 0 ? c.value.size() : c.consumed, host.consumed());
  }
}

// A person's name is stored as code_name stores it while it fits; one with
// more words than fit keeps its surname and drops the given names beyond
// the limit, each with 321, and reads the value to its end.
const NameCase kPersonNameCases[] = {
    {"John /Smith/", false, {"John", "Smith"}, 6, 0, 0},
    {"John Paul /Smith Jones/", false, {"John", "Paul", "Smith", "Jones"}, 11, 0, 0},
    {"/Smith/ John /Jones/", false, {"Smith", "John", "Jones"}, 0, 0, 0},
    {"JOHN /SMITH/", true, {"John", "Smith"}, 6, 0, 0},
    {"A B C D /E/", false, {"A", "B", "C", "D", "E"}, 15, 0, 0},
    {"A B C D E F", false, {"A", "B", "C", "D", "E"}, 0, 1, 0},
    {"Johann Georg Friedrich Wilhelm Karl /Schmidt/",
     false,
     {"Johann", "Georg", "Friedrich", "Wilhelm", "Schmidt"},
     15,
     1,
     0},
    {"/von Bismarck/ Otto Eduard Leopold Karl Wilhelm",
     false,
     {"von", "Bismarck", "Otto", "Eduard", "Leopold"},
     2,
     2,
     0},
    {"A /B/ C D E F G", false, {"A", "B", "C", "D", "E"}, 6, 2, 0},
    {k16a + " " + k16b + " " + k16c + " " + std::string(9, 'd'),
     false,
     {k16a, k16b, k16c, std::string(9, 'd')},
     0,
     0,
     0},
    {k16a + " " + k16b + " " + k16c + " " + std::string(10, 'd'),
     false,
     {k16a, k16b, k16c},
     0,
     1,
     0},
    // The characters' limit too: the surname comes first.
    {k16a + " " + k16b + " " + k16c + " /" + k16d + "/", false, {k16a, k16b, k16d}, 10, 1, 0},
    {"/A B C D E F/ G", false, {"A", "B", "C", "D", "E"}, 5, 2, 0},
};

// Surname words claim their places first and given names fill what is left, in written order.
// "/von Bismarck/" takes two of the five slots, so three of its five given names stay and two are
// dropped with a message each. The form counts positions after the dropping: without Karl, Schmidt
// is the fifth word, hence 15. A surname of six words is itself cut to five, and G after it finds
// no room.
TEST(NameCoderTable, PersonNamesKeepTheirSurname) {
  for (const NameCase& c : kPersonNameCases) {
    SCOPED_TRACE("name \"" + c.value + "\"");
    StoreFixture fx;
    uint16_t s = fx.add_subject();
    FakeHost host;
    host.config.initial_caps = c.initial_caps;
    host.feed(c.value);
    decoder::coders::code_person_name(host, fx.store, fx.subject(s));
    std::vector<std::string> got;
    for (unsigned k = 0; k < 5; ++k) {
      uint16_t w = name_word(fx.subject(s), k);
      if (w != 0) got.push_back(chunk_text(fx.store, w));
    }
    EXPECT_EQ(c.words, got);
    EXPECT_EQ(c.form, fx.subject(s)[subject::kFlags] & subject::kFormMask);
    // Comparing the texts and not just their number also catches a wrong message.
    EXPECT_EQ(std::vector<std::string>(c.too_long, "321: Name/Title too long -- Truncated."),
              host.messages);
    EXPECT_EQ(c.value.size(), host.consumed());
  }
}

// Blanks and slashes alone make no word, whether or not the slashes are paired; a single letter
// between them is enough for a name.
TEST(NameCoderTable, PersonNameWithoutWordsIsEmpty) {
  for (const std::string value : {"", "  ", "/ /", "//"}) {
    FakeHost host;
    host.feed(value);
    EXPECT_TRUE(decoder::coders::read_person_name(host).empty()) << value;
  }
  FakeHost host;
  host.feed("/ x /");
  EXPECT_FALSE(decoder::coders::read_person_name(host).empty());
}

// code_name takes the words as they come, so here the surname is the one lost: 51 characters are
// used after the third word and 16 more would make 67. The person-name table has the same value,
// where the surname is kept and the third given name goes.
TEST_P(NameCoder, SixtyCharactersInAllThenTruncated) {
  name(a_, k16a + " " + k16b + " " + k16c + " /" + k16d + "/");
  EXPECT_EQ((std::vector<std::string>{k16a, k16b, k16c}), words(a_));
  EXPECT_EQ(std::vector<std::string>{"321: Name/Title too long -- Truncated."}, host_.messages);

  // Every word end after the limit repeats the message.
  host_.messages.clear();
  // The words x and y would fit in the 9 characters left after the third word, yet they are
  // refused too: once passed, the limit stays passed. So k16d, x and y give three messages.
  name(b_, k16a + " " + k16b + " " + k16c + " " + k16d + " x y");
  EXPECT_EQ(3u, host_.messages.size());
  EXPECT_EQ(3u, words(b_).size());
}

TEST_P(NameCoder, NameClearsTheOccupationAndKeepsOtherFlags) {
  uint8_t* s = subj(a_);
  // 77 is no chunk of this store; it only has to be nonzero for the clearing to show. Likewise all
  // four form bits are set below, so that the 6 visibly replaces them.
  recstore::put_be16(s + subject::kNameWords + 2 * 5, 77);
  s[subject::kFlags] = subject::kFemaleBit | subject::kStarFlagBit | 0x0F;
  name(a_, "John /Smith/");
  // Coding the name fetched chunks, so the address from before the call may no longer read this
  // Subject.
  s = subj(a_);
  EXPECT_EQ(0, name_word(s, 5));
  EXPECT_EQ(subject::kFemaleBit | subject::kStarFlagBit | 6, s[subject::kFlags]);
}

TEST_P(NameCoder, ValueWithoutWordsChangesNothing) {
  uint8_t* s = subj(a_);
  // Six different numbers show that no slot is cleared or moved. The occupation in slot 5 survives
  // as well, although a name with words would clear it.
  for (unsigned k = 0; k < 6; ++k) recstore::put_be16(s + subject::kNameWords + 2 * k, 40 + k);
  s[subject::kFlags] = 0x13;
  for (const char* value : {"", "   ", " / / "}) {
    name(a_, value);
    s = subj(a_);
    for (unsigned k = 0; k < 6; ++k) EXPECT_EQ(40 + k, name_word(s, k)) << value;
    EXPECT_EQ(0x13, s[subject::kFlags]) << value;
  }
  // An empty value must not leave an unused chunk behind in the store either.
  EXPECT_EQ(0, fx_.store.count(RecordKind::NameChunk));
}

TEST_P(NameCoder, WordsAreSharedChunkTexts) {
  name(a_, "John /Smith/");
  name(b_, "Mary /Smith/");
  EXPECT_EQ(name_word(subj(a_), 1), name_word(subj(b_), 1));
  // Four words were coded, but the second Smith found the chunk of the first.
  EXPECT_EQ(3, fx_.store.count(RecordKind::NameChunk));  // John, Smith, Mary

  // The three chunks so far plus one and two make six: the first half of the 9-character word does
  // not share the chunk of "Abcdefgh", whose last character carries the end bit.
  name(a_, "Abcdefgh Abcdefghi");  // 8 characters: one chunk; 9: two
  EXPECT_EQ(6, fx_.store.count(RecordKind::NameChunk));
  name(b_, "Abcdefghijklmnop ijklmnop");  // the tail is the long text's second chunk
  uint16_t whole = name_word(subj(b_), 0);
  // The 16-character text fills two chunks, "Abcdefgh" and "ijklmnop". The second ends with the
  // end bit, just as the separate word would, so its number serves for both.
  EXPECT_EQ(whole + 1, name_word(subj(b_), 1));
  EXPECT_EQ((std::vector<std::string>{"Abcdefghijklmnop", "ijklmnop"}), words(b_));
}

TEST_P(NameCoder, BytesOfAnyValueAreSafe) {
  for (int b = 0; b < 256; ++b) {
    // 13 ends the value, so it cannot occur inside one.
    if (b == 13) continue;
    const char c = static_cast<char>(b);
    // The byte stands in a long word, between slashes and alone at the end, so blanks and slashes
    // also turn up as runs of separators.
    name(a_, std::string(30, c) + " /" + std::string(3, c) + "/ " + std::string(1, c));
    for (const std::string& w : words(a_)) EXPECT_LE(w.size(), 16u);
    EXPECT_LE(fx_.subject(a_)[subject::kFlags] & subject::kFormMask, 15);
  }
}

TEST(NameCoderStore, FailureIsAFatalStop) {
  StoreFixture fx;
  uint16_t s = fx.add_subject();
  FakeHost host;
  host.feed("John");
  // The fault is set only after the Subject exists and the value is fed, so that it strikes inside
  // code_name.
  platform::inject_alloc_fault(1, /*persist=*/true);
  try {
    code_name(host, fx.store, fx.subject(s));
    // The fault is lifted on both paths, here before FAIL leaves the test and again in the
    // handler; otherwise it would reach later tests.
    platform::inject_alloc_fault(0);
    FAIL() << "no fatal stop";
  } catch (const FatalStop& stop) {
    platform::inject_alloc_fault(0);
    EXPECT_EQ(stop.code, recstore::StoreError::kInsufficientMemory);
  }
}

// An occupation is one text and not a list of words: blanks become underscores and 0x7F becomes
// "@". Reading stops at 16 characters, so "Master of the rolls and more" is cut after "ro" without
// a message and the rest stays on the line.
TEST_P(NameCoder, OccupationTable) {
  struct Case {
    const char* value;
    const char* text;  // "" : word 0
    size_t consumed;
  } const cases[] = {
      {"Tool maker", "Tool_maker", 10},
      {"TOOL maker", "TOOL_maker", 10},
      {"Ab\x7F"
       "cd",
       "Ab@cd", 5},
      {"Master of the rolls and more", "Master_of_the_ro", 16},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    uint8_t* s = subj(a_);
    // 999 must give way in every row, to 0 for the empty value; 55 in the first name slot must
    // stay, since the occupation has only slot 5 to itself.
    recstore::put_be16(s + subject::kNameWords + 2 * 5, 999);
    recstore::put_be16(s + subject::kNameWords, 55);
    host_.feed(c.value);
    code_occupation(host_, fx_.store, s);
    s = subj(a_);
    uint16_t w = name_word(s, 5);
    EXPECT_EQ(c.text, w == 0 ? std::string() : chunk_text(fx_.store, w)) << c.value;
    EXPECT_EQ(55, name_word(s, 0)) << c.value;
    EXPECT_EQ(c.consumed, host_.consumed()) << c.value;
  }
  EXPECT_TRUE(host_.messages.empty());
}

// Unlike a name, an occupation that cannot be stored does not stop the run: the coder reports the
// tag and returns, and the earlier number 7 stays in the slot.
TEST(OccupationStore, FailureReports351AndStoresNothing) {
  StoreFixture fx;
  uint16_t s = fx.add_subject();
  recstore::put_be16(fx.subject(s) + subject::kNameWords + 2 * 5, 7);
  FakeHost host;
  host.tag = "OCCU";
  host.feed("Farmer");
  platform::inject_alloc_fault(1, /*persist=*/true);
  code_occupation(host, fx.store, fx.subject(s));
  platform::inject_alloc_fault(0);
  EXPECT_EQ(std::vector<std::string>{"351: Can't code occupation: OCCU"}, host.messages);
  EXPECT_EQ(7, name_word(fx.subject(s), 5));
}

// Case does not matter, and other letters are passed over once one of M, F or U is found. "Female"
// therefore counts as male, because its m comes after the F. A single X or an empty value means
// unknown without a message, while "XX" and "Q" are reported.
TEST(SexCoder, LastOfMFUWins) {
  struct Case {
    const char* value;
    bool female;
    bool unknown;
    bool message;
  } const cases[] = {
      {"F", true, false, false},       {"f", true, false, false},  {"MF", true, false, false},
      {"Female", false, false, false}, {"M", false, false, false}, {"male", false, false, false},
      {"Unknown", false, true, false}, {"X", false, true, false},  {" x ", false, true, false},
      {"", false, true, false},        {"  ", false, true, false}, {"XX", false, true, true},
      {"\x80\xFF", false, true, true}, {"Q", false, true, true},
  };
  for (const Case& c : cases) {
    uint8_t s[subject::kSize] = {};
    // Unknown sets the top two bits and must keep the others: 0x15 with 0xC0 gives 0xD5.
    s[subject::kBirthStatus] = 0x15;  // refn bits below birth_status
    FakeHost host;
    host.feed(c.value);
    code_sex(host, s);
    EXPECT_EQ(c.female, (s[subject::kFlags] & subject::kFemaleBit) != 0) << c.value;
    EXPECT_EQ(c.unknown ? 0xD5 : 0x15, s[subject::kBirthStatus]) << c.value;
    if (c.message) {
      EXPECT_EQ(std::vector<std::string>{"301: Unrecognized sex code (unknown assumed)"},
                host.messages)
          << c.value;
    } else {
      EXPECT_TRUE(host.messages.empty()) << c.value;
    }
  }
}

// An M neither clears the female bit nor takes back an unknown sex, so a caller that codes a sex
// anew has to clear the old bits itself.
TEST(SexCoder, BitsAreOnlySet) {
  uint8_t s[subject::kSize] = {};
  s[subject::kFlags] = subject::kFemaleBit | 0x06;
  s[subject::kBirthStatus] = 0xC0;
  FakeHost host;
  host.feed("M");
  code_sex(host, s);
  EXPECT_EQ(subject::kFemaleBit | 0x06, s[subject::kFlags]);
  EXPECT_EQ(0xC0, s[subject::kBirthStatus]);
}

// Only the TEST_P cases run twice; the plain tests build their own StoreFixture, without expanded
// memory, or need no store.
INSTANTIATE_TEST_SUITE_P(HeapAndEms, NameCoder, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Ems" : "Heap";
                         });

}  // namespace
