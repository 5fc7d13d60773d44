// File, Reader and Writer: modes, text mode both ways, disk full, truncate,
// fault injection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "temp_dir_util.h"

namespace {

using platform::File;
using platform::IoStatus;
using platform::OpenMode;
using platform::Reader;
using platform::Writer;
using platform_test::read_file;
using platform_test::TempDir;

// Everything a reader delivers until -1.
std::string drain(Reader& r) {
  std::string out;
  // get() returns -1 both at the end and on an error, so callers that care must ask failed()
  // afterwards. The loop stops at any negative value, which means a 0xFF byte has to arrive as
  // 255.
  for (int c = r.get(); c >= 0; c = r.get()) out.push_back(static_cast<char>(c));
  return out;
}

// Reads the whole file in the given mode and checks on the way that it ended without an error.
// Uses EXPECT because ASSERT cannot be used in a function that returns a value.
std::string read_all(const TempDir& dir, const std::string& name, bool text) {
  Reader r(text);
  EXPECT_TRUE(r.open(dir.at(name)));
  std::string out = drain(r);
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(r.get(), -1);  // the end stays the end
  return out;
}

TEST(ReaderTest, TextModeTranslatesCrLfAndStopsAtCtrlZ) {
  TempDir dir;
  struct Case {
    std::string bytes;
    std::string text;  // text mode
  } const cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb\n", "a\rb\n"},    // a lone CR stays, a lone LF too
      {"a\r\r\nb", "a\r\nb"},  // CR CR LF: the first CR is lone
      {"end\r", "end\r"},      // CR as the last byte
      {"x\x1Ay\r\n", "x"},     // Ctrl-Z ends the text
      {"\x1A", ""},
      {"x\r\x1A\n", "x\r"},  // Ctrl-Z right after a CR
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  // Each pass rewrites the same file and reads it in both modes. The strings are compared with
  // their lengths, so the case with an embedded NUL counts in full.
  for (const Case& c : cases) {
    dir.write_file("t.txt", c.bytes);
    EXPECT_EQ(read_all(dir, "t.txt", true), c.text);
    EXPECT_EQ(read_all(dir, "t.txt", false), c.bytes);  // binary mode: byte for byte
  }
}

TEST(ReaderTest, CrLfAcrossTheBufferBorder) {
  TempDir dir;
  // This has to match the reader's buffer size, or the CR and LF no longer fall on either side of
  // a border. The CR is at offset 65535 and the LF at 65536.
  const size_t kBuffer = 64 * 1024;
  std::string bytes(kBuffer - 1, 'x');
  bytes += "\r\ny";  // CR is the buffer's last byte, LF the next buffer's first
  // The closing CR is the last byte of the file: the reader looks for an LF after it, finds the
  // end, and must still deliver the CR.
  bytes += std::string(kBuffer, 'z') + "\r";
  dir.write_file("big.txt", bytes);
  std::string expect(kBuffer - 1, 'x');
  expect += "\ny" + std::string(kBuffer, 'z') + "\r";
  EXPECT_EQ(read_all(dir, "big.txt", true), expect);
  EXPECT_EQ(read_all(dir, "big.txt", false), bytes);
}

TEST(ReaderTest, RewindMissingFileAndReadErrors) {
  TempDir dir;
  // The literal is split because a hex escape takes every hex digit that follows: "\x1Ac" would be
  // read as one escape, not as Ctrl-Z and the letter c.
  dir.write_file("f.txt",
                 "ab\x1A"
                 "c");
  Reader r(true);
  // The name differs from the file on disk in case only; open() finds it all the same.
  ASSERT_TRUE(r.open(dir.at("F.TXT")));
  EXPECT_EQ(drain(r), "ab");
  // Reading stopped at Ctrl-Z, so rewind() must also clear that end state, not just move the file
  // position.
  ASSERT_TRUE(r.rewind());
  EXPECT_EQ(drain(r), "ab");

  Reader missing;
  EXPECT_FALSE(missing.open(dir.at("NONE.TXT")));
  EXPECT_FALSE(missing.is_open());

  Reader on_dir;  // opening a directory works; reading it is an error
  ASSERT_TRUE(on_dir.open_host(dir.path()));
  EXPECT_EQ(on_dir.get(), -1);
  // The -1 above looks like the end of the file; only failed() tells the two apart.
  EXPECT_TRUE(on_dir.failed());
}

TEST(WriterTest, TextModeWritesCrLf) {
  TempDir dir;
  {
    Writer w(true);
    ASSERT_TRUE(w.open(dir.at("OUT.TXT"), OpenMode::Write));
    // Each LF gets a CR in front, whatever precedes it, so the "\r\n" in the input becomes
    // "\r\r\n".
    w.write("one\ntwo\r\n");
    w.put('\n');
    EXPECT_EQ(w.close(), IoStatus::Ok);
  }
  EXPECT_EQ(read_file(dir.at("OUT.TXT")), "one\r\ntwo\r\r\n\r\n");
  {
    // Binary append: the old content stays and the LF is written alone.
    Writer w(false);
    ASSERT_TRUE(w.open(dir.at("OUT.TXT"), OpenMode::Append));
    w.write("a\nb");
  }  // the destructor flushes
  EXPECT_EQ(read_file(dir.at("OUT.TXT")), "one\r\ntwo\r\r\n\r\na\nb");
}

TEST(WriterTest, WritesIntoAFileOpenedElsewhere) {
  TempDir dir;
  File file;
  ASSERT_TRUE(file.open_host(dir.at("OUT.TXT"), OpenMode::Write));
  // Text mode belongs to the writer, not to the file, so a file opened elsewhere gets CR LF as
  // well.
  Writer w(true);
  w.open_file(std::move(file));
  EXPECT_FALSE(file.is_open()) << "the writer took the file over";
  w.write("a\nb");
  EXPECT_EQ(w.close(), IoStatus::Ok);
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(read_file(dir.at("OUT.TXT")), "a\r\nb");
}

TEST(FileTest, ListsADirectory) {
  TempDir dir;
  dir.write_file("a.TXT", "");
  dir.make_dir("Sub");
  // The old entry must vanish: list_directory replaces the content of the vector, and empties it
  // even when it fails.
  std::vector<std::string> names = {"left over"};
  ASSERT_TRUE(platform::list_directory(dir.path() + "/", &names));
  // The host returns entries in no fixed order. Sorted by byte value, "Sub" comes before "a.TXT";
  // "." and ".." are not listed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Sub", "a.TXT"}));
  EXPECT_FALSE(platform::list_directory(dir.at("missing"), &names));
  EXPECT_TRUE(names.empty());
}

TEST(WriterTest, LargeOutputKeepsEveryByte) {
  TempDir dir;
  std::string bytes;
  // The values run through all 256 bytes, CR, LF and Ctrl-Z among them, and a default writer must
  // leave them alone.
  for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<char>(i * 7));
  Writer w;
  ASSERT_TRUE(w.open(dir.at("BIG.BIN"), OpenMode::Write));
  // The short first write leaves the buffer partly filled, so the large second one does not start
  // at a buffer border.
  w.write(bytes.data(), 10);
  w.write(bytes.data() + 10, bytes.size() - 10);
  EXPECT_EQ(w.close(), IoStatus::Ok);
  EXPECT_EQ(read_file(dir.at("BIG.BIN")), bytes);
}

