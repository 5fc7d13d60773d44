// The command line: the option table, names and the output argument.
#include "encoder/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoder_util.h"
#include "platform/files.h"

namespace {

using encoder::EncoderOptions;

// bad_index is what read_options returned: 0 when it accepted the arguments, else the argv
// position of the first one it rejected. Position 0 holds the program name, so 0 is free to mean
// success.
struct Parsed {
  int bad_index;
  EncoderOptions options;
};

Parsed parse(std::vector<std::string> args) {
  // The insertion comes before the pointers are taken because it moves the strings. argv then
  // borrows from args, which lives until parse returns.
  args.insert(args.begin(), "gedexp");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  Parsed p;
  p.bad_index = encoder::read_options(static_cast<int>(argv.size()), argv.data(), &p.options);
  return p;
}

struct OptionCase {
  std::vector<std::string> args;  // from the first argument (the input name) on
  uint16_t format;
  uint16_t charset;
  char dest;
  // Set by an A or D after destination A. It outlasts a later change of destination: /DAA5 then
  // /DP leaves type 'A' and start 5.
  char type;
  // Digits extend the number already held, modulo 65536: /DAA12 then /DAD3 gives 12 * 10 + 3 =
  // 123, /DAA70000 gives 70000 - 65536 = 4464, and /DAA65535 then /DAA1 gives 655351 mod 65536 =
  // 65527.
  uint16_t start;
  bool pause;
  bool raw;
  const char* memo;
};

TEST(CommandLineOptions, TableOfForms) {
  const OptionCase cases[] = {
      {{"f"}, 0, 0, 0, 0, 0, false, false, ""},
      {{"f", "/FP"}, 1, 0, 0, 0, 0, false, false, ""},
      {{"f", "/ft"}, 2, 0, 0, 0, 0, false, false, ""},
      {{"f", "/fp", "/ft"}, 2, 0, 0, 0, 0, false, false, ""},
      {{"f", "/CI"}, 0, 1, 0, 0, 0, false, false, ""},
      {{"f", "/cm"}, 0, 2, 0, 0, 0, false, false, ""},
      {{"f", "-ci"}, 0, 1, 0, 0, 0, false, false, ""},
      // UTF-8; among the character set options the last one wins.
      {{"f", "/CU"}, 0, 3, 0, 0, 0, false, false, ""},
      {{"f", "-cuxyz"}, 0, 3, 0, 0, 0, false, false, ""},
      {{"f", "/cu", "/ci"}, 0, 1, 0, 0, 0, false, false, ""},
      {{"f", "/cm", "/cu"}, 0, 3, 0, 0, 0, false, false, ""},
      {{"f", "/dpx"}, 0, 0, 'P', 0, 0, false, false, ""},
      {{"f", "/DN"}, 0, 0, 'N', 0, 0, false, false, ""},
      {{"f", "/d"}, 0, 0, 0, 0, 0, false, false, ""},
      {{"f", "/DAA123"}, 0, 0, 'A', 'A', 123, false, false, ""},
      {{"f", "/dad17x9"}, 0, 0, 'A', 'D', 17, false, false, ""},
      {{"f", "/DAX12"}, 0, 0, 'A', 0, 0, false, false, ""},
      {{"f", "/DA"}, 0, 0, 'A', 0, 0, false, false, ""},
      // 16-bit wrapping, and a second argument continues the number.
      {{"f", "/DAA70000"}, 0, 0, 'A', 'A', 4464, false, false, ""},
      {{"f", "/DAA12", "/DAD3"}, 0, 0, 'A', 'D', 123, false, false, ""},
      {{"f", "/DAA65535", "/DAA1"}, 0, 0, 'A', 'A', 65527, false, false, ""},
      {{"f", "/DAA5", "/DP"}, 0, 0, 'P', 'A', 5, false, false, ""},
      {{"f", "/p"}, 0, 0, 0, 0, 0, true, false, ""},
      {{"f", "/Pxyz", "/rr"}, 0, 0, 0, 0, 0, true, true, ""},
      {{"f", "/Mmemo.txt"}, 0, 0, 0, 0, 0, false, false, "MEMO.TXT"},
      {{"f", "/Mmemo.txt", "/m"}, 0, 0, 0, 0, 0, false, false, ""},
      // Arguments without the prefix are the output name or ignored.
      {{"f", "out", "/ci", "extra", "/fp"}, 1, 1, 0, 0, 0, false, false, ""},
      // The first argument is never an option.
      {{"/fx", "/p"}, 0, 0, 0, 0, 0, true, false, ""},
  };
  for (const OptionCase& c : cases) {
    Parsed p = parse(c.args);
    std::string where = c.args.back();
    EXPECT_EQ(p.bad_index, 0) << where;
    EXPECT_EQ(p.options.output_format, c.format) << where;
    EXPECT_EQ(p.options.output_charset, c.charset) << where;
    EXPECT_EQ(p.options.dest_code, c.dest) << where;
    EXPECT_EQ(p.options.submission_type, c.type) << where;
    EXPECT_EQ(p.options.start_number, c.start) << where;
    EXPECT_EQ(p.options.pause, c.pause) << where;
    EXPECT_EQ(p.options.raw_text, c.raw) << where;
    EXPECT_EQ(p.options.memo_file, c.memo) << where;
  }
}

TEST(CommandLineOptions, UnrecognizedFormsAreReportedByPosition) {
  const std::vector<std::vector<std::string>> cases = {
      {"f", "/fx"}, {"f", "/cx"}, {"f", "/f"}, {"f", "/c"}, {"f", "/x"},
      {"f", "/"},   {"f", "-"},   {"f", "-q"}, {"f", "/1"},
  };
  // Each list becomes gedexp, f and the bad form, so the bad form sits at argv[2]. A bare /f or /c
  // is rejected, while a bare /d passes in the table above.
  for (const auto& args : cases) EXPECT_EQ(parse(args).bad_index, 2) << args.back();
  // argv[4] is /FZ. /x is unrecognized too, but the first bad argument is the one reported.
  EXPECT_EQ(parse({"f", "out", "/p", "/FZ", "/x"}).bad_index, 4);
}

TEST(CommandLineOptions, SlashPathsAreNotOptions) {
  encoder_test::TempDir dir;
  std::string path = dir.at("out");
  const struct {
    std::string argument;
    bool option;
  } cases[] = {
      {path, false},
      {"/nosuchdir/x", false},  // a path to a missing directory is still a path
      {"/p", true},
      {"-p", true},
      {"out", false},
      // /M keeps a file name with a '/' in it, unless the part before the
      // last '/' is an existing directory.
      {"/M/home/me/memo.txt", true},
      {"/mnotes/memo", true},
      {"/M", true},
      {dir.at("memo"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(encoder::is_option(c.argument), c.option) << c.argument;
  // An existing directory of an /M spelling makes a path (Debian's base
  // system has /mnt).
  if (platform::is_directory("/mnt")) {
    EXPECT_FALSE(encoder::is_option("/mnt/OUT"));
    EXPECT_TRUE(encoder::is_option("/mnt/nosuchdir/OUT"));
  }
  // Later such a path is ignored like any other non-option argument.
  EXPECT_EQ(parse({"f", "/p", path}).bad_index, 0);
}

TEST(CommandLineNames, FormedCutAndRaised) {
  EXPECT_EQ(encoder::form_name("family", ".EDB"), "FAMILY.EDB");
  EXPECT_EQ(encoder::form_name("a:fam", ".EDB"), "A:FAM.EDB");
  EXPECT_EQ(encoder::form_name("c:\\out", ".GED"), "C:\\OUT.GED");
  // Only a to z are raised.
  EXPECT_EQ(encoder::form_name("\xE9t\xE9", ".GED"), "\xE9T\xE9.GED");
  // The cut to 60 characters applies to the name before the extension is added, so the result has
  // 64.
  std::string long_name(70, 'x');
  EXPECT_EQ(encoder::form_name(long_name, ".GED"), std::string(60, 'X') + ".GED");
}

TEST(CommandLineNames, OutputArgument) {
  encoder_test::TempDir dir;
  std::string path = dir.at("out");
  auto output = [](std::vector<const char*> argv) {
    argv.insert(argv.begin(), "gedexp");
    return encoder::output_argument(static_cast<int>(argv.size()), argv.data());
  };
  EXPECT_EQ(output({"family"}), "family");
  EXPECT_EQ(output({"family", "/FP"}), "family");
  EXPECT_EQ(output({"family", "-fp"}), "family");
  EXPECT_EQ(output({"a:fam", "c:\\out", "/p"}), "c:\\out");
  EXPECT_EQ(output({"family", path.c_str(), "/c"}), path);
  EXPECT_EQ(output({"family", "/p", "other"}), "family");
  // One extension the program adds is taken off, no more.
  EXPECT_EQ(output({"family.edb.edb"}), "family.edb");
  EXPECT_EQ(encoder::form_name("family.edb.edb", ".EDB"), "FAMILY.EDB.EDB");
  EXPECT_EQ(encoder::form_name(output({"family.edb.edb"}), ".GED"), "FAMILY.EDB.GED");
  EXPECT_EQ(encoder::form_name(output({"x", "out.ged.GED"}), ".GED"), "OUT.GED.GED");
}

}  // namespace
