// Output volumes: a full disk cuts the partial line off, asks for the next
// disk and writes the whole line to .G00, .G01 ... (.G100 after .G99).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "encoder/writer.h"
#include "encoder_util.h"
#include "platform/console.h"
#include "platform/files.h"
#include "tests/support/run_stops.h"

namespace {

using encoder::GedcomWriter;
using encoder_test::exists;
using encoder_test::read_file;

const std::string kBlanks34(34, ' ');

std::string full_message(const char* old_ext, const char* new_ext) {
  return std::string("\n`") + old_ext + "' Disk is full. Insert `" + new_ext +
         "' disk and press any key.\n";
}

// A writer whose console goes to a scratch file and whose keys come from
// `on_key` (by default: a key, nothing else done).
class VolumeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_interrupt_requested(false);
    console_ = std::tmpfile();
    ASSERT_NE(console_, nullptr);
    encoder::WriterConsole console;
    console.out = console_;
    console.read_key = [this] {
      ++keys_;
      return on_key ? on_key() : 'k';
    };
    writer_.set_console(console);
    ASSERT_TRUE(writer_.open(dir_.at("OUT.GED")));
  }
  void TearDown() override {
    platform::inject_file_fault(0);
    std::fclose(console_);
  }
  std::string console_text() {
    std::fflush(console_);
    std::string text;
    std::rewind(console_);
    for (int c; (c = std::fgetc(console_)) != EOF;) text += static_cast<char>(c);
    return text;
  }
  std::string volume(const std::string& ext) { return read_file(dir_.at("OUT" + ext)); }
  void line(const char* value) { writer_.write_line(1, nullptr, "NOTE", value); }

  encoder_test::TempDir dir_;
  GedcomWriter writer_;
  std::FILE* console_ = nullptr;
  int keys_ = 0;
  std::function<int()> on_key;
};

TEST_F(VolumeFixture, FailedWriteMovesTheWholeLineToTheNextVolume) {
  line("one");
  line("two");
  platform::inject_file_fault(1);  // the next write fails
  line("three");
  line("four");
  EXPECT_EQ(volume(".GED"), "1 NOTE one\r\n1 NOTE two\r\n");
  EXPECT_EQ(volume(".G00"), "1 NOTE three\r\n1 NOTE four\r\n");
  EXPECT_EQ(writer_.output_name(), dir_.at("OUT.G00"));
  EXPECT_EQ(keys_, 1);

  platform::inject_file_fault(1);
  line("five");
  EXPECT_EQ(volume(".G00"), "1 NOTE three\r\n1 NOTE four\r\n");
  EXPECT_EQ(volume(".G01"), "1 NOTE five\r\n");
  EXPECT_EQ(console_text(),
            full_message(".GED", ".G00") + kBlanks34 + full_message(".G00", ".G01") + kBlanks34);
  EXPECT_EQ(keys_, 2);
}

TEST_F(VolumeFixture, NewVolumeRetriedOncePerKeyUntilItCanBeWritten) {
  // A directory in the way: the new volume cannot be created until the
  // third key, when the "user" has changed the disk.
  std::string blocker = dir_.at("OUT.G00");
  ASSERT_EQ(::mkdir(blocker.c_str(), 0777), 0);
  on_key = [&] {
    if (keys_ == 3) ::rmdir(blocker.c_str());
    return 'k';
  };
  line("one");
  platform::inject_file_fault(1);
  line("two");
  std::string retry =
      "Can't open or write to " + dir_.at("OUT.G00") + ". Replace disk and press any key.\n";
  EXPECT_EQ(console_text(), full_message(".GED", ".G00") + retry + retry + kBlanks34);
  EXPECT_EQ(keys_, 3);
  EXPECT_EQ(volume(".GED"), "1 NOTE one\r\n");
  EXPECT_EQ(volume(".G00"), "1 NOTE two\r\n");
}

