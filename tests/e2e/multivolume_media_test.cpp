// A GEDCOM file over several volumes, in both directions, on a real small
// file system: gedexp writes a database onto a 4 KB tmpfs, and each time the
// disk is full the test moves the full volume away and presses a key, as a
// user would change diskettes; gedimp then reads .GED, .G00, ... back from a
// "drive" directory in which the test puts the volume each prompt asks for
// (again for every pass), and builds the same database as from the whole
// file.
#include <gtest/gtest.h>

#include <regex>

#include "process_e2e_util.h"
#include "recstore/volumes.h"
#include "tests/support/ci_skip.h"

namespace e2e {
namespace {

constexpr unsigned kDiskKb = 4;

// Families enough for about six volumes of 4 KB: each couple with a child,
// births with places, a marriage and a note with a continuation line.
std::string many_families(unsigned count) {
  std::string g = "0 HEAD\r\n1 CHAR ANSEL\r\n";
  for (unsigned i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    std::string year = std::to_string(1800 + i);
    for (unsigned k = 0; k < 3; ++k) {
      g += "0 @I" + std::to_string(3 * i + k) + "@ INDI\r\n";
      g += "1 NAME " + std::string(k == 1 ? "Anna" : "Karl") + n + " /Family" +
           (k == 1 ? std::to_string(i + 100) : n) + "/\r\n";
      g += std::string("1 SEX ") + (k == 1 ? "F" : "M") + "\r\n";
      g += "1 BIRT\r\n2 DATE " + std::to_string(1 + i % 28) + " MAR " + year + "\r\n";
      g += "2 PLAC Town" + n + ", County, State\r\n";
      g += "1 " + std::string(k == 2 ? "FAMC" : "FAMS") + " @F" + n + "@\r\n";
    }
    g += "1 NOTE Child of family " + n + ".\r\n2 CONT Second line of the note.\r\n";
    g += "0 @F" + n + "@ FAM\r\n1 HUSB @I" + std::to_string(3 * i) + "@\r\n1 WIFE @I" +
         std::to_string(3 * i + 1) + "@\r\n1 CHIL @I" + std::to_string(3 * i + 2) + "@\r\n";
    g += "1 MARR\r\n2 DATE 1 JUN " + year + "\r\n";
  }
  return g + "0 TRLR\r\n";
}

// The extension named between ` and ' after `label` in the last message.
std::string last_extension(const std::string& console, const std::string& label) {
  size_t at = console.rfind(label);
  if (at == std::string::npos) return "";
  size_t open = console.find('`', at + label.size());
  size_t close = console.find('\'', open);
  if (open == std::string::npos || close == std::string::npos) return "";
  return console.substr(open + 1, close - open - 1);
}

size_t first_line_length(const std::string& volume) { return volume.find('\n') + 1; }

TEST(MultiVolumeMedia, WrittenOntoFullDisksAndReadBackVolumeByVolume) {
  Scratch s;
  for (const char* d : {"one", "whole", "A", "held", "B", "two"}) s.dir(d);
  write_file(s.at("one/FAMILY.GED"), many_families(24));
  ASSERT_EQ(run(gedimp_path(), {"one/FAMILY"}, s.path()).exit_code, 0);
  // The reference: the same database written as one volume and read back.
  ASSERT_EQ(run(gedexp_path(), {"one/FAMILY", "whole/FAMILY"}, s.path()).exit_code, 0);
  ASSERT_EQ(run(gedimp_path(), {"whole/FAMILY"}, s.path()).exit_code, 0);
  const std::string whole = read_file(s.at("whole/FAMILY.GED"));

  SmallDisk disk(s.at("A"), kDiskKb);
  if (!disk.mounted()) return test_support::skip_or_fail_under_ci(test_support::kCannotMount);

  // gedexp onto the small disk; each full volume is moved to held/.
  std::vector<std::string> volumes;  // extensions, in order
  {
    Program gedexp(gedexp_path(), {"one/FAMILY", "A/FAMILY"}, s.path());
    while (gedexp.wait_for("press any key.\n", false)) {
      std::string full = recstore::volume_extension(volumes.size());
      std::string next = recstore::volume_extension(volumes.size() + 1);
      std::string message =
          "\n`" + full + "' Disk is full. Insert `" + next + "' disk and press any key.\n";
      ASSERT_EQ(gedexp.out().size() - gedexp.out().rfind(message), message.size()) << gedexp.out();
      move_file(s.at("A/FAMILY" + full), s.at("held/FAMILY" + full));
      volumes.push_back(full);
      gedexp.send("k");
    }
    Result r = gedexp.finish();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::string last = recstore::volume_extension(volumes.size());
    move_file(s.at("A/FAMILY" + last), s.at("held/FAMILY" + last));
    volumes.push_back(last);
  }
  ASSERT_GE(volumes.size(), 4u) << "the file should fill several volumes";
  EXPECT_TRUE(list_files(s.at("A")).empty());

  // Every volume but the last is full: it ends with a whole line, and the
  // next volume's first line would not have fitted. Together they are the
  // file written in one piece.
  std::string joined;
  for (size_t v = 0; v < volumes.size(); ++v) {
    std::string bytes = read_file(s.at("held/FAMILY" + volumes[v]));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << volumes[v];
    if (v + 1 < volumes.size()) {
      std::string next = read_file(s.at("held/FAMILY" + volumes[v + 1]));
      EXPECT_LE(bytes.size(), kDiskKb * 1024u) << volumes[v];
      EXPECT_GT(bytes.size() + first_line_length(next), kDiskKb * 1024u) << volumes[v];
    }
    joined += bytes;
  }
  EXPECT_EQ(joined, whole);

  // gedimp from the drive B, which holds the volume the prompt asks for.
  copy_file(s.at("held/FAMILY.GED"), s.at("B/FAMILY.GED"));
  std::vector<std::string> asked;
  Program gedimp(gedimp_path(), {"B/FAMILY", "two/FAMILY"}, s.path());
  while (gedimp.wait_for("press any key...\n", true)) {
    std::string ext = last_extension(gedimp.err(), "Insert ");
    asked.push_back(ext);
    for (const std::string& f : list_files(s.at("B"))) ::remove(s.at("B/" + f).c_str());
    if (!file_exists(s.at("held/FAMILY" + ext))) break;
    copy_file(s.at("held/FAMILY" + ext), s.at("B/FAMILY" + ext));
    gedimp.send("k");
  }
  Result r = gedimp.finish();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

  // Three passes and the text-file pass each read every volume; passes 2 and
  // 3 and the text-file pass begin by asking for .GED again.
  std::vector<std::string> expected;
  for (int pass = 0; pass < 4; ++pass) {
    if (pass > 0) expected.push_back(".GED");
    for (size_t v = 1; v < volumes.size(); ++v) expected.push_back(volumes[v]);
  }
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(read_file(s.at("two/FAMILY.EDB")), read_file(s.at("whole/FAMILY.EDB")));
  for (const std::string& f : list_files(s.at("whole"))) {
    if (std::regex_match(f, std::regex("FAR[0-9]{5}\\.TXT"))) {
      EXPECT_EQ(read_file(s.at("two/" + f)), read_file(s.at("whole/" + f))) << f;
    }
  }
  EXPECT_TRUE(file_exists(s.at("two/FAR00003.TXT")));
}

}  // namespace
}  // namespace e2e
