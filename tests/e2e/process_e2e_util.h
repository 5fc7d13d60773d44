// What the end-to-end tests of whole conversions share: scratch directories,
// whole files, running the built programs with keys on standard input, a
// small real file system (tmpfs) for full disks, and reading the decoder's
// numbered messages off its console.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace e2e {

// A scratch directory with a short name (the programs cut names at 60
// characters), removed with everything in it.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return path_; }
  std::string at(const std::string& relative) const { return path_ + "/" + relative; }
  // Makes the subdirectory and returns its path.
  std::string dir(const std::string& relative) const;

 private:
  std::string path_;
};

// A tmpfs of `kilobytes` (a multiple of the 4 KB page) mounted on an
// existing empty directory, unmounted again at the end; `mounted` is false
// when the mount is refused (not root, no permission, no tmpfs).
class SmallDisk {
 public:
  SmallDisk(const std::string& dir, unsigned kilobytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string dir_;
  bool mounted_ = false;
};

std::string read_file(const std::string& path);  // "" when missing
void write_file(const std::string& path, const std::string& bytes);
bool file_exists(const std::string& path);
// Moves a file, also to another file system (copy, then remove).
void move_file(const std::string& from, const std::string& to);
void copy_file(const std::string& from, const std::string& to);
// The regular files of a directory, by name, sorted.
std::vector<std::string> list_files(const std::string& dir);
// Output of a shell command (standard output only) and its exit status.
std::string shell_output(const std::string& command, int* status);
// Quotes a text for the shell.
std::string shell_quote(const std::string& text);

// The built programs and the default dictionary's directory.
std::string gedimp_path();
std::string gedexp_path();
std::string edbtool_path();
std::string lexicon_dir();
std::string source_path(const std::string& relative);  // in the source tree

struct Result {
  int exit_code = -1;  // 128 + signal when killed
  std::string out;
  std::string err;
};

// One run of a program in `cwd`: ORVALE3 names the default dictionary,
// SOURCE_DATE_EPOCH is fixed (the encoder's HEAD DATE), `env` ("NAME=value")
// is added; none of the caller's ORVALE3* settings leak in. Standard input is
// a pipe that the test writes keys into.
class Program {
 public:
  Program(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
          const std::vector<std::string>& env = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Reads the console until `text` appears on standard output (or standard
  // error) after what the previous wait on that stream found. False when the
  // program ends first or says nothing for a minute (a hung program cannot
  // hang the tests).
  bool wait_for(const std::string& text, bool on_stderr);
  // The console read so far.
  const std::string& out() const { return result_.out; }
  const std::string& err() const { return result_.err; }
  void send(const std::string& keys);
  // Closes standard input, reads everything, waits for the end.
  Result finish();

 private:
  int pump(int timeout_ms);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  Result result_;
  size_t seen_out_ = 0, seen_err_ = 0;
};

// A whole run with `keys` as all of standard input.
Result run(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& keys = "");

// The decoder's numbered messages ("57: Msg: 201: Unidentified Tag: FOO "),
// counted by their number ("201"); "312 Can't find CRI in table" counts as
// 312. Fatal lines are not numbered messages.
std::map<std::string, int> message_counts(const std::string& console);
// The same as one line for a failure message: "010 x3, 201 x12".
std::string describe_counts(const std::map<std::string, int>& counts);
// The message lines with a given number, whole.
std::vector<std::string> message_lines(const std::string& console, const std::string& number);

}  // namespace e2e
