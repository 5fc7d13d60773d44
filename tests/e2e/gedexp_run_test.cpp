// gedexp end to end: command line, names, start-up failures, pauses, the
// interrupt key and the phase console of whole runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gedexp_util.h"

namespace {

using gedexp_test::Child;
using gedexp_test::Database;
using gedexp_test::kBannerLines;
using gedexp_test::read_file;
using gedexp_test::run_gedexp;
using gedexp_test::RunResult;

// The pause prompts and the abort line are expected on standard error, while the usage and the
// fatal messages are expected on standard output.
const std::string kPrompt1 = "You may remove the GEDCOM disk now. Press any key when ready.\n";
const std::string kAborted = "\nAborted by user\n";
// Holds no line feed at its end, so each test adds what follows: blank lines after the fatal
// message, or the options heading in the help.
const std::string kUsage =
    "Usage: GEDEXP [d:][path]<infile> [[d:][path]<outfile>] [/options]\n\n"
    "      where <infile> has a .EDB extension (do not supply), and\n"
    "            <outfile> will have a .GED extension (do not supply), and\n"
    "            options include /CI, /CM, /Mx, /Dx, /P, /R, /FT, and /FP.";

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Each number comes after five backspaces and is padded to five columns, so on a terminal it
// overwrites the one before. counters(1, 2) gives five backspaces and "    1", then five
// backspaces and "    2"; counters(1, 0), used for an empty phase, gives an empty string.
std::string counters(unsigned from, unsigned to) {
  std::string text;
  char buf[16];
  for (unsigned n = from; n <= to; ++n) {
    std::snprintf(buf, sizeof buf, "\b\b\b\b\b%5u", n);
    text += buf;
  }
  return text;
}

// The console of a whole run from "Reading" on.
std::string run_console(const std::string& in, const std::string& out, unsigned marriage_families,
                        unsigned families, unsigned footnotes, unsigned subjects) {
  char counts[160];
  std::snprintf(counts, sizeof counts,
                "Examining Marriage Records --%5u Families\n"
                "Adding Parent Records -------%5u Families\n",
                marriage_families, families);
  // Footnotes and subjects count from 1 but families from 0, so 3 families show 0, 1, 2. Zero
  // families need their own case: 0 - 1 wraps to the largest unsigned value, and the loop in
  // counters() would never end.
  return "Reading " + in + "\nWriting header to " + out + "\n" + counts +
         "Writing Footnotes -----------     " + counters(1, footnotes) + " Footnotes\n" +
         "Writing Subjects ------------     " + counters(1, subjects) + " Subjects\n" +
         "Writing Families ------------     " + (families ? counters(0, families - 1) : "") +
         " Families\nWriting Trailer\nDone\n";
}

// Every line of a GEDCOM file ends in CR LF, and the last one is the trailer.
void expect_complete_output(const std::string& text, const std::string& trailer = "0 TRLR ") {
  // Guards the subtraction below, which would wrap for a shorter text. A failed ASSERT leaves only
  // this helper; the calling test goes on.
  ASSERT_GE(text.size(), trailer.size() + 2);
  EXPECT_EQ(text.substr(text.size() - trailer.size() - 2), trailer + "\r\n");
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at) {
    ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare LF at " << at;
  }
}

class GedexpRun : public ::testing::Test {
 protected:
  // The tests depend on these totals: 2 marriage records, a third family because subject 4 has a
  // father but no mother, 2 footnotes, and 5 subjects, since the record not in use still moves the
  // counter. A record added here changes the 2, 3, 2, 5 passed to run_console and the text in
  // WholeRunConsole.
  void SetUp() override {
    gedexp_test::write_lexicon(dir_.path());
    // 1 and 2 married twice; 3 their child; 4 a child of 1 alone; 5 not in use.
    db_.subject(1);
    db_.subject(2);
    db_.subject(3, 1, 2);
    db_.subject(4, 1, 0);
    db_.subject(0, 1, 2);
    db_.marriage(1, 1, 2);
    db_.marriage(2, 1, 2);
    db_.footnote({14001, 14002});
    db_.footnote({1850});
    // The name is in lower case while the console reports FAMILY.EDB, so the tests also rely on
    // the file being found when the case differs.
    db_.write(dir_.at("family.edb"));
  }
  // One directory serves as both working and lexicon directory. With the default empty keys, a
  // pause finds standard input at its end.
  RunResult run(const std::vector<std::string>& args, const std::string& keys = "",
                const std::vector<std::string>& env = {}) {
    return run_gedexp(dir_.path(), dir_.path(), args, keys, env);
  }

