/*
 * Runs the decoder and the encoder as calls inside the current process and returns exit code,
 * standard output and error text as an Outcome. The decoder writes to streams it is handed, so
 * memory streams catch its text; the encoder prints to the process's own stdout and stderr, so
 * their descriptors are pointed at temporary files for the run. WorkDir changes process-wide
 * state, the current directory and environment variables, so relative file names in a run resolve
 * inside it while it lives.
 */
#include "inprocess_util.h"

#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "decoder/context.h"
#include "decoder/driver.h"
#include "encoder/context.h"
#include "encoder/driver.h"
#include "recstore/lexicon.h"

namespace fault_test {
namespace fs = std::filesystem;

WorkDir::WorkDir() {
  char pattern[] = "/tmp/gf.XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  // mkdtemp has put the real name into the array itself, so the copy must wait until here.
  path_ = pattern;
  previous_ = fs::current_path().string();
  fs::current_path(path_);
  std::vector<uint8_t> lexicon = recstore::build_lexicon({"NULL", "AND", "THE", "OF", "PARISH"});
  write("LEXICON.OVL", std::string(lexicon.begin(), lexicon.end()));
  setenv("ORVALE3", path_.c_str(), 1);
  setenv("SOURCE_DATE_EPOCH", "825379200", 1);
}

WorkDir::~WorkDir() {
  // Step out before the tree is deleted; the error_code overload below keeps a failed removal from
  // throwing out of the destructor.
  fs::current_path(previous_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
  unsetenv("ORVALE3");
}

void WorkDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string WorkDir::read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WorkDir::exists(const std::string& name) const { return fs::exists(path_ + "/" + name); }

void WorkDir::clear() const {
  for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
    if (entry.path().filename() != "LEXICON.OVL") fs::remove(entry.path());
  }
}

namespace {

// A memory stream that gives its text back at the end.
class Capture {
 public:
  Capture() : stream_(open_memstream(&buf_, &len_)) {}
  ~Capture() {
    // Closing comes before the free, since fclose may still write to the buffer.
    std::fclose(stream_);
    std::free(buf_);
  }
  std::FILE* stream() { return stream_; }
  std::string text() {
    // open_memstream brings buf_ and len_ up to date only on a flush or close.
    std::fflush(stream_);
    return std::string(buf_, len_);
  }

 private:
  char* buf_ = nullptr;
  size_t len_ = 0;
  // Must stay declared after buf_ and len_: their null and zero initialisers would otherwise run
  // after open_memstream.
  std::FILE* stream_;
};

}  // namespace

Outcome run_gedimp(const std::vector<std::string>& args, const KeyAction& on_key) {
  std::vector<std::string> all = {"gedimp"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<const char*> argv;
  // These pointers borrow from `all`, which must not grow from here on.
  for (const std::string& a : all) argv.push_back(a.c_str());
  Capture out, err;
  Outcome run;
  {
    // The Decoder dies with this block, before the texts are read and the caller looks at memory.
    auto d = std::make_unique<decoder::Decoder>();
    d->console.out = out.stream();
    d->console.err = err.stream();
    int prompts = 0;
    decoder::Decoder* self = d.get();
    d->console.read_key = [&]() { return on_key ? on_key(*self, ++prompts) : -1; };
    run.exit_code = decoder::run_decoder(*d, static_cast<int>(argv.size()), argv.data());
  }
  run.out = out.text();
  run.err = err.text();
  return run;
}

namespace {

// One of the process's standard streams sent to a temporary file while it
// lives; `so_far` gives what came while it still catches, `text` ends the
// catch and gives all that came.
class CaughtStream {
 public:
  explicit CaughtStream(std::FILE* stream) : stream_(stream) {
    // Text buffered earlier goes to the old destination, not into the catch.
    std::fflush(stream_);
    saved_ = dup(fileno(stream_));
    sink_ = std::tmpfile();
    if (saved_ < 0 || sink_ == nullptr || dup2(fileno(sink_), fileno(stream_)) < 0) {
      throw std::runtime_error("cannot catch a standard stream");
    }
  }
  ~CaughtStream() {
    restore();
    std::fclose(sink_);
  }
  CaughtStream(const CaughtStream&) = delete;
  CaughtStream& operator=(const CaughtStream&) = delete;

  std::string so_far() {
    std::fflush(stream_);
    std::string all;
    char buf[4096];
    ssize_t n;
    // pread leaves alone the file offset that the redirected stream writes at. With 5000 bytes
    // caught, it reads 4096 at 0, 904 at 4096, then gets 0 and stops.
    for (off_t at = 0; (n = pread(fileno(sink_), buf, sizeof buf, at)) > 0; at += n) {
      all.append(buf, static_cast<size_t>(n));
    }
    return all;
  }

  std::string text() {
    restore();
    return so_far();
  }

 private:
  void restore() {
    // After text() has restored the stream, the destructor's call ends here.
    if (saved_ < 0) return;
    // Flush while the descriptor still names the file, or the buffered tail would escape to the
    // real stream.
    std::fflush(stream_);
    dup2(saved_, fileno(stream_));
    close(saved_);
    saved_ = -1;
  }

  std::FILE* stream_;
  int saved_ = -1;
  std::FILE* sink_ = nullptr;
};

}  // namespace

Outcome run_gedexp(const std::vector<std::string>& args, const EncoderKeyAction& on_key) {
  std::vector<std::string> all = {"gedexp"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<const char*> argv;
  for (const std::string& a : all) argv.push_back(a.c_str());
  // The encoder prints with printf: its standard streams go to files for
  // the run.
  CaughtStream out(stdout);
  CaughtStream err(stderr);
  Outcome run;
  {
    auto enc = std::make_unique<encoder::Encoder>();
    encoder::WriterConsole console;
    int prompts = 0;
    console.read_key = [&]() { return on_key ? on_key(out.so_far(), ++prompts) : -1; };
    enc->writer.set_console(console);
    run.exit_code = encoder::run_program(*enc, static_cast<int>(argv.size()), argv.data());
  }
  run.out = out.text();
  run.err = err.text();
  return run;
}

}  // namespace fault_test
