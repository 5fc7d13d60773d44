// The command line both programs read: names formed from arguments, and
// options told from names and host paths.
#include "recstore/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_util.h"

namespace {

TEST(CommandLine, UpperCaseIsAToZOnly) {
  const std::string all = "az AZ 09 @[`{ \xE9\xFF";
  EXPECT_EQ(recstore::upper_ascii(all), "AZ AZ 09 @[`{ \xE9\xFF");
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const char want = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : ch;
    EXPECT_EQ(recstore::upper_ascii(ch), want) << c;
  }
}

TEST(CommandLine, NamesAreCutThenExtendedAndRaised) {
  struct Case {
    std::string argument;
    const char* extension;
    std::string name;
  };
  const Case cases[] = {
      {"family", ".GED", "FAMILY.GED"},
      {"c:\\gen\\Smith", ".EDB", "C:\\GEN\\SMITH.EDB"},
      {"a:x.y", ".EDB", "A:X.Y.EDB"},
      {"", ".GED", ".GED"},
      {std::string(60, 'q'), ".EDB", std::string(60, 'Q') + ".EDB"},
      {std::string(59, 'q') + "rs", ".EDB", std::string(59, 'Q') + "R.EDB"},
      {"/home/Me/out", ".ged", "/HOME/ME/OUT.GED"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recstore::form_name(c.argument, c.extension), c.name) << c.argument;
  }
}

// A name given with the extension the program would add, in any case, names
// the same file as the name without it; any other extension stays part of
// the name.
TEST(CommandLine, NamesGivenWithTheirExtension) {
  struct Case {
    std::string argument;
    const char* extension;
    std::string name;
  };
  const Case cases[] = {
      {"family.ged", ".GED", "FAMILY.GED"},
      {"FAMILY.GED", ".GED", "FAMILY.GED"},
      {"Family.Ged", ".GED", "FAMILY.GED"},
      {"out.edb", ".EDB", "OUT.EDB"},
      {"c:\\gen\\smith.EDB", ".EDB", "C:\\GEN\\SMITH.EDB"},
      {"family.ged", ".EDB", "FAMILY.GED.EDB"},
      {"family.txt", ".GED", "FAMILY.TXT.GED"},
      {"family.g00", ".GED", "FAMILY.G00.GED"},
      {"familyged", ".GED", "FAMILYGED.GED"},
      {".ged", ".GED", ".GED"},
      {"ged", ".GED", "GED.GED"},
      // The stem is cut to 60 characters, as a name without its extension.
      {std::string(70, 'q') + ".ged", ".GED", std::string(60, 'Q') + ".GED"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recstore::form_name(c.argument, c.extension), c.name) << c.argument;
    EXPECT_EQ(recstore::form_name(c.argument, c.extension),
              recstore::form_name(recstore::name_stem(c.argument, c.extension), c.extension))
        << c.argument;
  }
}

TEST(CommandLine, OptionsAndHostPaths) {
  store_test::ScratchDir dir;
  struct Case {
    std::string argument;
    bool option;
  };
  const Case cases[] = {
      {"/c", true},
      {"/", true},
      {"-c", true},
      {"-", true},
      {"-x/y", true},  // '-' is never a path
      {"family", false},
      {"", false},
      {"c:\\out", false},
      // A further '/' makes a path, whether its directory exists or not.
      {"/no/such/dir", false},
      {"/mnt/usbstick/FAMILY", false},
      {"//", false},
      {dir.path() + "/out", false},
      {dir.path() + "/none/out", false},
      {dir.path() + "/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(recstore::is_option(c.argument), c.option) << c.argument;
}

// "Can't open" shows the formed name, but a directory that does not exist as
// the user typed it, so that they find the path they gave.
TEST(CommandLine, ShownNames) {
  store_test::ScratchDir dir;
  struct Case {
    std::string argument;
    std::string shown;
  };
  const Case cases[] = {
      {"family", "FAMILY.EDB"},
      {"/mnt/NoSuch/family", "/mnt/NoSuch/FAMILY.EDB"},
      {"no/such/Out.edb", "no/such/OUT.EDB"},
      {"c:\\Gen\\smith", "c:\\Gen\\SMITH.EDB"},
      // An existing directory, in whatever case it was typed: as formed.
      {dir.path() + "/fam", recstore::form_name(dir.path() + "/fam", ".EDB")},
      {"/fam", "/FAM.EDB"},
      // Cut inside the directory part: the formed name has no file part of
      // its own to show.
      {std::string(58, 'x') + "/d/fam", recstore::upper_ascii(std::string(58, 'x') + "/d.EDB")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recstore::shown_name(c.argument, recstore::form_name(c.argument, ".EDB")), c.shown)
        << c.argument;
  }
}

TEST(CommandLine, HelpAnywhereAndTheUnrecognizedOptionNote) {
  struct Case {
    std::vector<const char*> argv;
    bool help;
  };
  const Case cases[] = {
      {{"gedimp", "-h"}, true},
      {{"gedimp", "fam", "--help"}, true},
      {{"gedimp", "fam", "out", "/c", "-h"}, true},
      {{"gedimp", "fam", "/h"}, false},
      {{"gedimp", "fam", "-help"}, false},
      {{"gedimp", "fam", "--HELP"}, false},
      {{"-h"}, false},  // the program's own name is no argument
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recstore::line_asks_for_help(static_cast<int>(c.argv.size()), c.argv.data()), c.help)
        << c.argv.back();
  }
  EXPECT_EQ(recstore::unrecognized_option_note("gedexp", "/fx"),
            "gedexp: unrecognized option \"/fx\"; \"gedexp --help\" lists the options\n");
}

}  // namespace
