// Lines written in batches: the volumes and the console are those of
// writing every line on its own, also when a disk fills in the middle of a
// batch, at a fatal stop and at the interrupt key.
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch_console_util.h"
#include "encoder/stop.h"
#include "encoder/writer.h"
#include "encoder_util.h"
#include "platform/console.h"
#include "platform/files.h"
#include "tests/support/ci_skip.h"

namespace {

using encoder::GedcomWriter;
using encoder_test::BatchOutput;
using encoder_test::FileSizeLimit;
using encoder_test::MemoryConsole;
using encoder_test::read_file;

std::string value(unsigned i) { return "line " + std::to_string(i) + std::string(i % 23, 'x'); }

// The driver's way: the pending lines go out before every console text.
void say(BatchOutput& o, const std::string& text) {
  o.writer.flush();
  std::fputs(text.c_str(), o.console.file());
}

// `lines` lines with a counter before every `per_record` of them, as the
// phase loops print one; then the close and "Done".
void run_phase(BatchOutput& o, unsigned lines, unsigned per_record) {
  for (unsigned i = 0; i < lines; ++i) {
    if (i % per_record == 0) say(o, "\b\b\b\b\b" + std::to_string(i));
    o.writer.write_line(i % 4, nullptr, "NOTE", value(i).c_str());
  }
  o.writer.close();
  std::fputs("Done\n", o.console.file());
}

struct FillCase {
  rlim_t volume_bytes;
  unsigned lines;
  unsigned per_record;
};

// Volumes that fill once per batch, several times inside one batch, and a
// batch that goes out only when it reaches 64 KB (and at the close).
constexpr FillCase kFillCases[] = {
    {256, 120, 5},
    {40, 30, 10},
    {100, 200, 200},
    {20000, 6000, 6000},
};

TEST(Batches, FullDisksGiveTheVolumesAndConsoleOfSingleLines) {
  platform::set_interrupt_requested(false);
  for (const FillCase& c : kFillCases) {
    BatchOutput single(false), batched(true);
    {
      FileSizeLimit limit(c.volume_bytes);
      run_phase(single, c.lines, c.per_record);
      run_phase(batched, c.lines, c.per_record);
    }
    const std::string where = "volumes of " + std::to_string(c.volume_bytes);
    encoder_test::expect_batched_like_single(single, batched, where);
    EXPECT_EQ(batched.writer.volume_counter(), single.volumes().size() - 1) << where;
  }
}

// A real small disk: each volume is moved off the 64 KB tmpfs at the key.
std::vector<std::string> fill_real_disk(bool batched, std::string* console) {
  encoder_test::TmpfsMount disk(64);
  if (!disk.mounted()) return {};
  MemoryConsole memory;
  GedcomWriter writer;
  std::vector<std::string> moved;
  std::string full = disk.path() + "/OUT.GED";
  auto move_off = [&] {
    moved.push_back(read_file(full));
    EXPECT_EQ(std::remove(full.c_str()), 0);
    full = writer.output_name();
  };
  encoder::WriterConsole keys;
  keys.out = memory.file();
  keys.read_key = [&] {
    move_off();
    return 'k';
  };
  writer.set_console(keys);
  writer.set_batching(batched);
  EXPECT_TRUE(writer.open(full));
  for (unsigned i = 0; i < 9000; ++i) {
    if (i % 13 == 0) {
      writer.flush();
      std::fprintf(memory.file(), "\b\b\b\b\b%5u", i);
    }
    writer.write_line(i % 4, nullptr, "NOTE", (value(i) + "\x82").c_str());
  }
  writer.close();
  move_off();
  *console = memory.text();
  return moved;
}

TEST(Batches, RealDiskFullGivesTheVolumesOfSingleLines) {
  platform::set_interrupt_requested(false);
  std::string single_console, batched_console;
  const std::vector<std::string> single = fill_real_disk(false, &single_console);
  if (single.empty()) return test_support::skip_or_fail_under_ci(encoder_test::kCannotMount);
  const std::vector<std::string> batched = fill_real_disk(true, &batched_console);
  ASSERT_GE(single.size(), 4u);
  EXPECT_TRUE(batched == single);
  EXPECT_EQ(batched_console, single_console);
}

// A batch waits for the flush, or goes out when it reaches 64 KB.
TEST(Batches, LinesWaitUntilTheBatchIsFull) {
  platform::set_interrupt_requested(false);
  BatchOutput o(true);
  o.writer.write_line(0, nullptr, "HEAD", nullptr);
  EXPECT_EQ(read_file(o.dir.at("OUT.GED")), "");
  std::string all = "0 HEAD \r\n";
  while (read_file(o.dir.at("OUT.GED")).empty()) {
    ASSERT_LT(all.size(), 70000u) << "no batch went out";
    o.writer.write_line(1, nullptr, "NOTE", "0123456789012345678901234567890123456789");
    all += "1 NOTE 0123456789012345678901234567890123456789\r\n";
  }
  EXPECT_EQ(read_file(o.dir.at("OUT.GED")), all);
  EXPECT_GE(all.size(), 64u * 1024u);
  o.writer.write_line(0, nullptr, "TRLR", nullptr);
  o.writer.close();
  EXPECT_EQ(read_file(o.dir.at("OUT.GED")), all + "0 TRLR \r\n");
}

// The stops of a batched run, caught as the driver catches them, with the
// writer whose lines they send out. The writer's console is standard output,
// where the stops print too. Lines are long, so that a volume holds three of
// them while the caught console text stays below the file size limit as
// well.
class BatchStops : public ::testing::Test {
 protected:
  void SetUp() override { platform::set_interrupt_requested(false); }
  void TearDown() override { platform::set_interrupt_requested(false); }
  static std::string long_value(unsigned i) {
    std::string v = "line " + std::to_string(i);
    v.resize(93, 'y');
    return v;
  }
  void lines(unsigned from, unsigned to) {
    for (unsigned i = from; i < to; ++i) {
      out_->writer.write_line(1, nullptr, "NOTE", long_value(i).c_str());
    }
  }
  static std::string expected(unsigned from, unsigned to) {
    std::string all;
    for (unsigned i = from; i < to; ++i) all += "1 NOTE " + long_value(i) + "\r\n";
    return all;
  }
  // Runs `body` and its stop; returns what standard output got.
  std::string stopping(const std::function<void()>& body, int* code) {
    return encoder_test::stop_output(body, code, &out_->writer);
  }
  // The same under the file size limit.
  std::string run_stopping(const std::function<void()>& body, int* code) {
    FileSizeLimit limit(kVolumeBytes);
    return stopping(body, code);
  }