  gedexp_test::TempDir dir_;
  Database db_;
};

TEST_F(GedexpRun, NoArgumentGivesOnlyTheUsage) {
  RunResult r = run({});
  // This failure comes before the banner: kBannerLines is absent here, unlike in the other
  // start-up failures.
  EXPECT_EQ(r.out, "\nFatal -- Incomplete command line\n\n" + kUsage + "\n\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 4);
}

TEST_F(GedexpRun, HelpAndVersion) {
  RunResult help = run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // The usage text, then the options, the environment and the exit codes
  // (help_and_man_test.cpp looks at those).
  EXPECT_EQ(help.out.substr(0, kUsage.size() + 10), kUsage + "\n\nOptions ");
  EXPECT_EQ(help.err, "");
  RunResult version = run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "ORVALE III GEDCOM Encoder Version 1.11\n");
  // Had --help been taken for a database name, the output would have been named after it in
  // capitals.
  EXPECT_FALSE(gedexp_test::exists(dir_.at("--HELP.GED")));
  // -h and --help anywhere on the line; --version only alone.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-h"}, {"family", "--help"}, {"family", "out", "/fx", "-h"}}) {
    RunResult r = run(args);
    EXPECT_EQ(r.out, help.out) << args.back();
    EXPECT_EQ(r.exit_code, 0) << args.back();
  }
  // Help wins over an otherwise valid run and over the bad option /fx, so no conversion was
  // started.
  EXPECT_FALSE(gedexp_test::exists(dir_.at("FAMILY.GED")));
  EXPECT_EQ(run({"family", "--version"}).exit_code, 4);
}

