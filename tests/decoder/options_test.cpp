// The command line: names, options, host paths and the option messages.
#include "decoder/options.h"

#include <gtest/gtest.h>

#include "decoder/messages.h"
#include "decoder_fixture_util.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "tests/support/run_stops.h"

namespace decoder_test {
namespace {

using decoder::Decoder;

// Reads the command line `args` (argv[0] added) into a fresh Decoder.
void read_args(DecoderFixture& f, std::vector<const char*> args) {
  // The flag option writes its name into the store's header, where flag0 reads it back, so the
  // header has to be set up before the command line is read.
  recstore::init_header(f.d().store);
  // The vector comes in by value, so adding the program name leaves the caller's case table as it
  // was. Bad options expect this same name in the note on standard error.
  args.insert(args.begin(), "gedimp");
  decoder::read_command_line(f.d(), static_cast<int>(args.size()), args.data());
}

// The length is given as 8 because a flag name is a fixed field, compared here with its '$' fill
// and closing '*' included.
std::string flag0(Decoder& d) {
  return std::string(reinterpret_cast<const char*>(d.store.header() + recstore::header::kFlagNames),
                     8);
}

TEST(CommandLine, Names) {
  struct Case {
    std::vector<const char*> args;
    const char* input;
    const char* output;
  };
  // The last case keeps only the pointer from c_str(), so this string has to outlive the table.
  const std::string long_name(70, 'a');
  const Case cases[] = {
      {{"family"}, "FAMILY.GED", "FAMILY.EDB"},
      {{"family", "new", "/c"}, "FAMILY.GED", "NEW.EDB"},
      {{"family", "/c", "new"}, "FAMILY.GED", "FAMILY.EDB"},  // only the second argument
      {{"family", "-c"}, "FAMILY.GED", "FAMILY.EDB"},
      {{"c:\\gen\\Smith", "a:x.y"}, "C:\\GEN\\SMITH.GED", "A:X.Y.EDB"},
      // One extension the program adds is taken off, no more.
      {{"family.ged"}, "FAMILY.GED", "FAMILY.EDB"},
      {{"family.ged.ged"}, "FAMILY.GED.GED", "FAMILY.GED.EDB"},
      {{"Family.Ged", "out.edb.edb"}, "FAMILY.GED", "OUT.EDB.EDB"},
      {{long_name.c_str()}, nullptr, nullptr},
  };
  // Each case gets its own fixture, so no name or option is carried over from the case before.
  for (const Case& c : cases) {
    DecoderFixture f;
    read_args(f, c.args);
    // A null input marks the row with the long name: of its 70 letters 60 are kept, and the
    // extension is added after the cut, giving 64 characters.
    if (c.input == nullptr) {
      EXPECT_EQ(f.d().input.name, std::string(60, 'A') + ".GED");
      EXPECT_EQ(f.d().output_name, std::string(60, 'A') + ".EDB");
    } else {
      EXPECT_EQ(f.d().input.name, c.input);
      EXPECT_EQ(f.d().output_name, c.output);
    }
    // The offset is that of the dot of the added extension: 6 in FAMILY.GED, and 10, the last dot,
    // in FAMILY.GED.GED.
    EXPECT_EQ(f.d().input.extension_at, f.d().input.name.size() - 4);
  }
}

TEST(CommandLine, HostPathIsNotAnOption) {
  DecoderFixture f;
  // The part before the last '/' is a directory: a path, the output name.
  std::string out = f.dir() + "/res";
  EXPECT_FALSE(decoder::is_option(out.c_str()));
  EXPECT_TRUE(decoder::is_option("/c"));
  EXPECT_FALSE(decoder::is_option("/no/such/dir"));
  // With a leading '-' a later '/' does not turn the argument into a path.
  EXPECT_TRUE(decoder::is_option("-x/y"));
  EXPECT_FALSE(decoder::is_option("//"));  // "/" is a directory
  // The path is given twice. As the second argument it names the output, and after /c it must get
  // by without being refused as an unknown option.
  read_args(f, {"family", out.c_str(), "/c", out.c_str()});
  EXPECT_EQ(f.d().output_name, decoder::form_name(out, ".EDB"));
  EXPECT_TRUE(f.d().options.cross_ref_table);
}

TEST(CommandLine, OptionsTakeEffect) {
  DecoderFixture f;
  // Letters are taken in either case. /D without digits leaves the double date at 0, and /y0812 is
  // read as decimal 812 in spite of its leading zero.
  read_args(f, {"family", "/CL", "/l", "/s1", "/m", "/p", "/D", "/y0812", "/S3", "/FAB", "/FX"});
  const decoder::DecoderOptions& o = f.d().options;
  EXPECT_TRUE(o.cross_ref_table);
  EXPECT_TRUE(o.initial_caps);
  EXPECT_EQ(o.default_sure, 3u);  // a repeated option applies again
  EXPECT_TRUE(o.fam_marriages);
  EXPECT_TRUE(o.pause);
  EXPECT_EQ(o.double_date, 0u);
  EXPECT_EQ(o.default_year, 812u);
  // The second /F writes over the first name's first letter only.
  EXPECT_EQ(flag0(f.d()), "XB$$$$$*");
  // Both /F options went to the same slot, so the count is 1 and not 2.
  EXPECT_EQ(f.d().individual_flag_count, 1u);
}

TEST(CommandLine, FlagNameIsCutToSeven) {
  DecoderFixture f;
  read_args(f, {"family", "/FABCDEFGHI"});
  // Of the nine letters after /F seven are kept, and the eighth byte of the field stays '*'.
  EXPECT_EQ(flag0(f.d()), "ABCDEFG*");
  DecoderFixture bare;
  read_args(bare, {"family", "/f"});
  // With no letters after /f a '*' takes the first place, and the option still counts as one flag.
  EXPECT_EQ(flag0(bare.d()), "*$$$$$$*");
  EXPECT_EQ(bare.d().individual_flag_count, 1u);
}

TEST(CommandLine, BadOptionsAreFatal) {
  struct Case {
    const char* option;
    const char* text;
  };
  // A missing digit after /S is refused like one out of range. For /D and /Y the rows cover five
  // digits, a letter among the digits and a minus sign.
  const Case cases[] = {
      {"/X", "Unrecognized option"},
      {"-", "Unrecognized option"},
      {"/S0", "Sure Default option must be 1, 2, or 3"},
      {"/S4", "Sure Default option must be 1, 2, or 3"},
      {"/S", "Sure Default option must be 1, 2, or 3"},
      {"/D12345", "Illegal D or Y parameter in command line."},
      {"/D17a2", "Illegal D or Y parameter in command line."},
      {"/Y-1", "Illegal D or Y parameter in command line."},
  };
  for (const Case& c : cases) {
    DecoderFixture f;
    // The fixture is made outside the lambda, so what was printed can still be read after the
    // stop.
    EXPECT_EQ(test_support::how_it_stops([&] {
                read_args(f, {"family", c.option});
              }),
              "fatal 4")
        << c.option;
    EXPECT_EQ(f.out(), std::string("0: FATAL -- ") + c.text + " \n") << c.option;
    // An unrecognized option is named on standard error, after the stop's line.
    const bool unrecognized = std::string(c.text) == "Unrecognized option";
    EXPECT_EQ(f.err(), unrecognized ? recstore::unrecognized_option_note("gedimp", c.option) : "")
        << c.option;
  }
}

TEST(CommandLine, OptionMessages) {
  DecoderFixture f;
  // The options are given in another order than their messages, which shows that the messages
  // follow an order of their own. The flag name A$B is shown as A, since it ends at the first '$'.
  read_args(f, {"family", "/Y1900", "/P", "/M", "/S1", "/L", "/FA$B", "/C", "/D1800"});
  decoder::print_option_messages(f.d());
  EXPECT_EQ(f.out(),
            "A Cross reference table has been specified.\n"
            "The \"*\"-flag will be reserved for \"A\".\n"
            "All-caps names will be changed to initial caps.\n"
            "A default sure-level of 1 will be used.\n"
            "All FAM tags will create marriage records.\n"
            "The program will pause for disk swapping.\n"
            "A double-date of 1800 will be assumed.\n"
            "A default year of 1900 will be used for dates without year information.\n\n");
}

}  // namespace
}  // namespace decoder_test
