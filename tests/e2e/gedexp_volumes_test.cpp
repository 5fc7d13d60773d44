// gedexp on a real full disk (a small tmpfs): the disk message, the retry
// message, the keys on standard input, and the volumes read back in order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gedexp_util.h"
#include "tests/support/ci_skip.h"

namespace {

using gedexp_test::Child;
using gedexp_test::read_file;
using gedexp_test::RunResult;

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Removes the first `part` found at or after `from`; false when absent.
bool cut(std::string* text, const std::string& part, size_t from = 0) {
  size_t at = text->find(part, from);
  if (at == std::string::npos) return false;
  text->erase(at, part.size());
  return true;
}

void replace_all(std::string* text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text->find(from, at)) != std::string::npos; at += to.size()) {
    text->replace(at, from.size(), to);
  }
}

class GedexpFullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.mounted()) {
      return test_support::skip_or_fail_under_ci(gedexp_test::kCannotMount);
    }
    gedexp_test::write_lexicon(work_.path());
    gedexp_test::Database db;
    db.subject(1);
    db.subject(2);
    db.subject(3, 1, 2);
    db.marriage(1, 1, 2);
    db.footnote({1850});
    db.write(work_.at("FAMILY.EDB"));
    // The same run on a disk with room: what the volumes must add up to.
    reference_ = gedexp_test::run_gedexp(work_.path(), work_.path(), {"family", roomy_.at("out")});
    ASSERT_EQ(reference_.exit_code, 0);
    expected_ = read_file(roomy_.at("OUT.GED"));
    gedexp_test::fill_up(disk_.path() + "/filler");
  }
  std::string on_disk(const std::string& name) const { return disk_.path() + "/" + name; }
  // "Changing the disk": the full volume goes elsewhere.
  void move_off(const std::string& name) {
    ASSERT_TRUE(gedexp_test::exists(on_disk(name))) << name;
    gedexp_test::write_file(shelf_.at(name), read_file(on_disk(name)));
    ASSERT_EQ(std::remove(on_disk(name).c_str()), 0);
  }

  gedexp_test::TmpfsMount disk_{64};
  gedexp_test::TempDir work_, roomy_, shelf_;
  RunResult reference_;
  std::string expected_;
};

TEST_F(GedexpFullDisk, AsksForTheNextVolumeAndRetriesUntilItCanBeWritten) {
  const std::string full = "\n`.GED' Disk is full. Insert `.G00' disk and press any key.\n";
  const std::string retry =
      "Can't open or write to " + upper(on_disk("out")) + ".G00. Replace disk and press any key.\n";
  Child child(work_.path(), work_.path(), {"family", on_disk("out")});
  ASSERT_TRUE(child.wait_for(full));
  move_off("OUT.GED");
  child.send("k");  // the new disk is full too
  ASSERT_TRUE(child.wait_for(retry));
  ASSERT_EQ(std::remove(on_disk("filler").c_str()), 0);
  child.send("k");  // now there is room
  RunResult r = child.finish();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");

  // Nothing fitted on the first disk; the next volume holds every line.
  EXPECT_EQ(read_file(shelf_.at("OUT.GED")), "");
  EXPECT_TRUE(read_file(on_disk("OUT.G00")) == expected_) << "volumes differ from the output";

  // The console is the reference run's with the disk messages and the 34
  // blanks that put the counters back in their column.
  std::string console = r.out;
  ASSERT_TRUE(cut(&console, full + retry + std::string(34, ' ')));
  std::string reference = reference_.out;
  replace_all(&reference, upper(roomy_.at("out")), upper(on_disk("out")));
  EXPECT_EQ(console, reference);
}

TEST_F(GedexpFullDisk, NoKeyAtTheDiskMessageTakesTheAbortPath) {
  RunResult r = gedexp_test::run_gedexp(work_.path(), work_.path(), {"family", on_disk("out")});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "\nAborted by user\n");
  EXPECT_NE(r.out.find("\n`.GED' Disk is full. Insert `.G00' disk and press any key.\n"),
            std::string::npos);
  EXPECT_EQ(read_file(on_disk("OUT.GED")), "");
  EXPECT_FALSE(gedexp_test::exists(on_disk("OUT.G00")));
}

}  // namespace
