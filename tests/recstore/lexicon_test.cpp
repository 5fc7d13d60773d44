// The token dictionary: the ORVALE3 path rule, lookups, damaged files and the
// default word list.
#include "recstore/lexicon.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "recstore/coding.h"
#include "store_util.h"

namespace recstore {
namespace {

using store_test::ScratchDir;
using Bytes = std::vector<uint8_t>;

// Sets ORVALE3 for one scope and puts the old value back.
class ScopedOrvale3 {
 public:
  // A null value unsets the variable for the scope, so unset can be tested apart from the empty
  // string. The old value is copied into old_ before any change, because setenv and unsetenv may
  // invalidate the pointer that getenv returned.
  explicit ScopedOrvale3(const char* value) {
    const char* old = getenv("ORVALE3");
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr) {
      setenv("ORVALE3", value, 1);
    } else {
      unsetenv("ORVALE3");
    }
  }
  // Only had_ tells a variable that was unset from one that was set to the empty string; old_ is
  // empty in both cases.
  ~ScopedOrvale3() {
    if (had_) {
      setenv("ORVALE3", old_.c_str(), 1);
    } else {
      unsetenv("ORVALE3");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

// The position is the token number. "p." stands at 2 and 4 to show which of two equal words a
// lookup gives, and "vol." and "Vol." differ by case alone.
const std::vector<std::string> kWords = {"~", "vol.", "p.", "Vol.", "p.", "register"};

TEST(DictionaryPath, Orvale3Rule) {
  struct Case {
    const char* value;
    const char* path;
  };
  // The longest accepted value: 51 characters, a backslash and the 11 of LEXICON.OVL make a path
  // of 63.
  const std::string fifty_one(51, 'a');
  const std::string fifty_one_upper = std::string(51, 'A') + "\\LEXICON.OVL";
  // The value is raised to upper case, and a backslash goes between it and the name unless it is
  // empty or already ends in a colon, backslash or slash.
  const Case cases[] = {
      {nullptr, "LEXICON.OVL"},
      {"", "LEXICON.OVL"},
      {"C:", "C:LEXICON.OVL"},
      {"c:\\data\\", "C:\\DATA\\LEXICON.OVL"},
      {"C:\\DATA", "C:\\DATA\\LEXICON.OVL"},
      {"/home/me/lex/", "/HOME/ME/LEX/LEXICON.OVL"},
      {fifty_one.c_str(), fifty_one_upper.c_str()},
  };
  for (const Case& c : cases) {
    // Text already in the string must be replaced, not added to, also when the variable is unset
    // or empty.
    std::string path = "junk";
    EXPECT_EQ(TokenDictionary::dictionary_path(c.value, &path), StoreError::kOk) << c.path;
    EXPECT_EQ(path, c.path);
  }
  std::string path;
  // One character more would make a path of 64, and the call reports an error instead of cutting
  // it short.
  EXPECT_EQ(TokenDictionary::dictionary_path(std::string(52, 'a').c_str(), &path),
            StoreError::kBadLexicon);
}

TEST(Lexicon, BuiltFileHasTheFormat) {
  Bytes file = build_lexicon({"ab", "c"});
  // The size at byte 4 leaves out the 16-byte header: two 2-byte offsets plus 5 string bytes give
  // 9. Byte 6 holds the token count. Offsets count from the start of the file, so the strings
  // begin at 16 + 4 = 20, and "ab" with its NUL puts "c" at 23.
  const Bytes expected = {0xFE, 0xFF, 0, 0,  9, 0,  2, 0,   0,   0, 0,   0, 0,
                          0,    0,    0, 20, 0, 23, 0, 'a', 'b', 0, 'c', 0};
  EXPECT_EQ(file, expected);
  // No words still give a bare header, which keeps this result apart from the empty vector that
  // means refusal.
  EXPECT_EQ(build_lexicon({}).size(), 16u);
}

TEST(Lexicon, BuilderRefusesWhatTheFormatCannotHold) {
  // The explicit length keeps the NUL inside the word; in a file of NUL-terminated strings such a
  // word would end early.
  EXPECT_TRUE(build_lexicon({"a", std::string("b\0c", 3)}).empty());
  // The size field and the offsets are 16-bit: 12 bytes a word.
  std::vector<std::string> many(6000, std::string(9, 'w'));
  // 6000 words need 72000 bytes, beyond the 65535 that a 16-bit field can hold; the 5000 below
  // need 60000.
  EXPECT_TRUE(build_lexicon(many).empty());
  std::vector<std::string> fits(5000, std::string(9, 'w'));
  EXPECT_FALSE(build_lexicon(fits).empty());
}

class LexiconFileTest : public ::testing::Test {
 protected:
  // The file is written under a lower-case name and read under an upper-case one, so every load
  // also depends on the name being matched without regard to case.
  StoreError load(const Bytes& bytes) {
    store_test::write_bytes(dir.at("lexicon.ovl"), bytes);
    return dict.load_from(dir.at("LEXICON.OVL"));
  }
  ScratchDir dir;
  TokenDictionary dict;
};

TEST_F(LexiconFileTest, LookupsGiveTheFirstEqualTokenAndNeverTokenZero) {
  ASSERT_EQ(load(build_lexicon(kWords)), StoreError::kOk);
  EXPECT_EQ(dict.size(), 6);
  EXPECT_STREQ(dict.token_text(0), "~");
  EXPECT_STREQ(dict.token_text(5), "register");
  EXPECT_EQ(dict.token_text(6), nullptr);  // token_text(N)
  EXPECT_EQ(dict.find_token("~"), 0);      // token 0 can never be found
  EXPECT_EQ(dict.find_token("p."), 2);     // the first of two
  EXPECT_EQ(dict.find_token("Vol."), 3);   // case matters
  EXPECT_EQ(dict.find_token("VOL."), 0);
  EXPECT_EQ(dict.find_token("vol"), 0);
  EXPECT_EQ(dict.find_token(""), 0);
}

TEST_F(LexiconFileTest, TokensMayShareStringsAndExtraBytesAreIgnored) {
  // Three tokens; the third is the tail "ish" of "parish".
  Bytes custom = {0xFE, 0xFF, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The strings start after the header and three 2-byte offsets, at 22. That puts "x" at 22,
  // "parish" at 24 and its tail "ish" at 27.
  const size_t block = 16 + 6;
  custom.resize(block);
  const char strings[] = "x\0parish";  // x at block, parish at block + 2
  put_le16(custom.data() + 16, block);
  put_le16(custom.data() + 18, block + 2);
  put_le16(custom.data() + 20, block + 5);
  // sizeof counts the literal's closing NUL, which the last string needs as its end; 9 bytes are
  // added.
  custom.insert(custom.end(), strings, strings + sizeof strings);
  // Taken before the extra byte is appended, so the size is 31 - 16 = 15 and leaves that byte out.
  put_le16(custom.data() + 4, static_cast<uint16_t>(custom.size() - 16));
  custom.push_back(0x55);  // after the size: not read
  ASSERT_EQ(load(custom), StoreError::kOk);
  EXPECT_STREQ(dict.token_text(2), "ish");
  EXPECT_EQ(dict.find_token("ish"), 2);
  EXPECT_EQ(dict.find_token("parish"), 1);
}

TEST_F(LexiconFileTest, DamagedFilesAreRefusedWithoutReadingOutOfBounds) {
  const Bytes good = build_lexicon(kWords);  // strings at 28 to 54
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
  };
  // The good file has size field 39: 12 bytes of offsets and 27 of strings. So 11 is one less than
  // the table needs, 40 tokens would need 80 bytes, and an offset of 16 + 39 = 55 is one past the
  // last string byte.
  const Case cases[] = {
      {"empty file", [](Bytes& b) { b.clear(); }},
      {"short header", [](Bytes& b) { b.resize(10); }},
      {"bad magic", [](Bytes& b) { b[0] = 0xFF; }},
      {"old magic byte order", [](Bytes& b) { std::swap(b[0], b[1]); }},
      {"size below the offset table", [](Bytes& b) { put_le16(b.data() + 4, 11); }},
      {"offset table cut short", [](Bytes& b) { b.resize(20); }},
      {"strings cut short", [](Bytes& b) { b.resize(b.size() - 3); }},
      {"size beyond the file",
       [](Bytes& b) { put_le16(b.data() + 4, get_le16(b.data() + 4) + 1); }},
      {"more tokens than the table holds", [](Bytes& b) { put_le16(b.data() + 6, 40); }},
      {"offset into the table", [](Bytes& b) { put_le16(b.data() + 16 + 2 * 3, 20); }},
      {"offset into the header", [](Bytes& b) { put_le16(b.data() + 16, 0); }},
      {"offset past the block", [](Bytes& b) { put_le16(b.data() + 16 + 2 * 5, 0xFFF0); }},
      {"offset at the block's end",
       [](Bytes& b) { put_le16(b.data() + 16 + 2 * 5, 16 + get_le16(b.data() + 4)); }},
      {"last string without NUL", [](Bytes& b) { b.back() = 'X'; }},
      {"no NUL anywhere",
       [](Bytes& b) {
         for (size_t i = 28; i < b.size(); ++i) b[i] = 'Q';
       }},
  };
  for (const Case& c : cases) {
    // A good dictionary first: a refused file must not leave it behind.
    ASSERT_EQ(load(good), StoreError::kOk);
    // Each damage works on a fresh copy, so that a refusal has one cause.
    Bytes bad = good;
    c.damage(bad);
    EXPECT_EQ(load(bad), StoreError::kBadLexicon) << c.name;
    EXPECT_EQ(dict.size(), 0) << c.name;
    EXPECT_EQ(dict.token_text(0), nullptr) << c.name;
    EXPECT_EQ(dict.find_token("vol."), 0) << c.name;
  }
  EXPECT_EQ(dict.load_from(dir.at("MISSING.OVL")), StoreError::kBadLexicon);
}

TEST_F(LexiconFileTest, EveryFailedReadGivesBadLexicon) {
  store_test::write_bytes(dir.at("lexicon.ovl"), build_lexicon(kWords));
  // open, header, table, strings: fail each call in turn.
  for (unsigned nth = 1; nth <= 4; ++nth) {
    platform::inject_file_fault(nth);
    EXPECT_EQ(dict.load_from(dir.at("LEXICON.OVL")), StoreError::kBadLexicon) << nth;
    // Zero turns the fault off again before the next step.
    platform::inject_file_fault(0);
    EXPECT_EQ(dict.size(), 0);
  }
  // The same object loads normally after four failures, so a failed load leaves it usable.
  EXPECT_EQ(dict.load_from(dir.at("LEXICON.OVL")), StoreError::kOk);
}

TEST_F(LexiconFileTest, LoadDictionaryFollowsOrvale3) {
  store_test::write_bytes(dir.at("lexicon.ovl"), build_lexicon(kWords));
  {
    // Raised to upper case, then found whatever the case on disk.
    const std::string with_slash = dir.at("");
    // The trailing separator is cut off, so the path rule has to put one in; the next block keeps
    // it.
    ScopedOrvale3 env(with_slash.substr(0, with_slash.size() - 1).c_str());
    ASSERT_EQ(dict.load_dictionary(), StoreError::kOk);
    EXPECT_EQ(dict.find_token("register"), 5);
  }
  {
    ScopedOrvale3 env(dir.at("").c_str());
    EXPECT_EQ(dict.load_dictionary(), StoreError::kOk);
  }
  {
    // The dictionary is still loaded from the block above, so size 0 shows that a failed load
    // empties it.
    ScopedOrvale3 env(dir.at("nowhere").c_str());
    EXPECT_EQ(dict.load_dictionary(), StoreError::kBadLexicon);
    EXPECT_EQ(dict.size(), 0);
  }
  {
    ScopedOrvale3 env(std::string(52, 'a').c_str());
    EXPECT_EQ(dict.load_dictionary(), StoreError::kBadLexicon);
  }
}

TEST(DefaultWordList, FitsTheFootnoteTokensAndEveryWordCanBeFound) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/data/words.txt");
  ASSERT_TRUE(in.good());
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) words.push_back(line);
  // Keeps the checks below from passing on an empty or nearly empty list.
  ASSERT_GT(words.size(), 100u);
  // Footnote words 14001-16380 name tokens 0-2379.
  EXPECT_LE(words.size(), 2380u);
  ScratchDir dir;
  store_test::write_bytes(dir.at("lexicon.ovl"), build_lexicon(words));
  TokenDictionary dict;
  ASSERT_EQ(dict.load_from(dir.at("LEXICON.OVL")), StoreError::kOk);
  // Starts at 1 because a lookup of token 0 gives the same 0 as a word that is not there.
  for (size_t k = 1; k < words.size(); ++k) {
    const std::string& w = words[k];
    // A footnote word ends at a blank or comma and holds at most 16 characters.
    EXPECT_TRUE(!w.empty() && w.size() <= 16 && w.find_first_of(" ,\r\t") == std::string::npos)
        << "line " << k + 1;
    // A lookup gives the first equal token, so a repeated word would return its earlier number
    // instead of k.
    EXPECT_EQ(static_cast<size_t>(dict.find_token(w.c_str())), k) << w << " is listed twice";
  }
}

}  // namespace
}  // namespace recstore
