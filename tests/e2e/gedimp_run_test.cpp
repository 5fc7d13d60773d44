// gedimp from the command line: the whole console of small runs, byte for
// byte, the database header it writes, and its ways out.
//
// The GEDCOM fixtures use tags that no TagTable row knows, so that what they
// show (the reader's and the driver's messages) stays the same whatever the
// tag handlers do.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "gedimp_run_util.h"
#include "process_e2e_util.h"

namespace gedimp_test {
namespace {

const std::string kPhases =
    "Numbering Records\n"
    "Writing ORVALE III file\n";

class GedimpRun : public ::testing::Test {
 protected:
  void SetUp() override { dir.write_lexicon(); }
  // The working directory doubles as the lexicon directory. The keys are the whole standard input,
  // so a test must give one for each prompt it wants answered.
  Outcome run(const std::vector<std::string>& args, const std::string& keys = "") {
    return run_gedimp(dir.path(), dir.path(), args, keys);
  }
  ScratchDir dir;
};

TEST_F(GedimpRun, WholeConsoleOfARunWithReaderMessages) {
  // Line 3 jumps two levels, line 4 has no level; both are reported in every
  // pass with the same line number.
  dir.write("family.ged", "0 _HDR\r\n1 _A one\r\n3 _DEEP x\r\nX\r\n0 TRLR\r\n");
  Outcome r = run({"family"});
  const std::string reader_lines =
      "3: Msg: 202: Level increase > 1 (ignored). Tag: _DEEP \n"
      "4: Msg: 203: Can't find level on line \n";
  EXPECT_EQ(r.out, std::string(kBannerLines) + kDefaultOptionLines + "Starting Pass 1\n" +
                       reader_lines + "Starting Pass 2\n" + reader_lines + "Starting Pass 3\n" +
                       "1: Msg: 200: First tag not header: _HDR \n"
                       "1: Msg: 201: Unidentified Tag: _HDR \n"
                       "2: Msg: 201: Unidentified Tag: _A \n" +
                       reader_lines + "4: Msg: 201: Unidentified Tag:  \n" + kPhases);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);

