/*
 * Gives the fuzz targets one scratch directory per process and the file helpers they share.
 * `set_up_process` must come first: it makes that directory current, and `clear_scratch` deletes
 * from whatever directory is current.
 */
#include "fuzz/fuzz_util.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "recstore/lexicon.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLexicon = "LEXICON.OVL";

// The scratch directory, removed when the fuzzer ends normally (after a
// crash it stays, with the files of the input that caused it).
std::string& scratch_dir() {
  static std::string dir;
  return dir;
}

void remove_scratch() {
  std::error_code ignored;
  // Step out first, so that the process is not left in a deleted directory.
  fs::current_path(fs::temp_directory_path(), ignored);
  fs::remove_all(scratch_dir(), ignored);
}

// The default word list, one token per line, as the build makes LEXICON.OVL.
std::vector<std::string> default_words() {
  std::ifstream in(ORV_SOURCE_DIR "/data/words.txt");
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    words.push_back(line);
  }
  // Reached when the word file is missing or empty, so that a lexicon can still be built.
  if (words.empty()) words = {"", "NULL", "AND", "THE", "OF", "PARISH", "REGISTER"};
  return words;
}

}  // namespace

void set_up_process() {
  static bool done = false;
  if (done) return;
  done = true;
  // A short name: the programs cut file names at 60 characters.
  std::string pattern = (fs::temp_directory_path() / "ofz.XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs a writable copy with its own end byte.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  fs::current_path(name.data());
  scratch_dir() = name.data();
  // Registered after the first call of scratch_dir(): exit handlers and static destructors run in
  // reverse order, so the string is still alive when remove_scratch reads it.
  std::atexit(remove_scratch);
  std::vector<uint8_t> lexicon = recstore::build_lexicon(default_words());
  write_file(kLexicon, std::string(lexicon.begin(), lexicon.end()));
  setenv("ORVALE3", name.data(), 1);
  unsetenv("ORVALE3_HEAP");
  unsetenv("ORVALE3_EMM");
  setenv("SOURCE_DATE_EPOCH", "825379200", 1);
  if (std::getenv("ORV_FUZZ_VERBOSE") == nullptr) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  }
}

void clear_scratch() {
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path())) {
    // Written only once per process, so it must outlive each clearing.
    if (entry.path().filename() == kLexicon) continue;
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

void write_file(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) throw std::runtime_error("cannot write " + name);
}

void write_file(const std::string& name, const std::string& bytes) {
  write_file(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  // A file that cannot be opened reads as empty.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::FILE* null_stream() {
  // Opened once and shared by all callers, so none of them may close it.
  static std::FILE* sink = std::fopen("/dev/null", "w");
  if (sink == nullptr) std::abort();
  return sink;
}

const uint8_t* split_at(const uint8_t* data, const uint8_t* end, const std::string& separator,
                        std::string* head) {
  // With separator "--", the input "ab--cd" gives head "ab" and returns the address of "cd";
  // without a match the head takes everything and the result is `end`.
  const uint8_t* at = std::search(data, end, separator.begin(), separator.end());
  head->assign(reinterpret_cast<const char*>(data), static_cast<size_t>(at - data));
  return at == end ? end : at + separator.size();
}

}  // namespace fuzz
