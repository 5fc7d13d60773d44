// The text-file pass: which lines reach which file, the form of the files,
// a file of an earlier run, the character sets, and a file that cannot be
// written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "decoder/numbering.h"
#include "decoder/passes.h"
#include "decoder/records.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/textfile_names.h"
#include "source_run_util.h"

namespace decoder_test {
namespace {

// The file of Subject n's texts, by the number numbering gave it.
std::string file_name_of(SourceRunner& r, uint16_t n, const char* extension) {
  uint16_t number = recstore::get_le16(r.subject(n) + recstore::subject::kNumber);
  std::string path = recstore::text_file_name(r.d().output_name, number, extension);
  return path.substr(path.rfind('/') + 1);
}

class TextFiles : public SourceRun {
 protected:
  void SetUp() override { d().output_name = f.dir() + "/SMITH.EDB"; }
  std::string name_of(uint16_t n, const char* extension) {
    return file_name_of(*this, n, extension);
  }
  std::string text(uint16_t n, const char* extension) { return file(name_of(n, extension)); }
};

TEST_F(TextFiles, NotesAndSourceTextsGoToTheirFiles) {
  run("0 HEAD\n"
      "0 @I1@ INDI\n1 NOTE First line\n2 CONT second @@ line\n2 CONT\n"
      "1 SOUR From a letter\n2 CONT dated 1850\n"
      "1 NOTE Caf\xE2"
      "e\n"  // ANSEL: e acute
      "0 @T1@ TITL Deeds\n1 TEXT Copied\n2 CONT again\n"
      "0 @I2@ INDI\n1 NOTES Loose\n2 CONTINUED on\n1 NOTE\n"
      "0 TRLR\n");
  write_texts();
  EXPECT_EQ(out(), "");
  EXPECT_EQ(name_of(1, "TXT").substr(0, 3), "SMR");
  EXPECT_EQ(text(1, "TXT"), "First line\r\nsecond @ line\r\n\r\n\r\nCaf\x82\r\n");
  EXPECT_EQ(text(1, "SRC"), "From a letter\r\ndated 1850\r\n");
  EXPECT_EQ(text(2, "SRC"), "Copied\r\nagain\r\n");
  EXPECT_EQ(text(2, "TXT"), "");
  EXPECT_EQ(text(3, "TXT"), "Loose\r\non\r\n\r\n\r\n");
  EXPECT_EQ(text(3, "SRC"), "");
}

TEST_F(TextFiles, AFileOfAnEarlierRunStartsEmpty) {
  // What an earlier run left is no text of this one; this run's second text
  // of the person follows its first.
  f.write("SMR00001.TXT", "an earlier note\r\n");
  f.write("SMR00001.SRC", "an earlier source\r\n");
  run("0 HEAD\n0 @I1@ INDI\n1 NOTE one\n2 CONT two\n1 NOTE three\n0 TRLR\n");
  write_texts();
  ASSERT_EQ(name_of(1, "TXT"), "SMR00001.TXT");
  EXPECT_EQ(text(1, "TXT"), "one\r\ntwo\r\n\r\nthree\r\n");
  EXPECT_EQ(text(1, "SRC"), "an earlier source\r\n") << "the pass writes only its own files";
}

TEST_F(TextFiles, OnlyContinuationsOfTheTextAreCopied) {
  // A CONT after another line is not the note's; a line the reader skips
  // (two levels down) is passed over, and the CONT after it goes on.
  run("0 HEAD\n0 @I1@ INDI\n1 NOTE a\n3 CONT lost\n2 CONT b\n1 SEX M\n2 CONT c\n0 TRLR\n");
  write_texts();
  EXPECT_EQ(text(1, "TXT"), "a\r\nb\r\n");
  const std::string skipped = "4: Msg: 202: Level increase > 1 (ignored). Tag: CONT \n";
  EXPECT_EQ(out(), skipped + skipped + skipped +
                       "7: Msg: 340: CONT ignored \n"
                       "        c\n" +
                       skipped);
}

TEST_F(TextFiles, TheDeclaredCharacterSetConvertsTheTexts) {
  struct Case {
    const char* set;
    const char* byte;
    const char* written;
  };
  // Macintosh 0x8E is e acute, code page 437 0x82; IBM PC 0x8E is A
  // umlaut, kept as a plain A; ANSEL 0x8E is an invisible joiner, which the
  // database cannot hold; ANSEL 0xB2 is o slash, kept as a plain o.
  const Case cases[] = {{"MACINTOSH", "\x8E", "\x82"},
                        {"IBMPC", "\x8E", "A"},
                        {"ANSEL", "\x8E", "?"},
                        {"ANSEL", "\xB2", "o"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    SourceRunner r;
    r.d().output_name = r.f.dir() + "/SMITH.EDB";
    r.run(std::string("0 HEAD\n1 CHAR ") + c.set + "\n0 @I1@ INDI\n1 NOTE caf" + c.byte +
          "\n0 TRLR\n");
    r.write_texts();
    EXPECT_EQ(r.file(file_name_of(r, 1, "TXT")), std::string("caf") + c.written + "\r\n");
  }
}

TEST_F(TextFiles, AFileThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  run("0 HEAD\n0 @I1@ INDI\n1 NOTE one\n2 CONT two\n0 @I2@ INDI\n1 NOTE three\n0 TRLR\n");
  decoder::number_records(d());
  const std::string blocked = name_of(1, "TXT");
  ASSERT_EQ(mkdir((f.dir() + "/" + blocked).c_str(), 0755), 0);
  decoder::text_file_pass(d());
  const std::string path = recstore::text_file_name(
      d().output_name, recstore::get_le16(subject(1) + recstore::subject::kNumber), "TXT");
  EXPECT_EQ(out(), "3: Msg: 204: Can't create/append " + path + " \n" +
                       "4: Msg: 204: Can't create/append " + path + " \n");
  EXPECT_EQ(text(2, "TXT"), "three\r\n");
}

}  // namespace
}  // namespace decoder_test