  // The empty database: the header alone, version 2, double date 1752, the
  // initial flag labels.
  std::string db = dir.read("FAMILY.EDB");
  ASSERT_EQ(db.size(), 272u);
  // The explicit length keeps the NULs inside the literal, which would otherwise end the string
  // after two bytes. The last two bytes are the double date with the low byte first: 0x06D8 is
  // 1752.
  EXPECT_EQ(db.substr(0, 8), std::string("\xEF\xFF\0\0\0\0\xD8\x06", 8));
  EXPECT_EQ(db.substr(8, 24), std::string(24, '\0'));
  EXPECT_EQ(db.substr(32, 16), "*$$$$$$*a$$$$$$a");
}

TEST_F(GedimpRun, EveryOptionWithItsMessageAndPauses) {
  dir.write("family.ged", "0 _HDR\n0 TRLR\n");
  Outcome r = run(
      {"family", "new", "/c", "/L", "/s3", "/M", "/fABCDEFGHI", "/p", "/D1800", "/Y1900", "/CL"},
      "ab");
  EXPECT_EQ(r.out, std::string(kBannerLines) +
                       "A Cross reference table has been specified.\n"
                       "The \"*\"-flag will be reserved for \"ABCDEFG\".\n"
                       "All-caps names will be changed to initial caps.\n"
                       "A default sure-level of 3 will be used.\n"
                       "All FAM tags will create marriage records.\n"
                       "The program will pause for disk swapping.\n"
                       "A double-date of 1800 will be assumed.\n"
                       "A default year of 1900 will be used for dates without year information.\n\n"
                       "Starting Pass 1\nStarting Pass 2\nStarting Pass 3\n"
                       "1: Msg: 200: First tag not header: _HDR \n"
                       "1: Msg: 201: Unidentified Tag: _HDR \n" +
                       kPhases);
  EXPECT_EQ(r.err,
            "You may remove the GEDCOM disk now. Press any key to continue.\n"
            "Ready to write NEW.EDB. Press any key when ready.\n");
  EXPECT_EQ(r.exit_code, 0);
  // The /F name is the first seven letters; the header holds the /D year.
  std::string db = dir.read("NEW.EDB");
  ASSERT_EQ(db.size(), 272u);
  EXPECT_EQ(db.substr(32, 8), "ABCDEFG*");
  EXPECT_EQ(db.substr(6, 2), std::string("\x08\x07"));  // 1800
  EXPECT_FALSE(dir.exists("FAMILY.EDB"));
}

TEST_F(GedimpRun, FlagWithoutNameAndBareDouble) {
  dir.write("family.ged", "0 TRLR\n");
  // /F without a name falls back to "*" and /D without digits to 0; neither is an error.
  Outcome r = run({"family", "/F", "/D"});
  EXPECT_NE(r.out.find("The \"*\"-flag will be reserved for \"*\".\n"
                       "A default sure-level of 2 will be used.\n"
                       "A double-date of 0 will be assumed.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(GedimpRun, VolumesAreAskedForInEveryPass) {
  dir.write("family.ged", "0 _HDR\n1 _A x\n");
  dir.write("family.g00", "1 _B y\n0 TRLR\n");
  Outcome r = run({"family"}, "12345");
  EXPECT_EQ(r.out, std::string(kBannerLines) + kDefaultOptionLines +
                       "Starting Pass 1\nStarting Pass 2\nStarting Pass 3\n"
                       "1: Msg: 200: First tag not header: _HDR \n"
                       "1: Msg: 201: Unidentified Tag: _HDR \n"
                       "2: Msg: 201: Unidentified Tag: _A \n"
                       "3: Msg: 201: Unidentified Tag: _B \n" +
                       kPhases);
  const std::string next = "Insert `.G00' diskette and press any key...\n";
  const std::string first = "Insert `.GED' diskette and press any key...\n";
  EXPECT_EQ(r.err, next + first + next + first + next);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(dir.read("FAMILY.EDB").size(), 272u);
}

TEST_F(GedimpRun, MissingVolumeIsAskedForUntilNoKeyCanCome) {
  dir.write("family.ged", "0 _HDR\n1 _A x\n");
  // The one key is used up by the first prompt. The volume is still missing, so it is asked for
  // again, and the end of the input then counts as an abort: exit code 2 and no database.
  Outcome r = run({"family"}, "k");
  EXPECT_EQ(r.out, std::string(kBannerLines) + kDefaultOptionLines + "Starting Pass 1\n");
  const std::string next = "Insert `.G00' diskette and press any key...\n";
  EXPECT_EQ(r.err, next + next + "\nAborted by user");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_FALSE(dir.exists("FAMILY.EDB"));
}

TEST_F(GedimpRun, InterruptKeyAtAPrompt) {
  dir.write("family.ged", "0 _HDR\n1 _A x\n");
  Gedimp child(dir.path(), dir.path(), {"family"});
  // The signal must wait for the prompt. Sent earlier, it could stop the program before the prompt
  // is written, and the expected text would not match.
  ASSERT_TRUE(child.wait_for_err("press any key...\n"));
  child.signal(SIGINT);
  Outcome r = child.finish();
  EXPECT_EQ(r.err, "Insert `.G00' diskette and press any key...\n\nAborted by user");
  EXPECT_EQ(r.exit_code, 2);
}

struct BadCommand {
  std::vector<std::string> args;
  const char* fatal_line;
};

TEST_F(GedimpRun, BadOptionsStopBeforeTheInputIsOpened) {
  const BadCommand cases[] = {
      {{"nosuch", "/X"}, "0: FATAL -- Unrecognized option \n"},
      {{"nosuch", "out", "-x"}, "0: FATAL -- Unrecognized option \n"},
      {{"nosuch", "/"}, "0: FATAL -- Unrecognized option \n"},
      {{"nosuch", "/S4"}, "0: FATAL -- Sure Default option must be 1, 2, or 3 \n"},
      {{"nosuch", "/s0"}, "0: FATAL -- Sure Default option must be 1, 2, or 3 \n"},
      {{"nosuch", "/S"}, "0: FATAL -- Sure Default option must be 1, 2, or 3 \n"},
      {{"nosuch", "/C", "/D12345"}, "0: FATAL -- Illegal D or Y parameter in command line. \n"},
      {{"nosuch", "/D17a2"}, "0: FATAL -- Illegal D or Y parameter in command line. \n"},
      {{"nosuch", "/Y19 0"}, "0: FATAL -- Illegal D or Y parameter in command line. \n"},
  };
  for (const BadCommand& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.out, std::string(kBannerLines) + c.fatal_line) << c.args.back();
    // An unrecognized option is named on standard error.
    const bool unrecognized = std::string(c.fatal_line).find("Unrecognized") != std::string::npos;
    EXPECT_EQ(r.err, unrecognized ? "gedimp: unrecognized option \"" + c.args.back() +
                                        "\"; \"gedimp --help\" lists the options\n"
                                  : "")
        << c.args.back();
    EXPECT_EQ(r.exit_code, 4) << c.args.back();
  }
}

const std::string kUsageFromUsage =
    "Usage: GEDIMP [d:][path]<infile> [[d:][path]<outfile>] [/options]\n\n"
    "      where <infile> is in GEDCOM with a .GED extension (do not supply), and\n"
    "            <outfile> will have a .EDB extension (do not supply), and\n"
    "            options: /C(ross ref table), /L(ower case conv), /S(ure), /M(arr), \n"
    "                     /F(lag), /P(ause), /D(ouble), /Y(ear).";

TEST_F(GedimpRun, NoArgumentGivesTheUsage) {
  Outcome r = run({});
  EXPECT_EQ(r.out, "0: FATAL -- Incomplete command line\n\n" + kUsageFromUsage + " \n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 4);
}

TEST_F(GedimpRun, HelpAndVersion) {
  // The usage text, then the options, the environment and the exit codes
  // (help_and_man_test.cpp looks at those).
  Outcome help = run({"--help"});
  EXPECT_EQ(help.out.substr(0, kUsageFromUsage.size() + 10), kUsageFromUsage + "\n\nOptions ");
  EXPECT_EQ(help.exit_code, 0);
  Outcome version = run({"--version"});
  EXPECT_EQ(version.out, "ORVALE III GEDCOM Decoder Version 1.09\n");
  EXPECT_EQ(version.exit_code, 0);
  // -h and --help anywhere on the line, --summary or not; --version only
  // as the only argument.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-h"},
                                             {"--help", "/C"},
                                             {"family", "out", "/X", "-h"},
                                             {"--summary", "family", "-h"}}) {
    Outcome r = run(args);
    EXPECT_EQ(r.out, help.out) << args.back();
    EXPECT_EQ(r.exit_code, 0) << args.back();
  }
  EXPECT_EQ(run({"--version", "/C"}).out,
            std::string(kBannerLines) + "0: FATAL -- Can't open --VERSION.GED \n");
}

// An argument beginning with '/' that holds a further '/' is a path even
// when its directory does not exist: the output name, or the input, that
// cannot be opened, shown with the directory as it was typed.
TEST_F(GedimpRun, PathsToMissingDirectories) {
  dir.write("fam.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n");
  Outcome out = run({"fam", "/mnt/NoSuchStick/family", "/c"});
  EXPECT_EQ(out.exit_code, 4);
  const std::string tail =
      "Writing ORVALE III file\n4: FATAL -- Can't open /mnt/NoSuchStick/FAMILY.EDB \n";
  ASSERT_GE(out.out.size(), tail.size());
  EXPECT_EQ(out.out.substr(out.out.size() - tail.size()), tail) << out.out;
  EXPECT_EQ(out.out.find("marriage records"), std::string::npos);  // not read as /M
  EXPECT_FALSE(dir.exists("FAM.EDB"));
  EXPECT_FALSE(dir.exists("FAM.CRF"));

  Outcome in = run({"/NoSuchDir/Fam"});
  EXPECT_EQ(in.out, std::string(kBannerLines) + "0: FATAL -- Can't open /NoSuchDir/FAM.GED \n");
  EXPECT_EQ(in.exit_code, 4);
}

TEST_F(GedimpRun, MissingInputOrDictionary) {
  Outcome r = run({"nosuch", "/C"});
  // The name is put in upper case and given .GED. Fatal messages carry line number 0, go to
  // standard output and end the run with code 4.
  EXPECT_EQ(r.out, std::string(kBannerLines) + "0: FATAL -- Can't open NOSUCH.GED \n");
  EXPECT_EQ(r.exit_code, 4);

  dir.write("family.ged", "0 TRLR\n");
  dir.make_dir("empty");
  // SetUp has put a LEXICON.OVL in the working directory, yet it does not help: the program goes
  // by the directory named in ORVALE3.
  Outcome no_lexicon = run_gedimp(dir.path(), dir.at("empty"), {"family"});
  EXPECT_EQ(no_lexicon.out,
            std::string(kBannerLines) + "0: FATAL -- missing or bad LEXICON.OVL \n");
  EXPECT_EQ(no_lexicon.exit_code, 4);
  EXPECT_FALSE(dir.exists("FAMILY.EDB"));
}

// An input whose first line that is not empty is no GEDCOM line stops the run
// before pass 1, without a prompt for the next diskette and without a
// database; a file that begins as GEDCOM is read as always, junk, a missing
// trailer and an empty continuation volume included.
TEST_F(GedimpRun, InputThatIsNoGedcomFileStopsAtOnce) {
  const struct {
    const char* name;
    std::string bytes;  // none: a directory of the input's name
  } cases[] = {
      {"empty", ""},
      {"blank", "\r\n   \n\n"},
      {"zipped", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\x33\x50", 12)},
      {"page", "<!DOCTYPE html>\n<html><body>0 HEAD</body></html>\n"},
      {"folder", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + ".ged";
    if (std::string(c.name) == "folder") {
      dir.make_dir(file);
    } else {
      dir.write(file, c.bytes);
    }
    std::string upper = c.name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const Outcome r = run({c.name}, "xxxx");
    EXPECT_EQ(r.out,
              std::string(kBannerLines) + "0: FATAL -- Not a GEDCOM file: " + upper + ".GED \n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_FALSE(dir.exists(upper + ".EDB"));
  }

  dir.write("junk.ged", "\n0 _HDR\n<html>\n");
  dir.write("junk.G00", "");
  const Outcome junk = run({"junk"}, std::string(16, 'x'));
  EXPECT_NE(junk.out.find("2: Msg: 203: Can't find level on line \n"), std::string::npos);
  EXPECT_NE(junk.err.find("Insert `.G00' diskette"), std::string::npos);
  EXPECT_EQ(junk.exit_code, 0);
}

// Every message and every echo is one whole line: a CONT that nothing takes
// is echoed, and the characters it could not convert follow in one 506
// after the echo, not in the middle of it; a CR before the line feed ends
// the line and never reaches the console.
TEST_F(GedimpRun, EchoesAndTheirMessagesAreWholeLines) {
  dir.write("family.ged",
            "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Lee/\n"
            "1 CONT \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xE4\xB8\xAD\r\n"  // Иван 中
            "1 CONT plain\r\r\n"
            "0 TRLR\n");
  const Outcome r = run({"family"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  const std::string pass3 =
      "Starting Pass 3\n"
      "5: Msg: 340: CONT ignored \n"
      "        ???? ?\n"
      "5: Msg: 506: Character can't be converted U+0418 U+0432 U+0430 U+043D U+4E2D \n"
      "6: Msg: 340: CONT ignored \n"
      "        plain\n" +
      kPhases;
  EXPECT_NE(r.out.find(pass3), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

// An installed gedimp (bin/ and share/orvale3/ under one prefix, the
// prefix's name short or longer than 256 bytes) takes the installed
// dictionary when ORVALE3 is unset and the current directory has none; an
// ORVALE3 naming a directory without one stops the run, the installed one
// notwithstanding.
TEST_F(GedimpRun, InstalledDictionaryUnlessOrvale3NamesADirectory) {
  namespace fs = std::filesystem;
  const std::string long_part = "/" + std::string(100, 'p');
  for (const std::string& prefix :
       {dir.at("short"), dir.at("long") + long_part + long_part + long_part}) {
    SCOPED_TRACE(prefix.size());
    fs::create_directories(prefix + "/bin");
    fs::create_directories(prefix + "/share/orvale3");
    const std::string exe = prefix + "/bin/gedimp";
    fs::copy_file(e2e::gedimp_path(), exe);
    fs::copy_file(dir.at("LEXICON.OVL"), prefix + "/share/orvale3/LEXICON.OVL");
    const std::string work = prefix + "/work";
    fs::create_directories(work + "/empty");
    test_support::write_file(work + "/family.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n");

    const Outcome installed = test_support::run_program(exe, {"family"}, work);
    EXPECT_EQ(installed.exit_code, 0) << installed.out;
    EXPECT_TRUE(e2e::file_exists(work + "/FAMILY.EDB"));
    fs::remove(work + "/FAMILY.EDB");

    const Outcome named = test_support::run_program(exe, {"family"}, work, {"ORVALE3=empty"});
    EXPECT_EQ(named.out, std::string(kBannerLines) + "0: FATAL -- missing or bad LEXICON.OVL \n");
    EXPECT_EQ(named.exit_code, 4);
    EXPECT_FALSE(e2e::file_exists(work + "/FAMILY.EDB"));
  }
}

TEST_F(GedimpRun, OutputNamesAndHostPaths) {
  dir.write("family.ged", "0 TRLR\n");
  dir.make_dir("out");
  // A second argument that begins with '/' is an option...
  EXPECT_EQ(run({"family", "/c"}).exit_code, 0);
  EXPECT_TRUE(dir.exists("FAMILY.EDB"));
  // ... unless it is a path into an existing directory.
  EXPECT_EQ(run({"family", dir.at("out/res"), "/c"}).exit_code, 0);
  // Only the last part of the path is put in upper case; the directory keeps its spelling.
  EXPECT_TRUE(dir.exists("out/RES.EDB"));
  // The input may be a host path too; the name is formed in upper case and
  // found in any case.
  EXPECT_EQ(run({dir.at("family"), "other"}).exit_code, 0);
  EXPECT_TRUE(dir.exists("OTHER.EDB"));
}

// A name given with its extension names the first volume; the continuation
// volumes and the database follow from its stem.
TEST_F(GedimpRun, NamesGivenWithTheirExtension) {
  dir.write("family.ged", "0 _HDR\n");
  dir.write("family.g00", "0 TRLR\n");
  for (const char* input : {"family.ged", "FAMILY.GED", "Family.Ged"}) {
    Outcome r = run({input, "/C"}, "12345");
    EXPECT_EQ(r.exit_code, 0) << input << r.out;
    EXPECT_EQ(r.out.find(".GED.GED"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.substr(0, 44), "Insert `.G00' diskette and press any key...\n") << input;
    EXPECT_TRUE(dir.exists("FAMILY.EDB")) << input;
    EXPECT_TRUE(dir.exists("FAMILY.CRF")) << input;
    EXPECT_FALSE(dir.exists("FAMILY.GED.EDB"));
    std::remove(dir.at("FAMILY.EDB").c_str());
  }
  EXPECT_EQ(run({"family.ged", "out.edb"}, "12345").exit_code, 0);
  EXPECT_TRUE(dir.exists("OUT.EDB"));
  EXPECT_FALSE(dir.exists("OUT.EDB.EDB"));
  // Another extension stays part of the name.
  EXPECT_EQ(run({"family.txt"}).out,
            std::string(kBannerLines) + "0: FATAL -- Can't open FAMILY.TXT.GED \n");
  dir.write("family.txt.ged", "0 TRLR\n");
  EXPECT_EQ(run({"family.txt", "new.ged"}).exit_code, 0);
  EXPECT_TRUE(dir.exists("NEW.GED.EDB"));
}

}  // namespace
}  // namespace gedimp_test
