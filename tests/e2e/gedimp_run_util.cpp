#include "gedimp_run_util.h"

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "recstore/lexicon.h"

extern char** environ;

namespace gedimp_test {
namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// The caller's settings for the program must not leak into a run.
bool inherited(const char* entry) {
  for (const char* name : {"ORVALE3=", "ORVALE3_EMM=", "ORVALE3_HEAP="}) {
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return false;
  }
  return true;
}

}  // namespace

ScratchDir::ScratchDir() {
  char pattern[] = "/tmp/gi.XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() { nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS); }

void ScratchDir::write(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(at(relative), std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + relative);
}

std::string ScratchDir::read(const std::string& relative) const {
  std::ifstream in(at(relative), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ScratchDir::exists(const std::string& relative) const {
  struct stat st;
  return ::stat(at(relative).c_str(), &st) == 0;
}

void ScratchDir::make_dir(const std::string& relative) const {
  if (::mkdir(at(relative).c_str(), 0755) != 0) throw std::runtime_error("mkdir " + relative);
}

void ScratchDir::write_lexicon() const {
  std::vector<uint8_t> bytes = recstore::build_lexicon({"NULL", "AND", "THE", "OF"});
  write("LEXICON.OVL", std::string(bytes.begin(), bytes.end()));
}

Gedimp::Gedimp(const std::string& cwd, const std::string& lexicon_dir,
               const std::vector<std::string>& args) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (inherited(*e)) env.push_back(*e);
  }
  if (!lexicon_dir.empty()) env.push_back("ORVALE3=" + lexicon_dir);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::vector<std::string> argv_text = {ORV_GEDIMP};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(&a[0]);
  argv.push_back(nullptr);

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
  fcntl(out_, F_SETFL, O_NONBLOCK);
  fcntl(err_, F_SETFL, O_NONBLOCK);
  ::signal(SIGPIPE, SIG_IGN);
}

Gedimp::~Gedimp() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    finish();
  }
}

// Reads what is there (waiting up to timeout_ms for something); false when
// both streams have ended.
bool Gedimp::pump(int timeout_ms) {
  struct pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  int open = (out_ >= 0) + (err_ >= 0);
  if (open == 0) return false;
  if (out_ < 0) fds[0].fd = -1;
  if (err_ < 0) fds[1].fd = -1;
  if (poll(fds, 2, timeout_ms) < 0 && errno != EINTR) return false;
  int* fd_of[2] = {&out_, &err_};
  std::string* text_of[2] = {&outcome_.out, &outcome_.err};
  for (int i = 0; i < 2; ++i) {
    if (*fd_of[i] < 0 || fds[i].revents == 0) continue;
    char buf[4096];
    ssize_t n = ::read(*fd_of[i], buf, sizeof buf);
    if (n > 0) {
      text_of[i]->append(buf, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      ::close(*fd_of[i]);
      *fd_of[i] = -1;
    }
  }
  return out_ >= 0 || err_ >= 0;
}

bool Gedimp::wait_for_err(const std::string& text) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (outcome_.err.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > give_up || !pump(100)) {
      return outcome_.err.find(text) != std::string::npos;
    }
  }
  return true;
}

void Gedimp::send(const std::string& keys) {
  if (in_ >= 0 && !keys.empty()) {
    ssize_t n = ::write(in_, keys.data(), keys.size());
    (void)n;
  }
}

void Gedimp::signal(int sig) { kill(pid_, sig); }

Outcome Gedimp::finish() {
  if (in_ >= 0) {
    ::close(in_);
    in_ = -1;
  }
  while (pump(1000)) {
  }
  if (pid_ > 0) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    outcome_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
  }
  return outcome_;
}

Outcome run_gedimp(const std::string& cwd, const std::string& lexicon_dir,
                   const std::vector<std::string>& args, const std::string& keys) {
  Gedimp child(cwd, lexicon_dir, args);
  child.send(keys);
  return child.finish();
}

}  // namespace gedimp_test
