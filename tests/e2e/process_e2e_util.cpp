/*
 * Runs the built programs as child processes for the end-to-end tests and turns their console text
 * into counts that a test can compare. Each run gets the same base environment, built by run_env,
 * so its output does not depend on the dictionary or the clock of the machine. The console readers
 * share one regular expression, so counting and listing agree on what a message is.
 */
#include "process_e2e_util.h"

#include <dirent.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace {

// 14 MAR 1996, so that every HEAD DATE line is the same.
constexpr const char* kFixedClock = "SOURCE_DATE_EPOCH=826761600";

}  // namespace

std::string Scratch::dir(const std::string& relative) const {
  std::string p = at(relative);
  // An existing directory is accepted, so repeated calls are harmless; only one level is made, so
  // the parent must exist.
  if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) throw std::runtime_error("mkdir " + p);
  return p;
}

void copy_file(const std::string& from, const std::string& to) {
  // read_file returns "" for a missing file, so without this check the copy would be an empty file
  // instead of an error.
  if (!file_exists(from)) throw std::runtime_error("no file " + from);
  write_file(to, read_file(from));
}

void move_file(const std::string& from, const std::string& to) {
  copy_file(from, to);
  if (::unlink(from.c_str()) != 0) throw std::runtime_error("cannot remove " + from);
}

std::vector<std::string> list_files(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (struct dirent* e = readdir(d)) {
    // Drops subdirectories, including "." and "..".
    if (file_exists(dir + "/" + e->d_name)) names.push_back(e->d_name);
  }
  closedir(d);
  // readdir promises no order; sorting makes lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string shell_output(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    *status = -1;
    return out;
  }
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  // pclose waits for the shell, so the output is read to its end first; a command ended by a
  // signal gives -1, not an exit code.
  int rc = pclose(pipe);
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

std::string gedimp_path() { return ORV_GEDIMP; }
std::string gedexp_path() { return ORV_GEDEXP; }
std::string edbtool_path() { return ORV_EDBTOOL; }
std::string lexicon_dir() { return std::string(ORV_BINARY_DIR) + "/data"; }
std::string source_path(const std::string& relative) {
  return std::string(ORV_SOURCE_DIR) + "/" + relative;
}

namespace {

std::vector<std::string> run_env(const std::vector<std::string>& env) {
  std::vector<std::string> all = {"ORVALE3=" + lexicon_dir(), kFixedClock};
  all.insert(all.end(), env.begin(), env.end());
  return all;
}

}  // namespace

Program::Program(const std::string& exe, const std::vector<std::string>& args,
                 const std::string& cwd, const std::vector<std::string>& env)
    : test_support::Program(exe, args, cwd, run_env(env)) {}

Result run(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& keys) {
  Program p(exe, args, cwd);
  p.send(keys);
  return p.finish();
}

namespace {
const std::regex& message_line() {
  // The class after the three digits takes a colon or a blank, so both "201: ..." and "312 Can't
  // ..." match, while "2011" does not.
  static const std::regex re("^[0-9]+: Msg: ([0-9]{3})[: ].*$");
  return re;
}
}  // namespace

std::map<std::string, int> message_counts(const std::string& console) {
  std::map<std::string, int> counts;
  std::istringstream lines(console);
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_match(line, m, message_line())) ++counts[m[1]];
  }
  return counts;
}

// The map is ordered by number, so equal counts give equal text; no messages give "".
std::string describe_counts(const std::map<std::string, int>& counts) {
  std::string text;
  for (const auto& c : counts) {
    if (!text.empty()) text += ", ";
    text += c.first + " x" + std::to_string(c.second);
  }
  return text;
}

std::vector<std::string> message_lines(const std::string& console, const std::string& number) {
  std::vector<std::string> found;
  std::istringstream lines(console);
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    // Numbers compare as text: "10" does not find "010".
    if (std::regex_match(line, m, message_line()) && m[1] == number) found.push_back(line);
  }
  return found;
}

}  // namespace e2e