TEST_F(GedexpRun, WholeRunConsole) {
  RunResult r = run({"family"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  // Spelled out rather than built by run_console, so a mistake in that helper shows up here. A
  // change to the phase texts has to be made in both places.
  EXPECT_EQ(r.out,
            std::string(kBannerLines) +
                "Reading FAMILY.EDB\n"
                "Writing header to FAMILY.GED\n"
                "Examining Marriage Records --    2 Families\n"
                "Adding Parent Records -------    3 Families\n"
                "Writing Footnotes -----------     \b\b\b\b\b    1\b\b\b\b\b    2 Footnotes\n"
                "Writing Subjects ------------     \b\b\b\b\b    1\b\b\b\b\b    2"
                "\b\b\b\b\b    3\b\b\b\b\b    4\b\b\b\b\b    5 Subjects\n"
                "Writing Families ------------     \b\b\b\b\b    0\b\b\b\b\b    1"
                "\b\b\b\b\b    2 Families\n"
                "Writing Trailer\n"
                "Done\n");
  expect_complete_output(read_file(dir_.at("FAMILY.GED")));
}

TEST_F(GedexpRun, EmptyDatabaseHasNoFamilies) {
  Database empty;
  empty.write(dir_.at("EMPTY.EDB"));
  RunResult r = run({"empty"});
  EXPECT_EQ(r.exit_code, 0);
  // With nothing to count, every phase still prints its line, just without counter steps.
  EXPECT_EQ(r.out, kBannerLines + run_console("EMPTY.EDB", "EMPTY.GED", 0, 0, 0, 0));
  expect_complete_output(read_file(dir_.at("EMPTY.GED")));
}

TEST_F(GedexpRun, DriveAndBackslashNamesAndTwoPauses) {
  // Drive letters are not interpreted here: A:FAM.EDB is a name, C: a directory.
  db_.write(dir_.at("a:fam.edb"));
  ASSERT_EQ(::mkdir(dir_.at("c:").c_str(), 0777), 0);
  // One key for each pause: "x" answers the prompt before the database is read, "y" the one after
  // it.
  RunResult r = run({"a:fam", "c:\\out", "/p"}, "xy");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, kPrompt1 + "Done reading A:FAM.EDB. Press any key to continue.\n");
  // The console keeps the backslash and shows the whole name in capitals, while on the host the
  // file lies in the directory c: as OUT.GED.
  EXPECT_EQ(r.out, kBannerLines + run_console("A:FAM.EDB", "C:\\OUT.GED", 2, 3, 2, 5));
  expect_complete_output(read_file(dir_.at("c:/OUT.GED")));
}

TEST_F(GedexpRun, SecondArgumentOptionOrOutputName) {
  // An option in second place is not taken as the output name, so the output is named after the
  // database.
  RunResult packed = run({"family", "/FP"});
  EXPECT_EQ(packed.exit_code, 0);
  EXPECT_EQ(packed.out, kBannerLines + run_console("FAMILY.EDB", "FAMILY.GED", 2, 3, 2, 5));
  std::string text = read_file(dir_.at("FAMILY.GED"));
  expect_complete_output(text, "0TRLR ");
  // Steps from line start to line start. It relies on the text ending in a line feed: the last
  // find then gives size() - 1, and adding 1 ends the loop.
  for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    EXPECT_NE(text[at + 1], ' ') << "blank after the level at " << at;
  }
  // '-' is the same prefix.
  EXPECT_EQ(run({"family", "-fp"}).exit_code, 0);
  EXPECT_EQ(read_file(dir_.at("FAMILY.GED")), text);
  // Arguments after the second are ignored.
  EXPECT_EQ(run({"family", "out", "extra", "/fp"}).exit_code, 0);
  // The trailer without its blank shows that /fp still takes effect in fourth place; only the
  // extra name is dropped.
  expect_complete_output(read_file(dir_.at("OUT.GED")), "0TRLR ");
  // A path in an existing host directory is the output name, not an option.
  ASSERT_EQ(::mkdir(dir_.at("sub").c_str(), 0777), 0);
  RunResult host = run({"family", dir_.at("sub/out"), "/ft"});
  EXPECT_EQ(host.exit_code, 0);
  // The console shows the full path in capitals, but on the host only the file name is capitalised
  // and the directory sub keeps its case.
  EXPECT_EQ(host.out,
            kBannerLines + run_console("FAMILY.EDB", upper(dir_.at("sub/out.ged")), 2, 3, 2, 5));
  std::string indented = read_file(dir_.at("sub/OUT.GED"));
  expect_complete_output(indented);
  for (size_t at = 0; at < indented.size(); at = indented.find('\n', at) + 1) {
    size_t digit = indented.find_first_not_of(' ', at);
    ASSERT_LT(digit, indented.size());
    // /FT indents each line by two blanks per level: a level 2 line has 4 blanks before its digit,
    // a level 0 line none.
    EXPECT_EQ(digit - at, 2u * static_cast<unsigned>(indented[digit] - '0')) << at;
  }
}

TEST_F(GedexpRun, NamesGivenWithTheirExtension) {
  // The comma operator finishes the run before the file is read. Its result is dropped, so the
  // check for an empty text below stands in for the exit code.
  const std::string text = (run({"family"}), read_file(dir_.at("FAMILY.GED")));
  ASSERT_NE(text, "");
  for (const char* input : {"family.edb", "FAMILY.EDB", "Family.Edb"}) {
    // Without the old file, a matching text can only come from the run that follows.
    ASSERT_EQ(std::remove(dir_.at("FAMILY.GED").c_str()), 0);
    RunResult r = run({input});
    EXPECT_EQ(r.exit_code, 0) << input;
    EXPECT_EQ(r.out, kBannerLines + run_console("FAMILY.EDB", "FAMILY.GED", 2, 3, 2, 5)) << input;
    EXPECT_EQ(read_file(dir_.at("FAMILY.GED")), text) << input;
  }
  const std::string out_text = (run({"family", "out"}), read_file(dir_.at("OUT.GED")));
  ASSERT_EQ(std::remove(dir_.at("OUT.GED").c_str()), 0);
  RunResult named = run({"family.edb", "out.ged", "/p"}, "xy");
  EXPECT_EQ(named.exit_code, 0);
  EXPECT_EQ(read_file(dir_.at("OUT.GED")), out_text);
  EXPECT_FALSE(gedexp_test::exists(dir_.at("OUT.GED.GED")));
  // Another extension stays part of the name.
  RunResult other = run({"family.ged"});
  EXPECT_EQ(other.exit_code, 4);
  // FAMILY.GED does exist at this point, left by the last run of the loop, so the message shows
  // that it was not opened as the database.
  EXPECT_EQ(other.out, kBannerLines + std::string("\nFatal -- Can't open input file.\n\n"));
}

