#include "process_e2e_util.h"

#include <dirent.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {
namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// Neither the caller's settings of the programs' own variables nor a clock
// override may change what a run does.
bool inherited(const char* entry) {
  for (const char* name : {"ORVALE3=", "ORVALE3_EMM=", "ORVALE3_HEAP=", "SOURCE_DATE_EPOCH="}) {
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return false;
  }
  return true;
}

// 14 MAR 1996, so that every HEAD DATE line is the same.
constexpr const char* kFixedClock = "SOURCE_DATE_EPOCH=826761600";

}  // namespace

Scratch::Scratch() {
  char pattern[] = "/tmp/rt.XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

Scratch::~Scratch() { nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS); }

std::string Scratch::dir(const std::string& relative) const {
  std::string p = at(relative);
  if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) throw std::runtime_error("mkdir " + p);
  return p;
}

SmallDisk::SmallDisk(const std::string& dir, unsigned kilobytes) : dir_(dir) {
  std::string options = "size=" + std::to_string(kilobytes) + "k";
  mounted_ = geteuid() == 0 && ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void copy_file(const std::string& from, const std::string& to) {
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
    if (file_exists(dir + "/" + e->d_name)) names.push_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string shell_quote(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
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

Program::Program(const std::string& exe, const std::vector<std::string>& args,
                 const std::string& cwd, const std::vector<std::string>& env_add) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (inherited(*e)) env.emplace_back(*e);
  }
  env.push_back("ORVALE3=" + lexicon_dir());
  env.push_back(kFixedClock);
  env.insert(env.end(), env_add.begin(), env_add.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::vector<std::string> argv_strings = {exe};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_strings) argv.push_back(&a[0]);
  argv.push_back(nullptr);

  // A program that has ended must not kill the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    if (chdir(cwd.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
}

Program::~Program() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {in_, out_, err_}) {
    if (fd >= 0) ::close(fd);
  }
}

// Reads what is there, waiting up to timeout_ms: 1 when something was read,
// 0 when nothing came, -1 when both output streams have ended.
int Program::pump(int timeout_ms) {
  if (out_ < 0 && err_ < 0) return -1;
  struct pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) <= 0) return 0;
  char buf[65536];
  int* fd_of[2] = {&out_, &err_};
  std::string* text_of[2] = {&result_.out, &result_.err};
  int got = 0;
  for (int i = 0; i < 2; ++i) {
    if (*fd_of[i] < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    ssize_t n = ::read(*fd_of[i], buf, sizeof buf);
    if (n > 0) {
      text_of[i]->append(buf, static_cast<size_t>(n));
      got = 1;
    } else if (n == 0 || errno != EINTR) {
      ::close(*fd_of[i]);
      *fd_of[i] = -1;
    }
  }
  return (out_ < 0 && err_ < 0) ? -1 : got;
}

constexpr int kIdleRounds = 600;
constexpr int kRoundMs = 100;

bool Program::wait_for(const std::string& text, bool on_stderr) {
  const std::string& stream = on_stderr ? result_.err : result_.out;
  size_t& seen = on_stderr ? seen_err_ : seen_out_;
  for (int idle = 0; idle < kIdleRounds;) {
    size_t at = stream.find(text, seen);
    if (at != std::string::npos) {
      seen = at + text.size();
      return true;
    }
    int r = pump(kRoundMs);
    if (r < 0) {
      at = stream.find(text, seen);
      if (at == std::string::npos) return false;
      seen = at + text.size();
      return true;
    }
    idle = r == 0 ? idle + 1 : 0;
  }
  return false;
}

void Program::send(const std::string& keys) {
  if (in_ >= 0 && ::write(in_, keys.data(), keys.size()) < 0) {
    ::close(in_);
    in_ = -1;
  }
}

Result Program::finish() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  for (int idle = 0, r = 0; idle < kIdleRounds && (r = pump(kRoundMs)) >= 0;) {
    idle = r == 0 ? idle + 1 : 0;
  }
  int status = 0;
  if (pid_ > 0) {
    if (out_ >= 0 || err_ >= 0) kill(pid_, SIGKILL);  // hung: the test fails on its code
    if (waitpid(pid_, &status, 0) == pid_) {
      result_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_ = -1;
  }
  return result_;
}

Result run(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& keys) {
  Program p(exe, args, cwd);
  p.send(keys);
  return p.finish();
}

namespace {
const std::regex& message_line() {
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
    if (std::regex_match(line, m, message_line()) && m[1] == number) found.push_back(line);
  }
  return found;
}

}  // namespace e2e
