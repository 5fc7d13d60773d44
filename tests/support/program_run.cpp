/*
 * Starts a program with pipes on its three standard streams and lets a test talk to it. The
 * constructor forks and executes, send writes keys, and wait_for and finish both collect output
 * through pump, which appends to the one shared result. A descriptor of -1 means a closed stream
 * and a pid_ of -1 a child already reaped, and the other methods rely on both. finish closes the
 * input and takes the exit code, while the destructor kills a child that was not finished.
 */
#include "program_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace test_support {
namespace {

// Neither the caller's settings of the programs' own variables nor anything
// a run sets itself may come from the caller's environment.
bool inherited(const char* entry, const std::vector<std::string>& env) {
  for (const char* name : {"ORVALE3=", "ORVALE3_EMM=", "ORVALE3_HEAP=", "ORVALE3_DISK="}) {
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return false;
  }
  for (const std::string& set : env) {
    // The comparison includes the '=', so setting A=1 replaces an inherited A=2 but leaves AB=3
    // alone.
    size_t eq = set.find('=');
    if (eq != std::string::npos && std::strncmp(entry, set.c_str(), eq + 1) == 0) return false;
  }
  return true;
}

// The pointers lead into the strings, so texts must outlive them and stay unchanged. execve needs
// the null at the end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (std::string& t : texts) p.push_back(&t[0]);
  p.push_back(nullptr);
  return p;
}

// A minute without any output ends a wait.
constexpr int kIdleRounds = 600;
// 600 rounds of 100 ms make the 60 seconds.
constexpr int kRoundMs = 100;

}  // namespace

Program::Program(const std::string& exe, const std::vector<std::string>& args,
                 const std::string& cwd, const std::vector<std::string>& env) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    if (inherited(*e, env)) env_text.emplace_back(*e);
  }
  env_text.insert(env_text.end(), env.begin(), env.end());
  std::vector<std::string> argv_text = {exe};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> envp = pointers(env_text);
  std::vector<char*> argv = pointers(argv_text);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // If the child kept its own copy of in[1], it would not see the end of its input when the
    // parent closes that pipe.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    // The directory changes before execve, so a relative exe path is looked up from cwd. Failure
    // of either step shows as exit code 127.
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
  // A program that has ended must not kill the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
}

Program::~Program() {
  // finish sets pid_ to -1 after reaping, so this touches only a child still owned here.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (int fd : {in_, out_, err_}) {
    if (fd >= 0) ::close(fd);
  }
}

// Reads what is there, waiting up to timeout_ms: 1 when something was read,
// 0 when nothing came, -1 when both output streams have ended.
int Program::pump(int timeout_ms) {
  if (out_ < 0 && err_ < 0) return -1;
  // poll ignores a negative descriptor, so a stream that has ended needs no special case.
  struct pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) <= 0) return 0;
  int* fd_of[2] = {&out_, &err_};
  std::string* text_of[2] = {&result_.out, &result_.err};
  int got = 0;
  for (int i = 0; i < 2; ++i) {
    // A hang-up is read as well: the pipe may still hold output, and only a read of 0 bytes marks
    // its end.
    if (*fd_of[i] < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    char buf[65536];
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

bool Program::wait_for(const std::string& text, bool on_stderr) {
  const std::string& stream = on_stderr ? result_.err : result_.out;
  size_t& seen = on_stderr ? seen_err_ : seen_out_;
  for (int idle = 0; idle < kIdleRounds;) {
    if (stream.find(text, seen) != std::string::npos) break;
    int r = pump(kRoundMs);
    if (r < 0) break;
    // Output on either stream restarts the count, even when it is not the text waited for.
    idle = r == 0 ? idle + 1 : 0;
  }
  size_t at = stream.find(text, seen);
  if (at == std::string::npos) return false;
  // The next wait starts behind this match, so waiting twice for the same prompt needs two
  // prompts.
  seen = at + text.size();
  return true;
}

void Program::send(const std::string& keys) {
  // With SIGPIPE ignored, writing to a program that has ended fails here and closes the input.
  if (in_ >= 0 && !keys.empty() && ::write(in_, keys.data(), keys.size()) < 0) close_input();
}

void Program::close_input() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

void Program::signal(int sig) {
  // A pid of -1 would make kill address every process it may signal.
  if (pid_ > 0) kill(pid_, sig);
}

RunResult Program::finish() {
  // Closing the input first lets a program that reads to the end of its input finish.
  close_input();
  for (int idle = 0, r = 0; idle < kIdleRounds && (r = pump(kRoundMs)) >= 0;) {
    idle = r == 0 ? idle + 1 : 0;
  }
  if (pid_ > 0) {
    if (out_ >= 0 || err_ >= 0) kill(pid_, SIGKILL);  // hung: the test fails on its code
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    result_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
  }
  return result_;
}

RunResult run_program(const std::string& exe, const std::vector<std::string>& args,
                      const std::string& cwd, const std::vector<std::string>& env,
                      const std::string& keys) {
  Program program(exe, args, cwd, env);
  program.send(keys);
  return program.finish();
}

std::string shell_quote(const std::string& text) {
  std::string q = "'";
  // A quote inside closes the quoted text, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace test_support