TEST_F(VolumeFixture, NamesGetThreeDigitsAfterG99) {
  for (int i = 0; i <= 100; ++i) {
    platform::inject_file_fault(1);
    line(std::to_string(i).c_str());
  }
  EXPECT_EQ(volume(".G99"), "1 NOTE 99\r\n");
  EXPECT_EQ(volume(".G100"), "1 NOTE 100\r\n");
  EXPECT_EQ(writer_.output_name(), dir_.at("OUT.G100"));
  EXPECT_EQ(writer_.volume_counter(), 101u);
  std::string text = console_text();
  EXPECT_NE(text.find(full_message(".G99", ".G100")), std::string::npos);
}

TEST_F(VolumeFixture, NoKeyTakesTheInterruptPath) {
  on_key = [] { return -1; };
  line("one");
  platform::inject_file_fault(1);
  EXPECT_EQ(test_support::how_it_stops([&] { line("two"); }), "interrupted 2");
  EXPECT_EQ(volume(".GED"), "1 NOTE one\r\n");
  EXPECT_FALSE(exists(dir_.at("OUT.G00")));
  EXPECT_EQ(console_text(), full_message(".GED", ".G00"));
}

// A next volume that opens but cannot be written, then no key: a file of
// its name that was there stays as it was with nothing left beside it; a
// new one stays as the write left it.
TEST_F(VolumeFixture, AFailedNextVolumeLeavesAnEarlierFileOfItsName) {
  const std::string g00 = dir_.at("OUT.G00");
  // The disk message's key lets the next open succeed and fails its write;
  // the retry's key does not come.
  on_key = [this] {
    if (keys_ == 1) platform::inject_file_fault(2);
    return keys_ == 1 ? 'k' : -1;
  };
  for (const bool existed : {true, false}) {
    std::remove(g00.c_str());
    if (existed) encoder_test::write_file(g00, "old");
    keys_ = 0;
    GedcomWriter writer;  // a fresh one names its next volume .G00 again
    encoder::WriterConsole console;
    console.out = console_;
    console.read_key = [this] {
      ++keys_;
      return on_key();
    };
    writer.set_console(console);
    ASSERT_TRUE(writer.open(dir_.at("OUT.GED")));
    writer.write_line(1, nullptr, "NOTE", "one");
    platform::inject_file_fault(1);
    EXPECT_EQ(test_support::how_it_stops([&] { writer.write_line(1, nullptr, "NOTE", "two"); }),
              "interrupted 2");
    EXPECT_EQ(keys_, 2);
    EXPECT_TRUE(exists(g00)) << existed;
    EXPECT_EQ(read_file(g00), existed ? "old" : "") << existed;
    EXPECT_FALSE(exists(g00 + ".PARTIAL")) << existed;
  }
}

// Every volume may grow to `limit` bytes (RLIMIT_FSIZE): a line that crosses
// the limit is written in part, which is the partial line to cut off again.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    struct rlimit lower = saved_;
    lower.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  struct rlimit saved_;
  sighandler_t old_handler_;
};

