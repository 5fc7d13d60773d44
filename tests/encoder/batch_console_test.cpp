// Batches that span records: the console texts printed between the lines
// (phase texts, counters) wait with them, and come out in their places, also
// when a disk fills in the middle of the batch, at a fatal stop, at the
// interrupt key and at a key wait that ends the run.
#include <gtest/gtest.h>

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

namespace {

using encoder_test::BatchOutput;
using encoder_test::FileSizeLimit;
using encoder_test::read_file;

std::string counter(unsigned n) {
  char text[16];
  std::snprintf(text, sizeof text, "\b\b\b\b\b%5u", n);
  return text;
}

std::string disk_message(const char* old_ext, const char* new_ext) {
  return std::string("\n`") + old_ext + "' Disk is full. Insert `" + new_ext +
         "' disk and press any key.\n";
}

// Record r as a phase loop writes it: its counter, then r % 4 lines of
// varying length (so some records write none).
void record(encoder::GedcomWriter& w, unsigned r) {
  w.print(counter(r));
  for (unsigned k = 0; k < r % 4; ++k) {
    const std::string v = "rec " + std::to_string(r) + std::string((r + 5 * k) % 37, 'v');
    w.write_line(1 + k % 2, nullptr, "NOTE", v.c_str());
  }
}

// A whole run: header, `records` records with `unused` records that write
// nothing but their counters in the middle, trailer, close, "Done".
void run_records(encoder::GedcomWriter& w, unsigned records, unsigned unused) {
  w.print("Writing header to OUT.GED\n");
  w.write_line(0, nullptr, "HEAD", nullptr);
  w.print("Writing Subjects ------------     ");
  for (unsigned r = 0; r < records; ++r) {
    record(w, r);
    if (r == records / 2) {
      for (unsigned u = 0; u < unused; ++u) w.print(counter(r + u));
    }
  }
  w.print(" Subjects\nWriting Trailer\n");
  w.write_line(0, nullptr, "TRLR", nullptr);
  w.close();
  w.print("Done\n");
}

struct SpanCase {
  rlim_t volume_bytes;
  unsigned records;
  unsigned unused;
};

// Disks that fill many times inside one batch of many records; a long run
// of records without lines (more counters than the queue holds); batches
// that go out at 64 KB with volumes ending inside them.
constexpr SpanCase kSpanCases[] = {
    {120, 300, 0},
    {700, 900, 3000},
    {50000, 7000, 0},
};

TEST(BatchConsole, TextsBetweenLinesComeOutWhereSingleLinesPutThem) {
  platform::set_interrupt_requested(false);
  for (const SpanCase& c : kSpanCases) {
    BatchOutput single(false), batched(true);
    {
      FileSizeLimit limit(c.volume_bytes);
      run_records(single.writer, c.records, c.unused);
      run_records(batched.writer, c.records, c.unused);
    }
    const std::string where = "volumes of " + std::to_string(c.volume_bytes);
    encoder_test::expect_batched_like_single(single, batched, where);
  }
}

// Neither the lines nor the counters between them go out before the batch.
TEST(BatchConsole, CountersWaitWithTheLinesOfTheirRecords) {
  platform::set_interrupt_requested(false);
  BatchOutput o(true);
  o.writer.print("Writing Subjects ------------     ");
  for (unsigned r = 1; r <= 3; ++r) {
    o.writer.print(counter(r));
    o.writer.write_line(0, nullptr, "INDI", nullptr);
  }
  o.writer.print(counter(4));
  EXPECT_EQ(read_file(o.dir.at("OUT.GED")), "");
  EXPECT_EQ(o.console.text(), "Writing Subjects ------------     " + counter(1));
  o.writer.flush();
  EXPECT_EQ(read_file(o.dir.at("OUT.GED")), "0 INDI \r\n0 INDI \r\n0 INDI \r\n");
  EXPECT_EQ(o.console.text(), "Writing Subjects ------------     " + counter(1) + counter(2) +
                                  counter(3) + counter(4));
}

// The stops caught as the driver catches them, with the writer whose lines
// they send out, the writer's console on standard output. Every record is a
// counter and one line of 102 bytes; a volume holds three lines, and the
// console text stays below the size limit.
class BatchConsoleStops : public ::testing::Test {
 protected:
  void SetUp() override { platform::set_interrupt_requested(false); }
  void TearDown() override { platform::set_interrupt_requested(false); }
  static std::string line(unsigned r) {
    std::string v = "rec " + std::to_string(r);
    v.resize(93, 'y');
    return "1 NOTE " + v + "\r\n";
  }
  void records(unsigned from, unsigned to) {
    for (unsigned r = from; r < to; ++r) {
      out_->writer.print(counter(r));
      const std::string l = line(r);
      out_->writer.write_line(1, nullptr, "NOTE", l.substr(7, l.size() - 9).c_str());
    }
  }
  static std::string lines(unsigned from, unsigned to) {
    std::string all;
    for (unsigned r = from; r < to; ++r) all += line(r);
    return all;
  }
  static std::string counters(unsigned from, unsigned to) {
    std::string all;
    for (unsigned r = from; r < to; ++r) all += counter(r);
    return all;
  }
  std::string run_stopping(const std::function<void()>& body, int* code) {
    FileSizeLimit limit(kVolumeBytes);
    return encoder_test::stop_output(body, code, &out_->writer);
  }

