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
#include "tests/support/ci_skip.h"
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

// A real small disk: a 64 KB tmpfs that fills again and again. Each key
// "changes the disk" by moving the full volume off it.
TEST(RealDiskFull, VolumesReadBackInOrderGiveExactlyTheLines) {
  encoder_test::TmpfsMount disk(64);
  if (!disk.mounted()) {
    return test_support::skip_or_fail_under_ci(encoder_test::kCannotMount);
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

}  // namespace
