// read_key from pipes, files, a closed input and a terminal; the interrupt flag.
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "temp_dir_util.h"
#include "tests/support/ci_skip.h"

namespace {

using platform::read_key;

// Each test puts its own input on descriptor 0; the fixture saves and
// restores the real one (which may be closed when the tests run).
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_stdin_ = dup(STDIN_FILENO);
    // With descriptor 0 taken, no pipe or terminal a test makes can land there.
    if (saved_stdin_ < 0) open("/dev/null", O_RDONLY);
    platform::install_interrupt_handler();
    platform::set_interrupt_requested(false);
  }
  void TearDown() override {
    platform::set_interrupt_requested(false);
    if (saved_stdin_ >= 0) {
      dup2(saved_stdin_, STDIN_FILENO);
      close(saved_stdin_);
    } else {
      close(STDIN_FILENO);
    }
  }
  // Puts `fd` on standard input (-1: a closed input).
  static void use_stdin(int fd) {
    if (fd < 0) {
      close(STDIN_FILENO);
      return;
    }
    dup2(fd, STDIN_FILENO);
    close(fd);
  }
  int saved_stdin_ = -1;
};

TEST_F(ConsoleTest, PipeGivesBytesThenEndOfInput) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_EQ(write(p[1], "k\xff\n", 3), 3);
  close(p[1]);
  use_stdin(p[0]);
  EXPECT_EQ(read_key(), 'k');
  EXPECT_EQ(read_key(), 0xFF);  // a byte, not a failure
  EXPECT_EQ(read_key(), '\n');
  EXPECT_EQ(read_key(), -1);  // no key can ever come
  EXPECT_EQ(read_key(), -1);
}

TEST_F(ConsoleTest, FileAndClosedInput) {
  platform_test::TempDir dir;
  dir.write_file("keys", "xy");
  use_stdin(open(dir.at("keys").c_str(), O_RDONLY));
  EXPECT_EQ(read_key(), 'x');
  EXPECT_EQ(read_key(), 'y');
  EXPECT_EQ(read_key(), -1);
  use_stdin(-1);
  EXPECT_EQ(read_key(), -1);
  use_stdin(open(dir.at("keys").c_str(), O_WRONLY));  // unreadable
  EXPECT_EQ(read_key(), -1);
}

TEST_F(ConsoleTest, SignalsSetTheFlag) {
  for (int sig : {SIGINT, SIGQUIT, SIGTERM}) {
    platform::set_interrupt_requested(false);
    EXPECT_FALSE(platform::interrupt_requested());
    ASSERT_EQ(raise(sig), 0);
    EXPECT_TRUE(platform::interrupt_requested()) << sig;
  }
  platform::install_interrupt_handler();  // a second install changes nothing
  platform::set_interrupt_requested(false);
  ASSERT_EQ(raise(SIGINT), 0);
  EXPECT_TRUE(platform::interrupt_requested());
}

TEST_F(ConsoleTest, RaisedFlagEndsTheWaitAtOnce) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_EQ(write(p[1], "k", 1), 1);
  use_stdin(p[0]);
  platform::set_interrupt_requested(true);
  EXPECT_EQ(read_key(), -1);
  platform::set_interrupt_requested(false);
  EXPECT_EQ(read_key(), 'k');
  close(p[1]);
}

// The state letter of a thread in /proc ('S' while it sleeps in a wait).
char thread_state(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  size_t paren = line.rfind(')');
  return paren == std::string::npos || paren + 2 >= line.size() ? '?' : line[paren + 2];
}

TEST_F(ConsoleTest, InterruptWhileWaitingGivesMinusOne) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);  // the write end stays open: no key, no end of input
  use_stdin(p[0]);
  pthread_t waiter = pthread_self();
  pid_t waiter_tid = static_cast<pid_t>(syscall(SYS_gettid));
  std::thread interrupter([&] {
    // Signal once the waiter sleeps; should it not get there, the signal
    // still ends the wait through the flag.
    for (int i = 0; i < 2000 && thread_state(waiter_tid) != 'S'; ++i) usleep(1000);
    pthread_kill(waiter, SIGINT);
  });
  EXPECT_EQ(read_key(), -1);
  interrupter.join();
  EXPECT_TRUE(platform::interrupt_requested());
  close(p[1]);
}

TEST_F(ConsoleTest, TerminalIsReadRawAndRestored) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
    return test_support::skip_or_fail_under_ci("no pseudo terminal");
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) return test_support::skip_or_fail_under_ci("no pseudo terminal slave");
  struct termios before;
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);
  use_stdin(dup(slave));
  std::atomic<bool> saw_raw{false};
  std::thread typist([&] {
    // The key is typed only once the terminal is raw, as a person would
    // press it after the prompt; a cooked terminal would hold it back.
    struct termios now;
    for (int i = 0; i < 2000; ++i) {
      if (tcgetattr(slave, &now) == 0 && !(now.c_lflag & (ICANON | ECHO))) {
        saw_raw = true;
        break;
      }
      usleep(1000);
    }
    if (write(master, saw_raw ? "q" : "q\n", saw_raw ? 1 : 2) < 0) return;
  });
  int key = read_key();
  typist.join();
  EXPECT_TRUE(saw_raw);
  EXPECT_EQ(key, 'q');
  struct termios after;
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  close(slave);
  close(master);
}

}  // namespace