  static constexpr rlim_t kVolumeBytes = 400;
  std::unique_ptr<BatchOutput> out_ = std::make_unique<BatchOutput>(true, stdout);
};

// Two disks fill inside the batch the fatal stop sends out: each disk
// message follows the counter of the record whose line did not fit, and the
// stop's text comes last.
TEST_F(BatchConsoleStops, FatalStopPrintsEveryTextInItsPlace) {
  int code = 0;
  const std::string printed = run_stopping(
      [&] {
        records(0, 7);
        encoder::fatal_stop("Can't get subject pointer");
      },
      &code);
  EXPECT_EQ(code, 4);
  const std::string blanks(34, ' ');
  EXPECT_EQ(printed, counters(0, 4) + disk_message(".GED", ".G00") + blanks + counters(4, 7) +
                         disk_message(".G00", ".G01") + blanks +
                         "\nFatal -- Can't get subject pointer\n\n");
  EXPECT_EQ(out_->volumes(), (std::vector<std::string>{lines(0, 3), lines(3, 6), lines(6, 7)}));
  EXPECT_EQ(out_->keys, 2);
}

// The interrupt path's flush meets a full disk: the texts before the line
// that did not fit are printed, those after it are given up with it.
TEST_F(BatchConsoleStops, InterruptKeepsTheTextsBeforeTheLineThatDidNotFit) {
  int code = 0;
  const std::string printed = run_stopping(
      [&] {
        records(0, 6);
        platform::set_interrupt_requested(true);
        out_->writer.print(counter(6));
        encoder::check_interrupt();
      },
      &code);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(printed, counters(0, 4));
  EXPECT_EQ(out_->volumes(), std::vector<std::string>{lines(0, 3)});
  EXPECT_EQ(out_->keys, 0);
}

// No key can come at the disk message: the run ends there, and neither the
// lines nor the counters after the line that did not fit come out.
TEST_F(BatchConsoleStops, KeyWaitThatStopsGivesUpTheTextsAfterItsLine) {
  out_->on_key = [] { return -1; };
  int code = 0;
  const std::string printed = run_stopping(
      [&] {
        records(0, 6);
        out_->writer.flush();
      },
      &code);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(printed, counters(0, 4) + disk_message(".GED", ".G00"));
  EXPECT_EQ(out_->keys, 1);
  out_->writer.close();
  EXPECT_EQ(out_->volumes(), std::vector<std::string>{lines(0, 3)});
}

}  // namespace
