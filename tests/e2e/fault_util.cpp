#include "fault_util.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace fault_test {
namespace {

bool inherited(const char* entry) {
  for (const char* name : {"ORVALE3=", "ORVALE3_EMM=", "ORVALE3_HEAP=", "SOURCE_DATE_EPOCH="}) {
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return false;
  }
  return true;
}

constexpr int kIdleRounds = 600;  // a minute of silence ends a wait
constexpr int kRoundMs = 100;

}  // namespace

Program::Program(const std::string& path, const std::string& cwd, const std::string& lexicon_dir,
                 const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    if (inherited(*e)) env_text.emplace_back(*e);
  }
  env_text.push_back("ORVALE3=" + lexicon_dir);
  env_text.push_back("SOURCE_DATE_EPOCH=825379200");
  env_text.insert(env_text.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::vector<std::string> argv_text = {path};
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
  ::signal(SIGPIPE, SIG_IGN);  // a program that has ended must not kill the test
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

// 1 when something was read, 0 when nothing came, -1 when both streams ended.
int Program::pump(int timeout_ms) {
  if (out_ < 0 && err_ < 0) return -1;
  struct pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) <= 0) return 0;
  int* fd_of[2] = {&out_, &err_};
  std::string* text_of[2] = {&result_.out, &result_.err};
  int got = 0;
  for (int i = 0; i < 2; ++i) {
    if (*fd_of[i] < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    char buf[4096];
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

bool Program::wait_for(const std::string& text, bool on_err) {
  std::string& stream = on_err ? result_.err : result_.out;
  size_t& seen = seen_[on_err ? 1 : 0];
  for (int idle = 0; idle < kIdleRounds;) {
    size_t at = stream.find(text, seen);
    if (at != std::string::npos) {
      seen = at + text.size();
      return true;
    }
    int r = pump(kRoundMs);
    if (r < 0) break;
    idle = r == 0 ? idle + 1 : 0;
  }
  size_t at = stream.find(text, seen);
  if (at == std::string::npos) return false;
  seen = at + text.size();
  return true;
}

void Program::send(const std::string& keys) {
  if (in_ >= 0 && !keys.empty() && ::write(in_, keys.data(), keys.size()) < 0) {
    ::close(in_);
    in_ = -1;
  }
}

void Program::signal(int sig) { kill(pid_, sig); }

Result Program::finish() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  for (int idle = 0, r = 0; idle < kIdleRounds && (r = pump(kRoundMs)) >= 0;) {
    idle = r == 0 ? idle + 1 : 0;
  }
  if (pid_ > 0) {
    if (out_ >= 0 || err_ >= 0) kill(pid_, SIGKILL);  // hung
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    result_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
  }
  return result_;
}

Result run(const std::string& path, const std::string& cwd, const std::string& lexicon_dir,
           const std::vector<std::string>& args, const std::vector<std::string>& env,
           const std::string& keys) {
  Program program(path, cwd, lexicon_dir, args, env);
  program.send(keys);
  return program.finish();
}

std::string last_line(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') --end;
  size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  start = start == std::string::npos ? 0 : start + 1;
  return end > start ? text.substr(start, end - start) : "";
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool crashed(const Result& r) {
  return r.exit_code >= 128 || r.exit_code < 0 || r.err.find("Sanitizer") != std::string::npos ||
         r.err.find("runtime error") != std::string::npos;
}

void fill_leaving(const std::string& host_path, unsigned pages) {
  constexpr size_t kPage = 4096;
  int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + host_path);
  char block[kPage] = {};
  off_t size = 0;
  for (ssize_t n; (n = ::write(fd, block, sizeof block)) > 0;) size += n;
  // The pages the filler holds (a short last write still took a page), less
  // the ones to give back.
  const off_t page = static_cast<off_t>(kPage);
  off_t keep = (size + page - 1) / page * page - static_cast<off_t>(pages) * page;
  if (keep < 0 || ftruncate(fd, keep) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot make room on " + host_path);
  }
  ::close(fd);
}

}  // namespace fault_test
