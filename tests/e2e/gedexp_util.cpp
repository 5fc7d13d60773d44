#include "gedexp_util.h"

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/files.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/lexicon.h"

extern char** environ;

namespace gedexp_test {
namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

uint8_t* new_record(recstore::RecordStore& store, recstore::RecordKind kind, uint16_t* n) {
  if (store.add_record(kind, n) != recstore::kOk) throw std::runtime_error("add_record");
  uint8_t* record = store.record_ptr(kind, *n);
  if (record == nullptr) throw std::runtime_error("record_ptr");
  return record;
}

// Neither a test's own settings nor the caller's environment may change
// what the program does, except where a test asks for it.
bool inherited(const char* entry) {
  for (const char* name : {"ORVALE3=", "ORVALE3_EMM=", "ORVALE3_HEAP=", "SOURCE_DATE_EPOCH="}) {
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return false;
  }
  return true;
}

}  // namespace

TempDir::TempDir() {
  char pattern[] = "/tmp/gx.XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() { nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS); }

TmpfsMount::TmpfsMount(unsigned kilobytes) {
  std::string options = "size=" + std::to_string(kilobytes) + "k";
  mounted_ =
      geteuid() == 0 && ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TmpfsMount::~TmpfsMount() {
  if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
}

std::string read_file(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& host_path, const std::string& bytes) {
  std::ofstream out(host_path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + host_path);
}

bool exists(const std::string& host_path) {
  struct stat st;
  return ::stat(host_path.c_str(), &st) == 0;
}

void fill_up(const std::string& host_path) {
  int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + host_path);
  char block[4096] = {};
  while (::write(fd, block, sizeof block) > 0) {
  }
  while (::write(fd, block, 1) > 0) {
  }
  ::close(fd);
}

Database::Database() {
  store_.set_format_version(2);
  recstore::init_header(store_);
  recstore::put_le16(store_.header() + recstore::header::kMagic, recstore::header::kMagicV2);
}

uint16_t Database::subject(uint16_t number, uint16_t father, uint16_t mother) {
  uint16_t n = 0;
  uint8_t* s = new_record(store_, recstore::RecordKind::Subject, &n);
  recstore::init_subject(s);
  recstore::put_be16(s + recstore::subject::kFather, father);
  recstore::put_be16(s + recstore::subject::kMother, mother);
  recstore::put_le16(s + recstore::subject::kNumber, number);
  return n;
}

uint16_t Database::marriage(uint16_t number, uint16_t husband, uint16_t wife) {
  uint16_t n = 0;
  uint8_t* m = new_record(store_, recstore::RecordKind::Marriage, &n);
  recstore::init_marriage(m);
  recstore::put_be16(m + recstore::marriage::kHusband, husband);
  recstore::put_be16(m + recstore::marriage::kWife, wife);
  recstore::put_le16(m + recstore::marriage::kNumber, number);
  return n;
}

uint16_t Database::footnote(std::vector<uint16_t> words) {
  uint16_t n = 0;
  uint8_t* f = new_record(store_, recstore::RecordKind::Footnote, &n);
  words.resize(recstore::footnote::kWords);
  for (unsigned i = 0; i < recstore::footnote::kWords; ++i) recstore::put_le16(f + 2 * i, words[i]);
  return n;
}

void Database::write(const std::string& host_path) {
  platform::File file;
  if (!file.open_host(host_path, platform::OpenMode::Write)) {
    throw std::runtime_error("cannot create " + host_path);
  }
  if (recstore::write_database(store_, file) != recstore::kOk) {
    throw std::runtime_error("write_database");
  }
}

void write_lexicon(const std::string& dir) {
  std::vector<uint8_t> bytes = recstore::build_lexicon({"the", "parish", "register", "of"});
  write_file(dir + "/LEXICON.OVL", std::string(bytes.begin(), bytes.end()));
}

Child::Child(const std::string& cwd, const std::string& lexicon_dir,
             const std::vector<std::string>& args, const std::vector<std::string>& extra_env) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (inherited(*e)) env.emplace_back(*e);
  }
  env.push_back("ORVALE3=" + lexicon_dir);
  env.push_back("SOURCE_DATE_EPOCH=825379200");  // 27 FEB 1996
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::vector<std::string> argv_strings = {ORV_GEDEXP};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_strings) argv.push_back(&a[0]);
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
  // A program that has ended must not kill the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
}

Child::~Child() {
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
int Child::pump(int timeout_ms) {
  if (out_ < 0 && err_ < 0) return -1;
  struct pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) <= 0) return 0;
  char buf[4096];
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

// A minute without any output ends a wait: a broken program cannot hang the
// tests.
constexpr int kIdleRounds = 600;
constexpr int kRoundMs = 100;

bool Child::wait_for(const std::string& text, bool on_stderr) {
  std::string& stream = on_stderr ? result_.err : result_.out;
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

void Child::send(const std::string& keys) {
  if (in_ >= 0 && ::write(in_, keys.data(), keys.size()) < 0) close_input();
}

void Child::close_input() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

void Child::signal(int sig) { kill(pid_, sig); }

RunResult Child::finish() {
  close_input();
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

RunResult run_gedexp(const std::string& cwd, const std::string& lexicon_dir,
                     const std::vector<std::string>& args, const std::string& keys,
                     const std::vector<std::string>& extra_env) {
  Child child(cwd, lexicon_dir, args, extra_env);
  child.send(keys);
  return child.finish();
}

}  // namespace gedexp_test
