#include "platform/replacing_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "tests/platform/temp_dir_util.h"

namespace platform {
namespace {

using platform_test::read_file;
using platform_test::TempDir;

void write_text(ReplacingFile& f, const std::string& text) {
  ASSERT_EQ(f.file().write(text.data(), text.size()), IoStatus::Ok);
}

TEST(ReplacingFile, TheTargetChangesOnlyAtCommit) {
  TempDir dir;
  dir.write_file("out.ged", "old");
  ReplacingFile f;
  // The formed name finds the file of another case, and writes beside it.
  ASSERT_TRUE(f.open(dir.at("OUT.GED")));
  EXPECT_TRUE(f.target_existed());
  EXPECT_EQ(f.target_path(), dir.at("out.ged"));
  EXPECT_EQ(f.partial(), dir.at("out.ged.PARTIAL"));
  write_text(f, "new");
  EXPECT_EQ(read_file(dir.at("out.ged")), "old");
  ASSERT_TRUE(f.commit());
  EXPECT_EQ(read_file(dir.at("out.ged")), "new");
  EXPECT_FALSE(file_exists(f.partial()));
}

TEST(ReplacingFile, DiscardAndKeepLeaveTheTargetAsItWas) {
  TempDir dir;
  dir.write_file("OUT.GED", "old");
  ReplacingFile f;
  ASSERT_TRUE(f.open(dir.at("OUT.GED")));
  write_text(f, "half");
  f.discard();
  EXPECT_EQ(read_file(dir.at("OUT.GED")), "old");
  EXPECT_FALSE(file_exists(dir.at("OUT.GED.PARTIAL")));

  ASSERT_TRUE(f.open(dir.at("OUT.GED")));
  write_text(f, "half");
  f.keep_partial();
  EXPECT_EQ(read_file(dir.at("OUT.GED")), "old");
  EXPECT_EQ(read_file(dir.at("OUT.GED.PARTIAL")), "half");
  // Nothing is left to settle: a commit now renames nothing.
  EXPECT_FALSE(f.commit());
  EXPECT_EQ(read_file(dir.at("OUT.GED")), "old");
}

TEST(ReplacingFile, ANewTargetAndAFailedRename) {
  TempDir dir;
  ReplacingFile f;
  ASSERT_TRUE(f.open(dir.at("NEW.EDB")));
  EXPECT_FALSE(f.target_existed());
  write_text(f, "db");
  inject_file_fault(1);
  EXPECT_FALSE(f.commit());
  inject_file_fault(0);
  EXPECT_FALSE(file_exists(dir.at("NEW.EDB")));
  EXPECT_EQ(read_file(dir.at("NEW.EDB.PARTIAL")), "db");
}

// In place when new: a target that is not there is written itself, with
// nothing to rename; one that is there is still replaced only at commit.
TEST(ReplacingFile, InPlaceWhenNewWritesANewTargetItself) {
  TempDir dir;
  dir.write_file("old.ged", "old");
  for (const char* name : {"NEW.GED", "OLD.GED"}) {
    const bool is_new = std::string(name) == "NEW.GED";
    ReplacingFile f;
    ASSERT_TRUE(f.open(dir.at(name), true));
    EXPECT_EQ(f.target_existed(), !is_new) << name;
    EXPECT_EQ(f.partial() == f.target_path(), is_new) << name;
    write_text(f, "half");
    EXPECT_EQ(read_file(f.target_path()), is_new ? "half" : "old") << name;
    // A commit makes no file call when there is nothing to rename.
    inject_file_fault(1);
    EXPECT_EQ(f.commit(), is_new) << name;
    inject_file_fault(0);
    if (!is_new) {
      EXPECT_TRUE(f.commit());
    }
    EXPECT_EQ(read_file(f.target_path()), "half") << name;
    EXPECT_FALSE(file_exists(f.target_path() + ".PARTIAL")) << name;
  }
  // Discarding a new target removes it: nothing of the run is left.
  ReplacingFile f;
  ASSERT_TRUE(f.open(dir.at("GONE.GED"), true));
  write_text(f, "half");
  f.discard();
  EXPECT_FALSE(file_exists(dir.at("GONE.GED")));
}

// Abandoned halfway: a file that was there stays as it was, a new one keeps
// what was written under its name, written in place or beside it.
TEST(ReplacingFile, AbandonKeepsAnEarlierTargetOrTheNewBytes) {
  struct Case {
    bool existed;
    bool in_place_when_new;
    const char* target_after;
  } const cases[] = {
      {true, false, "old"}, {true, true, "old"}, {false, false, "half"}, {false, true, "half"}};
  for (const Case& c : cases) {
    TempDir dir;
    if (c.existed) dir.write_file("OUT.EDB", "old");
    ReplacingFile f;
    ASSERT_TRUE(f.open(dir.at("OUT.EDB"), c.in_place_when_new));
    write_text(f, "half");
    EXPECT_TRUE(f.abandon());
    const std::string what = std::string(c.existed ? "existed" : "new") +
                             (c.in_place_when_new ? ", in place when new" : "");
    EXPECT_EQ(read_file(dir.at("OUT.EDB")), c.target_after) << what;
    EXPECT_FALSE(file_exists(dir.at("OUT.EDB.PARTIAL"))) << what;
  }
}

TEST(ReplacingFile, OpenFailsInAMissingDirectory) {
  TempDir dir;
  ReplacingFile f;
  EXPECT_FALSE(f.open(dir.at("nowhere/NEW.EDB")));
  EXPECT_FALSE(f.is_open());
}

}  // namespace
}  // namespace platform