TEST(WriterTest, DiskFullIsStickyAndReported) {
  Writer w;
  // On Linux, opening /dev/full succeeds and writing to it fails with "no space left". The writer
  // buffers, so the failure shows at flush() and then stays for later calls, close() included.
  ASSERT_TRUE(w.open("/dev/full", OpenMode::Write));
  w.write("line\n");
  EXPECT_EQ(w.flush(), IoStatus::DiskFull);
  w.write("more");
  EXPECT_EQ(w.flush(), IoStatus::DiskFull);
  EXPECT_EQ(w.close(), IoStatus::DiskFull);
}

TEST(FileTest, DiskFullAndErrors) {
  File f;
  ASSERT_TRUE(f.open_host("/dev/full", OpenMode::Write));
  // File reports the full disk from write() itself, where Writer waits for the flush.
  EXPECT_EQ(f.write("x", 1), IoStatus::DiskFull);
  f.close();
  EXPECT_EQ(f.write("x", 1), IoStatus::Error);  // closed

  TempDir dir;
  // Cleared first, so that ENOENT can only come from the open below. ReadWrite does not create a
  // missing file.
  errno = 0;
  EXPECT_FALSE(f.open(dir.at("MISSING"), OpenMode::ReadWrite));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(f.open(dir.at("MISSING"), OpenMode::Read));
  EXPECT_FALSE(f.is_open());
}

