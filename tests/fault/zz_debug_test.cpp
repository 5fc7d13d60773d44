/*
 * Imports a small family file once, then exports the database twice, first undisturbed and then
 * with an expanded memory mapping failure injected. Both exports, and the second run's exit code
 * and texts, are left under /tmp to be compared by hand, as the test itself asserts nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "inprocess_util.h"
#include "platform/ems.h"
#include "platform/files.h"
#include "platform/memory.h"
namespace {
const char kFamily[] =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 12 MAR 1850\n2 PLAC Salem, Essex\n"
    "2 SOUR @S1@\n1 NOTE A note of John\n2 CONT and more\n"
    "0 @I2@ INDI\n1 NAME Mary /Brown/\n1 SOUR a source text\n"
    "0 @I3@ INDI\n1 NAME Tom /Smith/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1875\n"
    "0 @S1@ SOUR Register of the parish 12\n1 TEXT page 3\n"
    "0 TRLR\n";
TEST(Dbg, Map) {
  fault_test::WorkDir dir;
  dir.write("family.ged", kFamily);
  platform::ems::configure_for_test(64);
  auto c = fault_test::run_gedimp({"family", "/C"});
  // Held in memory because clear() deletes the file; writing it back gives both exports the same
  // input.
  std::string db = dir.read("FAMILY.EDB");
  const char* env = getenv("DBG_N");
  // DBG_N=3 passes 3, unset passes 1, and text without a leading number becomes 0.
  unsigned n = env ? atoi(env) : 1;
  // Presence alone counts: DBG_P=0 also gives true.
  bool persist = getenv("DBG_P") != nullptr;
  dir.clear();
  dir.write("FAMILY.EDB", db);
  platform::ems::configure_for_test(64);
  auto clean = fault_test::run_gedexp({"family", "out"});
  std::string g = dir.read("OUT.GED");
  dir.clear();
  dir.write("FAMILY.EDB", db);
  platform::ems::configure_for_test(64);
  platform::ems::inject_map_failure(n, 0x88, persist);
  auto r = fault_test::run_gedexp({"family", "out"});
  platform::ems::inject_map_failure(0, 0);
  FILE* f = fopen("/tmp/dbg_clean.ged", "w");
  fputs(g.c_str(), f);
  fclose(f);
  f = fopen("/tmp/dbg_run.ged", "w");
  fputs(dir.read("OUT.GED").c_str(), f);
  fclose(f);
  f = fopen("/tmp/dbg_out.txt", "w");
  fprintf(f, "exit %d\n%s\n---\n%s", r.exit_code, r.out.c_str(), r.err.c_str());
  fclose(f);
  platform::ems::configure_for_test(0);
}
}  // namespace