TEST_F(GedexpRun, UnrecognizedOptionsStopBeforeAnyFile) {
  for (const char* option : {"/fx", "/cx", "/F", "/q", "-z", "/"}) {
    // The bad option stands between valid ones. Although /p comes before it, standard error holds
    // no prompt, so the command line is refused before the first pause.
    RunResult r = run({"family", "/p", option, "/ci"}, "k");
    EXPECT_EQ(r.exit_code, 4) << option;
    EXPECT_EQ(r.out, kBannerLines + std::string("\nFatal -- Unrecognized option\n\n")) << option;
    // The option is quoted as it was typed, with its own prefix and case.
    EXPECT_EQ(r.err, "gedexp: unrecognized option \"" + std::string(option) +
                         "\"; \"gedexp --help\" lists the options\n")
        << option;
  }
  EXPECT_FALSE(gedexp_test::exists(dir_.at("FAMILY.GED")));
}

TEST_F(GedexpRun, StartUpFailures) {
  gedexp_test::TempDir no_lexicon;
  // The working directory holds a LEXICON.OVL from SetUp, so the failure shows that the directory
  // named by ORVALE3 decides and the working directory is not tried instead.
  RunResult lexicon = run_gedexp(dir_.path(), no_lexicon.path(), {"family"});
  EXPECT_EQ(lexicon.out, kBannerLines + std::string("\nFatal -- missing or bad LEXICON.OVL\n\n"));
  EXPECT_EQ(lexicon.exit_code, 4);

  RunResult input = run({"nosuch"});
  // There is no "Reading" line here: it appears only once the input is open, as the failures
  // further down show.
  EXPECT_EQ(input.out, kBannerLines + std::string("\nFatal -- Can't open input file.\n\n"));
  EXPECT_EQ(input.exit_code, 4);
  EXPECT_FALSE(gedexp_test::exists(dir_.at("NOSUCH.GED")));

  // The output is opened once the database is read.
  // A path in a directory that does not exist is the output name too, not
  // the option /N.
  for (const char* out : {"nodir/out", "/nodir/deeper/out"}) {
    RunResult output = run({"family", out});
    EXPECT_EQ(
        output.out,
        kBannerLines + std::string("Reading FAMILY.EDB\n\nFatal -- Can't open output file.\n\n"))
        << out;
    EXPECT_EQ(output.exit_code, 4) << out;
  }
  EXPECT_FALSE(gedexp_test::exists(dir_.at("FAMILY.GED")));

  // A format-0 header: the encoder reads format 2 only.
  std::string old_format = read_file(dir_.at("family.edb"));
  // Only the first two bytes change; the rest is the valid database, so the refusal depends on
  // them alone.
  old_format[0] = '\xFF';
  old_format[1] = '\xFF';
  gedexp_test::write_file(dir_.at("OLD.EDB"), old_format);
  RunResult wrong = run({"old"});
  EXPECT_EQ(wrong.out, kBannerLines + std::string("Reading OLD.EDB\n\nFatal -- wrong type\n\n"));
  EXPECT_EQ(wrong.exit_code, 4);
  EXPECT_EQ(read_file(dir_.at("OLD.GED")), "");  // opened, nothing written

  std::string whole = read_file(dir_.at("family.edb"));
  // The start of the file stays intact, so the run passes the type check and fails only when the
  // records run short.
  gedexp_test::write_file(dir_.at("CUT.EDB"), whole.substr(0, whole.size() - 10));
  RunResult cut = run({"cut"});
  EXPECT_EQ(cut.out, kBannerLines + std::string("Reading CUT.EDB\n\nFatal -- unexpected EOF\n\n"));
  EXPECT_EQ(cut.exit_code, 4);
}