TEST(FileTest, SeekTellTruncateSizeAndRead) {
  TempDir dir;
  File f;
  ASSERT_TRUE(f.open(dir.at("VOL.GED"), OpenMode::Write));
  ASSERT_EQ(f.write("0 HEAD\r\n", 8), IoStatus::Ok);
  uint64_t mark = 0;
  ASSERT_TRUE(f.tell(&mark));
  EXPECT_EQ(mark, 8u);
  ASSERT_EQ(f.write("1 PARTIAL", 9), IoStatus::Ok);
  // What the encoder does with a line that did not fit: back and cut.
  ASSERT_TRUE(f.seek(mark));
  // Cuts the 9 bytes of the partial line: the size goes from 17 back to 8.
  ASSERT_TRUE(f.truncate(mark));
  uint64_t size = 0;
  ASSERT_TRUE(f.size(&size));
  EXPECT_EQ(size, 8u);
  f.close();
  EXPECT_EQ(read_file(dir.at("VOL.GED")), "0 HEAD\r\n");

  // ReadWrite keeps the content, so one byte written at offset 2 turns "HEAD" into "XEAD" and
  // leaves the length at 8.
  ASSERT_TRUE(f.open(dir.at("VOL.GED"), OpenMode::ReadWrite));
  ASSERT_TRUE(f.seek(2));
  ASSERT_EQ(f.write("X", 1), IoStatus::Ok);
  ASSERT_TRUE(f.seek(0));
  char buf[16];
  size_t got = 0;
  // 16 bytes are asked for and 8 arrive: a short read is still Ok, and Eof comes only when there
  // is nothing left to deliver.
  ASSERT_EQ(f.read(buf, sizeof buf, &got), IoStatus::Ok);
  EXPECT_EQ(std::string(buf, got), "0 XEAD\r\n");
  EXPECT_EQ(f.read(buf, sizeof buf, &got), IoStatus::Eof);
  EXPECT_EQ(got, 0u);

  File moved(std::move(f));
  // Looks at the moved-from object on purpose: it must have given up the open file.
  EXPECT_FALSE(f.is_open());
  EXPECT_TRUE(moved.is_open());
  ASSERT_TRUE(moved.size(&size));
  EXPECT_EQ(size, 8u);
}

TEST(FileTest, InjectedFaultsHitTheNthCall) {
  TempDir dir;
  File f;
  platform::inject_file_fault(3);
  ASSERT_TRUE(f.open(dir.at("F.BIN"), OpenMode::Write));  // call 1
  EXPECT_EQ(f.write("a", 1), IoStatus::Ok);               // call 2
  EXPECT_EQ(f.write("b", 1), IoStatus::Error);            // call 3 fails
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(f.write("c", 1), IoStatus::Ok);
  f.close();
  // The failed write left no byte behind, and the one after it continued directly after "a".
  EXPECT_EQ(read_file(dir.at("F.BIN")), "ac");

  // Persistent from the 2nd call on: the open is call 1, then seek, truncate and even the open of
  // another object fail until the fault is disarmed.
  platform::inject_file_fault(2, true);
  ASSERT_TRUE(f.open(dir.at("F.BIN"), OpenMode::ReadWrite));
  EXPECT_FALSE(f.seek(0));
  EXPECT_FALSE(f.truncate(0));
  Reader r;
  EXPECT_FALSE(r.open(dir.at("F.BIN")));
  platform::inject_file_fault(0);
  EXPECT_TRUE(f.truncate(0));
  ASSERT_TRUE(r.open(dir.at("F.BIN")));

  // A failing read is an error of the reader, not its end.
  dir.write_file("G.BIN", "data");
  ASSERT_TRUE(r.open(dir.at("G.BIN")));
  // Armed after the open, so the first call counted is the read made by get(). This relies on
  // open() not reading ahead.
  platform::inject_file_fault(1);
  EXPECT_EQ(r.get(), -1);
  EXPECT_TRUE(r.failed());
}

TEST(FileTest, FiredTellsWhetherTheArmedCallCame) {
  TempDir dir;
  File f;
  // The open is call 1 and does not set the flag; the first write is call 2 and does. The flag
  // outlives later successful calls and is cleared by arming or disarming.
  platform::inject_file_fault(2);
  ASSERT_TRUE(f.open(dir.at("F.BIN"), OpenMode::Write));
  EXPECT_FALSE(platform::file_fault_fired());
  EXPECT_EQ(f.write("a", 1), IoStatus::Error);
  EXPECT_TRUE(platform::file_fault_fired());
  EXPECT_EQ(f.write("b", 1), IoStatus::Ok);
  EXPECT_TRUE(platform::file_fault_fired()) << "until armed again";
  platform::inject_file_fault(0);
  EXPECT_FALSE(platform::file_fault_fired());
}

}  // namespace