  // Three lines of 102 bytes fit, four do not.
  static constexpr rlim_t kVolumeBytes = 400;
  std::unique_ptr<BatchOutput> out_ = std::make_unique<BatchOutput>(true, stdout);
};

std::string disk_message(const char* old_ext, const char* new_ext) {
  return std::string("\n`") + old_ext + "' Disk is full. Insert `" + new_ext +
         "' disk and press any key.\n";
}

TEST_F(BatchStops, FatalStopWritesThePendingLinesBeforeItsText) {
  int code = 0;
  const std::string printed = stopping(
      [&] {
        lines(0, 3);
        encoder::fatal_stop("No memory for external file");
      },
      &code);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(printed, "\nFatal -- No memory for external file\n\n");
  EXPECT_EQ(read_file(out_->dir.at("OUT.GED")), expected(0, 3));
}

// The disk fills in the fatal stop's flush: the volume change comes first,
// as it would have at the line itself, then the stop's text.
TEST_F(BatchStops, FatalStopFlushThatFillsTheDiskChangesVolumesFirst) {
  int code = 0;
  const std::string printed = run_stopping(
      [&] {
        lines(0, 5);
        encoder::fatal_stop("Can't get subject pointer");
      },
      &code);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(printed, disk_message(".GED", ".G00") + std::string(34, ' ') +
                         "\nFatal -- Can't get subject pointer\n\n");
  EXPECT_EQ(out_->volumes(), (std::vector<std::string>{expected(0, 3), expected(3, 5)}));
  EXPECT_EQ(out_->keys, 1);
}

TEST_F(BatchStops, InterruptWritesTheLinesBeforeItsLine) {
  lines(0, 3);
  platform::set_interrupt_requested(true);
  int code = 0;
  const std::string printed = stopping([&] { lines(3, 4); }, &code);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(read_file(out_->dir.at("OUT.GED")), expected(0, 3));
}

// The disk fills while the interrupt path writes the batch: the volume is
// cut back to its last whole line, and no disk is asked for.
TEST_F(BatchStops, InterruptFlushThatFillsTheDiskEndsAtTheLastWholeLine) {
  int code = 0;
  const std::string printed = run_stopping(
      [&] {
        lines(0, 5);
        platform::set_interrupt_requested(true);
        lines(5, 6);
      },
      &code);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(out_->volumes(), std::vector<std::string>{expected(0, 3)});
  EXPECT_EQ(out_->keys, 0);
}

// No key can come at the disk message of a flush: the interrupt path, whose
// own flush then finds the writer busy and does nothing. The lines after the
// one that did not fit are given up, as if the run had ended at it; a fatal
// stop whose flush this happens in prints no text of its own.
TEST_F(BatchStops, KeyWaitThatStopsInsideAFlushDoesNotFlushAgain) {
  for (const bool fatal : {false, true}) {
    out_ = std::make_unique<BatchOutput>(true, stdout);
    out_->on_key = [] { return -1; };
    int code = 0;
    const std::string printed = run_stopping(
        [&] {
          lines(0, 5);
          if (fatal) encoder::fatal_stop("No memory for family array");
          out_->writer.flush();
        },
        &code);
    EXPECT_EQ(code, 2) << fatal;
    EXPECT_EQ(printed, disk_message(".GED", ".G00")) << fatal;
    EXPECT_EQ(out_->keys, 1) << fatal;
    out_->writer.close();
    EXPECT_EQ(out_->volumes(), std::vector<std::string>{expected(0, 3)}) << fatal;
  }
}

}  // namespace