TEST_F(GedexpRun, NoKeyAtAPauseTakesTheAbortPath) {
  // Standard input ends without a key, so the first pause aborts before the database is read, and
  // the console stops after the banner.
  RunResult first = run({"family", "/p"});
  EXPECT_EQ(first.exit_code, 2);
  EXPECT_EQ(first.err, kPrompt1 + kAborted);
  EXPECT_EQ(first.out, kBannerLines);

  RunResult second = run({"family", "/p"}, "k");
  EXPECT_EQ(second.exit_code, 2);
  EXPECT_EQ(second.err,
            kPrompt1 + "Done reading FAMILY.EDB. Press any key to continue.\n" + kAborted);
  // No "Writing header" line: the second pause lies between reading the database and writing the
  // output.
  EXPECT_EQ(second.out, kBannerLines + std::string("Reading FAMILY.EDB\n"));
  EXPECT_EQ(read_file(dir_.at("FAMILY.GED")), "");
}

TEST_F(GedexpRun, InterruptKeyWhileWaiting) {
  for (int sig : {SIGINT, SIGQUIT, SIGTERM}) {
    // Uses Child directly because the input must stay open. Through run() the second pause would
    // meet the end of input and abort by itself, with the same exit code as the signal.
    Child child(dir_.path(), dir_.path(), {"family", "/p"});
    ASSERT_TRUE(child.wait_for(kPrompt1, true));
    child.send("k");
    // Waiting for the second prompt makes sure the signal arrives during that pause and not while
    // the database is being read.
    ASSERT_TRUE(child.wait_for("Press any key to continue.\n", true));
    child.signal(sig);
    RunResult r = child.finish();
    EXPECT_EQ(r.exit_code, 2) << sig;
    EXPECT_EQ(r.err.substr(r.err.size() - kAborted.size()), kAborted) << sig;
    EXPECT_EQ(read_file(dir_.at("FAMILY.GED")), "") << "no trailer after an interrupt";
  }
}

TEST_F(GedexpRun, InterruptKeyDuringTheSubjectPhase) {
  // Far more counter output than a pipe holds: once the test stops reading
  // at "Writing Subjects", the program cannot leave that phase before the
  // signal is there.
  Database big;
  // Each subject puts 10 bytes on the console, five backspaces and five columns, so 40000 of them
  // make 400000 bytes. The numbers still fit in uint16_t, which ends at 65535.
  for (int i = 1; i <= 40000; ++i) big.subject(static_cast<uint16_t>(i));
  big.write(dir_.at("BIG.EDB"));
  Child child(dir_.path(), dir_.path(), {"big"});
  ASSERT_TRUE(child.wait_for("Writing Subjects ------------     "));
  child.signal(SIGINT);
  RunResult r = child.finish();
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, kAborted);
  // Together with the missing trailer below, this shows that the run stopped inside the subject
  // phase instead of finishing the file.
  EXPECT_EQ(r.out.find("Writing Families"), std::string::npos);
  std::string text = read_file(dir_.at("BIG.GED"));
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line is complete";
  EXPECT_EQ(text.find("TRLR"), std::string::npos);
}

TEST_F(GedexpRun, PausesAndExpandedMemoryLeaveTheOutputAlone) {
  RunResult plain = run({"family"});
  ASSERT_EQ(plain.exit_code, 0);
  // Byte comparison between runs is possible because Child sets a fixed SOURCE_DATE_EPOCH for each
  // of them.
  std::string expected = read_file(dir_.at("FAMILY.GED"));

  // Each run as the first: none keeps an old file as FAMILY.BAK.
  std::remove(dir_.at("FAMILY.GED").c_str());
  RunResult paused = run({"family", "/P"}, "ab");
  EXPECT_EQ(paused.exit_code, 0);
  // The prompts go to standard error, so standard output must match the run without pauses
  // exactly.
  EXPECT_EQ(paused.out, plain.out);
  EXPECT_EQ(read_file(dir_.at("FAMILY.GED")), expected);

  std::remove(dir_.at("FAMILY.GED").c_str());
  RunResult ems = run({"family"}, "", {"ORVALE3_EMM=16,4"});
  EXPECT_EQ(ems.exit_code, 0);
  EXPECT_EQ(ems.out, plain.out);
  EXPECT_EQ(read_file(dir_.at("FAMILY.GED")), expected);
}

}  // namespace
