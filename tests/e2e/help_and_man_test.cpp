// --help and the man pages: every item --help lists (option, variable, exit
// code) stands in the program's man page with the same words, and the man
// pages render without a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process_e2e_util.h"
#include "tests/support/ci_skip.h"

namespace {

// The program name picks the man page and labels the failures, and exe is the path the tests run
// for --help.
struct Page {
  std::string program;
  std::string exe;
};

std::vector<Page> pages() {
  return {{"gedimp", e2e::gedimp_path()},
          {"gedexp", e2e::gedexp_path()},
          {"edbtool", e2e::edbtool_path()}};
}

// The path comes back unquoted, so callers must put it through shell_quote before it goes into a
// command line.
std::string man_page(const std::string& program) {
  return e2e::source_path("docs/man/" + program + ".1");
}

bool have_groff() {
  int status = 0;
  // The command prints nothing, so the exit status alone tells whether the shell finds groff.
  e2e::shell_output("command -v groff >/dev/null 2>&1", &status);
  return status == 0;
}

// Every run of blanks and line ends as one blank.
std::string collapse(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    // A blank is dropped at the start and after another blank, but a last one stays: "  a \n b "
    // becomes "a b ".
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// The item lines of --help: the indented lines under a title (a line that
// does not begin with a blank and ends with ':'), as "term text".
std::vector<std::string> help_items(const std::string& help) {
  std::vector<std::string> items;
  bool in_section = false;
  for (size_t at = 0; at < help.size();) {
    size_t end = help.find('\n', at);
    if (end == std::string::npos) end = help.size();
    const std::string line = help.substr(at, end - at);
    // When the last line has no line end, this gives help.size() + 1, which still ends the loop.
    at = end + 1;
    // An empty line leaves in_section alone, so a section may have gaps; an unindented line
    // without a final ':' closes it.
    if (!line.empty() && line[0] != ' ') {
      in_section = line.back() == ':';
    } else if (in_section && line.size() > 2) {
      // A continuation line, indented further, becomes an item of its own, so its words are looked
      // up apart from those of the line above.
      items.push_back(collapse(line.substr(2)));
    }
  }
  return items;
}

TEST(HelpAndMan, HelpListsEveryOptionOfTheUsage) {
  const struct {
    std::string exe;
    std::vector<std::string> options;
  } cases[] = {
      {e2e::gedimp_path(),
       {"/C", "/L", "/S1-3", "/M", "/Fname", "/P", "/Dyear", "/Yyear", "--summary"}},
      {e2e::gedexp_path(),
       {"/FT", "/FP", "/CI", "/CM", "/CU", "/Mfile", "/Dx", "/DAAn /DADn", "/P", "/R"}},
  };
  e2e::Scratch dir;
  for (const auto& c : cases) {
    e2e::Result r = e2e::run(c.exe, {"--help"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    for (const std::string& option : c.options) {
      // The line end and two blanks before the term and the two blanks after it make it match as a
      // whole: the line of /CI cannot stand in for /C.
      EXPECT_NE(r.out.find("\n  " + option + "  "), std::string::npos) << option << "\n" << r.out;
    }
    for (const char* item : {"\n  ORVALE3  ", "\n  SOURCE_DATE_EPOCH  ", "\n  ORVALE3_EMM  ",
                             "\n  ORVALE3_HEAP  ", "\n  0  ", "\n  2  ", "\n  4  "}) {
      EXPECT_NE(r.out.find(item), std::string::npos) << item << "\n" << r.out;
    }
    // Each item says what it is for and, for an option, its default.
    for (const std::string& item : help_items(r.out)) {
      // Only the slash options must name a default; --summary, the variables and the exit codes
      // are let through.
      if (item[0] == '/') {
        EXPECT_NE(item.find("default"), std::string::npos) << item;
      }
    }
  }
}

TEST(HelpAndMan, ManPagesSayWhatHelpSays) {
  if (!have_groff()) {
    return test_support::skip_or_fail_under_ci(
        "groff is not installed: the man pages are not checked");
  }
  e2e::Scratch dir;
  for (const Page& page : pages()) {
    e2e::Result help = e2e::run(page.exe, {"--help"}, dir.path());
    ASSERT_EQ(help.exit_code, 0) << page.program;
    const std::vector<std::string> items = help_items(help.out);
    // Without this floor, a help text whose titles are not recognized would give no items and the
    // loop below would check nothing.
    EXPECT_GE(items.size(), 8u) << page.program;
    int status = 0;
    // The -P options keep colour escapes and overstruck bold or underlined letters out of the
    // output, and collapse undoes the line filling, so an item can be found as one run of plain
    // words.
    const std::string text = collapse(e2e::shell_output(
        "groff -man -Tascii -P-c -P-b -P-u " + e2e::shell_quote(man_page(page.program)), &status));
    ASSERT_EQ(status, 0) << page.program;
    for (const std::string& item : items) {
      EXPECT_NE(text.find(item), std::string::npos) << page.program << ".1 lacks: " << item << "\n"
                                                    << text;
    }
  }
}

TEST(HelpAndMan, ManPagesRenderWithoutWarnings) {
  if (!have_groff()) {
    return test_support::skip_or_fail_under_ci(
        "groff is not installed: the man pages are not checked");
  }
  for (const Page& page : pages()) {
    const std::string file = e2e::shell_quote(man_page(page.program));
    int status = 0;
    // -z suppresses the formatted page and -ww turns on all warnings, so whatever is captured is a
    // diagnostic.
    EXPECT_EQ(e2e::shell_output("groff -man -ww -z -Tutf8 " + file + " 2>&1", &status), "")
        << page.program;
    EXPECT_EQ(status, 0) << page.program;
    // Where man is not installed the command exits 0 with no output, and both checks below hold.
    // The order of the redirections matters: stderr is sent to the captured output first and only
    // then is stdout dropped; the other way round would lose the warnings too.
    std::string man = e2e::shell_output(
        "command -v man >/dev/null || exit 0; "
        "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " +
            file + " 2>&1 >/dev/null",
        &status);
    EXPECT_EQ(man, "") << page.program;
    EXPECT_EQ(status, 0) << page.program;
  }
}

}  // namespace
