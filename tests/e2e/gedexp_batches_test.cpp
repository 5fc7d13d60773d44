// gedexp writes its lines in batches; on a disk that fills again and again
// each disk message must still come where writing every line on its own
// puts it: right after the counter of the record whose line did not fit
// (after the header's or the trailer's phase text for those lines).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "process_e2e_util.h"
#include "recstore/volumes.h"
#include "tests/support/test_disk.h"

namespace e2e {
namespace {

using test_support::DiskKind;
using test_support::kCannotMount;
constexpr unsigned kDiskKb = 4;

// Each test runs on the platform's small disk and on a real tmpfs.
class GedexpBatches : public ::testing::TestWithParam<DiskKind> {};

// Couples with a child, events, places and a note each.
std::string families(unsigned count) {
  std::string g = "0 HEAD\r\n1 CHAR ANSEL\r\n";
  for (unsigned i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    for (unsigned k = 0; k < 3; ++k) {
      g += "0 @I" + std::to_string(3 * i + k) + "@ INDI\r\n1 NAME Karl" + n + " /Family" + n +
           "/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 3 MAR " + std::to_string(1800 + i) +
           "\r\n2 PLAC Town" + n + ", County\r\n1 " + (k == 2 ? "FAMC" : "FAMS") + " @F" + n +
           "@\r\n";
    }
    g += "1 NOTE Child of family " + n + ".\r\n2 CONT Second line of the note.\r\n";
    g += "0 @F" + n + "@ FAM\r\n1 HUSB @I" + std::to_string(3 * i) + "@\r\n1 WIFE @I" +
         std::to_string(3 * i + 1) + "@\r\n1 CHIL @I" + std::to_string(3 * i + 2) + "@\r\n";
  }
  return g + "0 TRLR\r\n";
}

std::string counter(unsigned n) {
  char text[16];
  std::snprintf(text, sizeof text, "\b\b\b\b\b%5u", n);
  return text;
}

// What the console must show just before the disk message when the line
// at `at` of the whole output did not fit: the counter of its record, or
// the phase text before the header or the trailer.
std::string console_before(const std::string& whole, size_t at) {
  size_t start = at;
  if (whole.compare(at, 2, "0 ") != 0) start = whole.rfind("\r\n0 ", at) + 2;
  const std::string line = whole.substr(start, whole.find("\r\n", start) - start);
  unsigned number = 0;
  char letter = 0;
  char tag[8] = {};
  if (std::sscanf(line.c_str(), "0 @%c%u@ %7s", &letter, &number, tag) == 3) {
    if (letter == 'R' || letter == 'F') return counter(number);
    if (std::string(tag) == "SOUR") return counter(number - 1);  // footnote f is @S<f+1>@
  }
  if (line.compare(0, 6, "0 TRLR") == 0) return "Writing Trailer\n";
  return ".GED\n";  // "Writing header to <name>.GED"
}

TEST_P(GedexpBatches, DiskMessagesComeAfterTheCounterOfTheLineThatDidNotFit) {
  Scratch s;
  for (const char* d : {"one", "whole", "A", "held"}) s.dir(d);
  write_file(s.at("one/FAMILY.GED"), families(40));
  ASSERT_EQ(run(gedimp_path(), {"one/FAMILY"}, s.path()).exit_code, 0);
  ASSERT_EQ(run(gedexp_path(), {"one/FAMILY", "whole/FAMILY"}, s.path()).exit_code, 0);
  const std::string whole = read_file(s.at("whole/FAMILY.GED"));

  test_support::TestDisk disk(GetParam(), s.at("A"), kDiskKb);
  if (!disk.ready()) GTEST_SKIP() << kCannotMount;
  Program gedexp(gedexp_path(), {"one/FAMILY", "A/FAMILY"}, s.path(), disk.env());
  std::vector<std::string> volumes;
  while (gedexp.wait_for("press any key.\n", false)) {
    const std::string full = recstore::volume_extension(volumes.size());
    move_file(s.at("A/FAMILY" + full), s.at("held/FAMILY" + full));
    volumes.push_back(full);
    gedexp.send("k");
  }
  const Result r = gedexp.finish();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string last = recstore::volume_extension(volumes.size());
  move_file(s.at("A/FAMILY" + last), s.at("held/FAMILY" + last));
  volumes.push_back(last);
  ASSERT_GE(volumes.size(), 6u);

  size_t at = 0;
  size_t message = 0;
  std::string joined;
  for (size_t v = 0; v + 1 < volumes.size(); ++v) {
    joined += read_file(s.at("held/FAMILY" + volumes[v]));
    const std::string text = "\n`" + volumes[v] + "' Disk is full. Insert `" + volumes[v + 1] +
                             "' disk and press any key.\n";
    message = r.out.find(text, at);
    ASSERT_NE(message, std::string::npos) << volumes[v];
    const std::string before = console_before(whole, joined.size());
    EXPECT_EQ(r.out.compare(message - before.size(), before.size(), before), 0)
        << volumes[v] << ": " << r.out.substr(message > 40 ? message - 40 : 0, 40);
    at = message + text.size();
  }
  joined += read_file(s.at("held/FAMILY" + last));
  EXPECT_TRUE(joined == whole);
}

// Runs gedexp in `cwd` on `disk`, which lies at cwd/A, moving each full
// volume to `held` at its disk message; returns the run and puts the
// extensions of the volumes in order into *volumes.
Result run_on_small_disk(const Scratch& s, const test_support::TestDisk& disk,
                         const std::vector<std::string>& args, const std::string& cwd,
                         const std::string& held, std::vector<std::string>* volumes) {
  Program gedexp(gedexp_path(), args, s.at(cwd), disk.env());
  while (gedexp.wait_for("press any key.\n", false)) {
    const std::string full = recstore::volume_extension(volumes->size());
    move_file(s.at(cwd + "/A/FAMILY" + full), s.at(held + "/FAMILY" + full));
    volumes->push_back(full);
    gedexp.send("k");
  }
  const Result r = gedexp.finish();
  const std::string last = recstore::volume_extension(volumes->size());
  move_file(s.at(cwd + "/A/FAMILY" + last), s.at(held + "/FAMILY" + last));
  volumes->push_back(last);
  return r;
}

// Batches of many records, going out at 64 KB, with disks that fill inside
// them: the whole console is that of a run on a large disk with each disk
// message and the 34 blanks after it put in, and nothing else changed.
TEST_P(GedexpBatches, ConsoleIsThatOfALargeDiskWithOnlyTheDiskMessagesAdded) {
  Scratch s;
  for (const char* d : {"one", "big", "big/A", "small", "small/A", "held"}) s.dir(d);
  write_file(s.at("one/FAMILY.GED"), families(300));
  ASSERT_EQ(run(gedimp_path(), {"one/FAMILY"}, s.path()).exit_code, 0);
  const std::vector<std::string> args = {"../one/FAMILY", "A/FAMILY"};
  const Result large = run(gedexp_path(), args, s.at("big"));
  ASSERT_EQ(large.exit_code, 0) << large.out;
  const std::string whole = read_file(s.at("big/A/FAMILY.GED"));
  ASSERT_GT(whole.size(), 2u * 64u * 1024u);

  test_support::TestDisk disk(GetParam(), s.at("small/A"), 4 * kDiskKb);
  if (!disk.ready()) GTEST_SKIP() << kCannotMount;
  std::vector<std::string> volumes;
  const Result r = run_on_small_disk(s, disk, args, "small", "held", &volumes);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  ASSERT_GE(volumes.size(), 8u);

  std::string console = r.out;
  std::string joined;
  size_t at = 0;
  for (size_t v = 0; v + 1 < volumes.size(); ++v) {
    joined += read_file(s.at("held/FAMILY" + volumes[v]));
    const std::string added = "\n`" + volumes[v] + "' Disk is full. Insert `" + volumes[v + 1] +
                              "' disk and press any key.\n" + std::string(34, ' ');
    at = console.find(added, at);
    ASSERT_NE(at, std::string::npos) << volumes[v];
    console.erase(at, added.size());
  }
  joined += read_file(s.at("held/FAMILY" + volumes.back()));
  EXPECT_EQ(console, large.out);
  EXPECT_EQ(r.err, large.err);
  EXPECT_TRUE(joined == whole);
}

INSTANTIATE_TEST_SUITE_P(Disks, GedexpBatches, test_support::both_disks(),
                         test_support::disk_test_name);

}  // namespace
}  // namespace e2e
