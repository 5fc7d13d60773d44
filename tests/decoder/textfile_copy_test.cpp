// The text-file pass keeps a text's file open through its CONT lines. These
// tests cross the input's next disk in the middle of a text (the key wait is
// where the user may change the medium or press the interrupt key) and check
// that every line goes where a fresh open by name would send it.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "decoder/messages.h"
#include "decoder/numbering.h"
#include "decoder/passes.h"
#include "platform/console.h"
#include "recstore/textfile_names.h"
#include "source_run_util.h"
#include "tests/support/run_stops.h"

namespace decoder_test {
namespace {

// The note of I1 begins on the first disk (line 3) and goes on on the next.
// The reader looks one character ahead, so the wait for the next disk comes
// while line 4 is being read: after its file was opened, before its write.
const char kFirstDisk[] = "0 HEAD\n0 @I1@ INDI\n1 NOTE one\n2 CONT two\n";
const char kNextDisk[] = "2 CONT three\n2 CONT four\n0 TRLR\n";

// Keys for passes 1 to 3 (the next disk, then the first again for each new
// pass) and the first disk of the text-file pass.
constexpr int kKeysBeforeTheTextsNextDisk = 6;

unsigned open_descriptors() {
  unsigned n = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++n;
    closedir(dir);
  }
  return n;
}

class TextAcrossDisks : public SourceRun {
 protected:
  void SetUp() override {
    d().output_name = f.dir() + "/SMITH.EDB";
    note_ = f.dir() + "/SMR00001.TXT";
    f.write("T.G00", kNextDisk);
  }
  // Runs everything up to the text-file pass; `at_next_disk` runs while the
  // text-file pass waits for the next disk, in the middle of the note.
  void run_with(const std::function<void()>& at_next_disk) {
    for (int k = 0; k < kKeysBeforeTheTextsNextDisk; ++k) f.add_key();
    f.add_key(at_next_disk);
    run(kFirstDisk);
    decoder::number_records(d());
    ASSERT_EQ(recstore::text_file_name(d().output_name, 1, "TXT"), note_);
  }
  std::string note_;
};

// The note's file cannot be made (a directory has its name) for lines 3 and
// 4; it can once the wait is over, and lines 5 and 6 are written.
TEST_F(TextAcrossDisks, AFileThatCouldNotBeOpenedIsTriedAgainAtTheNextLine) {
  ASSERT_EQ(mkdir(note_.c_str(), 0755), 0);
  run_with([this] { ASSERT_EQ(rmdir(note_.c_str()), 0); });
  const std::string before = out();
  d().pass = 4;
  decoder::text_file_pass(d());
  EXPECT_EQ(f.keys_pressed(), kKeysBeforeTheTextsNextDisk + 1);
  EXPECT_EQ(out().substr(before.size()), "3: Msg: 204: Can't create/append " + note_ + " \n" +
                                             "4: Msg: 204: Can't create/append " + note_ + " \n");
  EXPECT_EQ(file("SMR00001.TXT"), "three\r\nfour\r\n");
}

// Another medium at the same place while the program waits: line 4 goes to
// the file opened for it, the lines after the wait to the file of that name
// now there.
TEST_F(TextAcrossDisks, TheFileIsOpenedAgainAfterTheWaitForADisk) {
  run_with([this] { ASSERT_EQ(std::rename(note_.c_str(), (f.dir() + "/OLD.TXT").c_str()), 0); });
  d().pass = 4;
  decoder::text_file_pass(d());
  EXPECT_EQ(f.keys_pressed(), kKeysBeforeTheTextsNextDisk + 1);
  EXPECT_EQ(file("OLD.TXT"), "one\r\ntwo\r\n");
  EXPECT_EQ(file("SMR00001.TXT"), "three\r\nfour\r\n");
}

// The interrupt key during the wait: the lines read whole before it are in
// the file, and the file is closed on the way out.
TEST_F(TextAcrossDisks, AnInterruptInTheMiddleOfATextKeepsItsLinesSoFar) {
  run_with([] { platform::set_interrupt_requested(true); });
  const unsigned descriptors = open_descriptors();
  d().pass = 4;
  EXPECT_EQ(test_support::how_it_stops([&] { decoder::text_file_pass(d()); }), "interrupted 2");
  platform::set_interrupt_requested(false);
  EXPECT_EQ(file("SMR00001.TXT"), "one\r\n");
  EXPECT_EQ(open_descriptors(), descriptors);
}

// Only a tag of four letters or more that begins with CONT continues a text:
// a CON line ends it like any other line.
TEST_F(SourceRun, AShortTagIsNoContinuation) {
  d().output_name = f.dir() + "/SMITH.EDB";
  run("0 HEAD\n0 @I1@ INDI\n1 NOTE a\n2 CONTX b\n2 CON c\n2 CONT d\n0 TRLR\n");
  write_texts();
  EXPECT_EQ(file("SMR00001.TXT"), "a\r\nb\r\n");
}

}  // namespace
}  // namespace decoder_test
