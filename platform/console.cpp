// One key without echo, and the interrupt flag set by SIGINT/SIGQUIT/SIGTERM.
#include "platform/console.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/files.h"

namespace platform {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
bool g_handler_installed = false;
constexpr int kInterruptSignals[] = {SIGINT, SIGQUIT, SIGTERM};

extern "C" void on_interrupt_signal(int) { g_interrupted = 1; }

void interrupt_signal_set(sigset_t* set) {
  sigemptyset(set);
  for (int sig : kInterruptSignals) sigaddset(set, sig);
}

// One byte of standard input. The interrupt signals stay blocked except
// inside ppoll, so one that comes between the look at the flag and the wait
// still ends the wait instead of being noticed only after the next key.
int wait_for_byte() {
  sigset_t blocked, previous;
  interrupt_signal_set(&blocked);
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  int result = -1;
  while (!g_interrupted) {
    struct pollfd in = {STDIN_FILENO, POLLIN, 0};
    if (ppoll(&in, 1, nullptr, &previous) < 0) {
      if (errno == EINTR) continue;  // the flag is looked at again
      break;
    }
    unsigned char byte;
    ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    if (n == 1) {
      result = byte;
      break;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    break;  // end of file, closed or unreadable: no key can ever come
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

void set_terminal(const struct termios& mode) {
  while (tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0 && errno == EINTR) {
  }
}

}  // namespace

int read_key() {
  // The user may change media while the program waits.
  forget_directory_listings();
  struct termios saved;
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) return wait_for_byte();
  // ISIG stays on, so Ctrl-C and Ctrl-\ still raise the interrupt signals.
  struct termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  set_terminal(raw);
  int key = wait_for_byte();
  set_terminal(saved);
  return key;
}

void install_interrupt_handler() {
  if (g_handler_installed) return;
  struct sigaction action = {};
  action.sa_handler = on_interrupt_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking call returns EINTR so the flag is seen.
  action.sa_flags = 0;
  for (int sig : kInterruptSignals) sigaction(sig, &action, nullptr);
  g_handler_installed = true;
}

bool interrupt_requested() { return g_interrupted != 0; }

void set_interrupt_requested(bool on) { g_interrupted = on ? 1 : 0; }

}  // namespace platform