TEST_F(VolumeFixture, PartialLineIsCutOffTheFullVolume) {
  {
    FileSizeLimit limit(40);  // room for three 12-byte lines and 4 bytes
    for (const char* v : {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"}) line(v);
  }
  EXPECT_EQ(volume(".GED"), "1 NOTE aaaa\r\n1 NOTE bbbb\r\n1 NOTE cccc\r\n");
  EXPECT_EQ(volume(".G00"), "1 NOTE dddd\r\n1 NOTE eeee\r\n1 NOTE ffff\r\n");
  EXPECT_EQ(volume(".G01"), "1 NOTE gggg\r\n");
  EXPECT_EQ(keys_, 2);
}

// A small disk of 64 KB that fills again and again: the platform's small
// disk, and a real tmpfs where one can be mounted. Each key "changes the
// disk" by moving the full volume off it.
class SmallDiskFull : public ::testing::TestWithParam<test_support::DiskKind> {};

TEST_P(SmallDiskFull, VolumesReadBackInOrderGiveExactlyTheLines) {
  encoder_test::ScratchDisk disk(GetParam(), 64);
  if (!disk.ready()) {
    std::printf("%s\n", encoder_test::kCannotMount);
    GTEST_SKIP() << encoder_test::kCannotMount;
  }
  platform::set_interrupt_requested(false);
  encoder_test::TempDir shelf;
  std::vector<std::string> moved;
  auto move_off = [&](const std::string& name) {
    // Another file system: copied, then removed from the disk.
    std::string from = disk.path() + "/" + name;
    ASSERT_TRUE(exists(from)) << name;
    encoder_test::write_file(shelf.at(name), read_file(from));
    ASSERT_EQ(std::remove(from.c_str()), 0) << name;
    moved.push_back(name);
  };

  std::FILE* console = std::tmpfile();
  ASSERT_NE(console, nullptr);
  GedcomWriter writer;
  encoder::WriterConsole keys;
  keys.out = console;
  std::vector<std::string> names = {"OUT.GED"};
  keys.read_key = [&] {
    // The writer already names the next volume; the full one is the last.
    move_off(names.back());
    std::string next = writer.output_name();
    names.push_back(next.substr(next.rfind('/') + 1));
    return 'k';
  };
  writer.set_console(keys);
  writer.set_options(2, 0);
  ASSERT_TRUE(writer.open(disk.path() + "/OUT.GED"));

  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    std::string value = "line " + std::to_string(i) + std::string(i % 37, 'x') + "\x82";
    writer.write_line(static_cast<unsigned>(i % 4), nullptr, "NOTE", value.c_str());
    expected += std::string(2 * (i % 4), ' ') + std::to_string(i % 4) + " NOTE " + "line " +
                std::to_string(i) + std::string(i % 37, 'x') + "\xE2\x65\r\n";
  }
  writer.close();
  move_off(names.back());
  std::fclose(console);

  ASSERT_GE(moved.size(), 4u);  // about 190 KB over 64 KB disks
  EXPECT_EQ(moved[0], "OUT.GED");
  EXPECT_EQ(moved[1], "OUT.G00");
  EXPECT_EQ(moved[2], "OUT.G01");
  std::string joined;
  for (const std::string& name : moved) {
    std::string part = read_file(shelf.at(name));
    ASSERT_GE(part.size(), 2u) << name;
    EXPECT_EQ(part.substr(part.size() - 2), "\r\n") << name << " ends inside a line";
    EXPECT_LE(part.size(), 64u * 1024u) << name;
    joined += part;
  }
  EXPECT_TRUE(joined == expected) << "volumes differ from the lines written";
}

// A file the first volume replaces is kept as the backup name once that
// volume is complete: at the full disk (its line comes before the disk
// message) or at the close; continuation volumes keep nothing.
TEST_F(VolumeFixture, AReplacedFileIsKeptWhenTheFirstVolumeIsComplete) {
  const std::string kept = "Old " + dir_.at("OUT.GED") + " kept as " + dir_.at("out.bak");
  for (const bool full_disk : {false, true}) {
    writer_.close();
    std::remove(dir_.at("OUT.G00").c_str());
    encoder_test::write_file(dir_.at("OUT.GED"), "old");
    // An older backup in another case is replaced, not twinned.
    encoder_test::write_file(dir_.at("out.bak"), "older");
    std::fflush(console_);
    ASSERT_EQ(::ftruncate(fileno(console_), 0), 0);
    std::rewind(console_);
    ASSERT_TRUE(writer_.open(dir_.at("OUT.GED"), dir_.at("OUT.BAK")));
    line("one");
    EXPECT_EQ(volume(".GED"), "old") << "the target changes only when the volume is complete";
    if (full_disk) platform::inject_file_fault(1);
    line("two");
    writer_.close();
    EXPECT_EQ(read_file(dir_.at("out.bak")), "old") << full_disk;
    EXPECT_FALSE(exists(dir_.at("OUT.BAK"))) << full_disk;
    EXPECT_FALSE(exists(dir_.at("OUT.GED.PARTIAL"))) << full_disk;
    if (full_disk) {
      EXPECT_EQ(volume(".GED"), "1 NOTE one\r\n");
      EXPECT_EQ(volume(".G00"), "1 NOTE two\r\n");
      EXPECT_EQ(console_text(), "\n" + kept + full_message(".GED", ".G00") + kBlanks34);
    } else {
      EXPECT_EQ(volume(".GED"), "1 NOTE one\r\n1 NOTE two\r\n");
      EXPECT_EQ(console_text(), kept + "\n");
    }
  }
}

// A rename that fails when the volume is complete is a fatal stop naming
// both files; the complete volume stays under its temporary name.
TEST_F(VolumeFixture, AFailedRenameStopsAndKeepsTheCompleteVolume) {
  const std::string ged = dir_.at("OUT.GED"), bak = dir_.at("OUT.BAK");
  const std::string partial = ged + ".PARTIAL";
  struct Case {
    unsigned failing;  // the file call that fails at the close: 1 the backup's rename
    std::string text;
    const char* ged_after;  // null: no such file
    const char* bak_after;
  } const cases[] = {
      {1, "Can't rename " + ged + " to " + bak, "old", nullptr},
      {2, "Can't rename " + partial + " to " + ged, nullptr, "old"},
  };
  for (const Case& c : cases) {
    writer_.close();
    std::remove(bak.c_str());
    encoder_test::write_file(ged, "old");
    ASSERT_TRUE(writer_.open(ged, bak));
    line("one");
    platform::inject_file_fault(c.failing);
    int code = -1;
    const std::string out = encoder_test::stop_output([&] { writer_.close(); }, &code, &writer_);
    EXPECT_EQ(code, 4) << c.text;
    EXPECT_EQ(out, "\nFatal -- " + c.text + "\n\n");
    writer_.settle_after_stop(false);  // nothing is left to settle
    EXPECT_EQ(read_file(partial), "1 NOTE one\r\n") << c.text;
    EXPECT_EQ(exists(ged), c.ged_after != nullptr) << c.text;
    EXPECT_EQ(read_file(ged), c.ged_after != nullptr ? c.ged_after : "") << c.text;
    EXPECT_EQ(exists(bak), c.bak_after != nullptr) << c.text;
    EXPECT_EQ(read_file(bak), c.bak_after != nullptr ? c.bak_after : "") << c.text;
    std::remove(partial.c_str());
  }
}

// What a stop leaves of the volume that is open: a new file keeps the
// lines; a file that was there stays as it was, and after an interrupt the
// lines are kept beside it, which the console says.
TEST_F(VolumeFixture, AStopSettlesTheOpenVolume) {
  const std::string ged = dir_.at("OUT.GED"), partial = ged + ".PARTIAL";
  struct Case {
    bool existed;
    bool interrupted;
    const char* ged_after;
    bool partial_kept;
  } const cases[] = {
      {false, false, "1 NOTE one\r\n", false},
      {false, true, "1 NOTE one\r\n", false},
      {true, false, "old", false},
      {true, true, "old", true},
  };
  for (const Case& c : cases) {
    writer_.close();
    std::remove(ged.c_str());
    std::remove(partial.c_str());
    if (c.existed) encoder_test::write_file(ged, "old");
    std::fflush(console_);
    ASSERT_EQ(::ftruncate(fileno(console_), 0), 0);
    std::rewind(console_);
    ASSERT_TRUE(writer_.open(ged, dir_.at("OUT.BAK")));
    line("one");
    writer_.settle_after_stop(c.interrupted);
    const std::string what = std::string(c.existed ? "existed" : "new") +
                             (c.interrupted ? ", interrupted" : ", fatal stop");
    EXPECT_EQ(read_file(ged), c.ged_after) << what;
    EXPECT_EQ(exists(partial), c.partial_kept) << what;
    EXPECT_FALSE(exists(dir_.at("OUT.BAK"))) << what;
    EXPECT_EQ(read_file(partial), c.partial_kept ? "1 NOTE one\r\n" : "") << what;
    EXPECT_EQ(
        console_text(),
        c.partial_kept ? "Partial output kept in " + partial + "; " + ged + " is unchanged.\n" : "")
        << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Disks, SmallDiskFull, test_support::both_disks(),
                         test_support::disk_test_name);

}  // namespace
