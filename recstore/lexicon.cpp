// The token dictionary LEXICON.OVL: loading (every offset checked), lookups
// and the builder used by the tools.
//
// The file comes from outside, so nothing in it is trusted: the header must
// carry the magic, the size must cover the offset table, and every offset
// must point into the string block at a string that ends there. A file that
// breaks any of these is refused as a whole ("missing or bad LEXICON.OVL"),
// so no token ever reads past the block.
#include "recstore/lexicon.h"

#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/self_path.h"
#include "recstore/coding.h"

namespace recstore {
namespace {

constexpr uint16_t kLexiconMagic = 0xFFFE;
constexpr size_t kHeaderSize = 16;
constexpr size_t kMagicAt = 0;
constexpr size_t kSizeAt = 4;   // bytes after the header: offset table and strings
constexpr size_t kCountAt = 6;  // number of tokens, N
constexpr size_t kMaxDirLength = 51;
constexpr const char* kFileName = "LEXICON.OVL";
// The installed dictionary's directory, from the programs' bin/ directory
// (the install rules of the top CMakeLists.txt put it there).
constexpr const char* kInstalledFromBin = "../share/orvale3/";

bool read_exact(platform::File& file, uint8_t* buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    size_t got = 0;
    if (file.read(buf + done, n - done, &got) != platform::IoStatus::Ok || got == 0) return false;
    done += got;
  }
  return true;
}

}  // namespace

StoreError TokenDictionary::dictionary_path(const char* orvale3, std::string* path) {
  path->clear();
  // DOS cannot hold an empty variable (SET ORVALE3= removes it), so an empty
  // value means the current directory, like an unset one.
  if (orvale3 != nullptr && orvale3[0] != '\0') {
    std::string dir(orvale3);
    if (dir.size() > kMaxDirLength) return StoreError::kBadLexicon;
    for (char& c : dir) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const char last = dir.back();
    if (last != '\\' && last != ':' && last != '/') dir += '\\';
    *path = dir;
  }
  *path += kFileName;
  return StoreError::kOk;
}

std::string TokenDictionary::installed_path() {
  const std::string dir = platform::executable_directory();
  if (dir.empty()) return "";
  return dir + "/" + kInstalledFromBin + kFileName;
}

StoreError TokenDictionary::load_dictionary() {
  const char* orvale3 = std::getenv("ORVALE3");
  std::string path;
  StoreError err = dictionary_path(orvale3, &path);
  if (err != StoreError::kOk) {
    *this = TokenDictionary();
    return err;
  }
  // ORVALE3 names the one directory to use: a dictionary from elsewhere
  // would number the footnote words differently without a word.
  const bool orvale3_set = orvale3 != nullptr && orvale3[0] != '\0';
  if (orvale3_set || platform::file_exists(path)) return load_from(path);
  const std::string installed = installed_path();
  if (installed.empty()) return load_from(path);
  return load_from_host(installed);
}

StoreError TokenDictionary::load_from(const std::string& dos_path) {
  *this = TokenDictionary();
  platform::File file;
  if (!file.open(dos_path, platform::OpenMode::Read)) return StoreError::kBadLexicon;
  return load_open(file);
}

StoreError TokenDictionary::load_from_host(const std::string& host_path) {
  *this = TokenDictionary();
  platform::File file;
  if (!file.open_host(host_path, platform::OpenMode::Read)) return StoreError::kBadLexicon;
  return load_open(file);
}

StoreError TokenDictionary::load_open(platform::File& file) {
  uint8_t head[kHeaderSize];
  if (!read_exact(file, head, kHeaderSize)) return StoreError::kBadLexicon;
  if (get_le16(head + kMagicAt) != kLexiconMagic) return StoreError::kBadLexicon;
  const size_t size = get_le16(head + kSizeAt);
  const size_t count = get_le16(head + kCountAt);
  const size_t table_size = 2 * count;
  if (size < table_size) return StoreError::kBadLexicon;

  std::vector<uint8_t> table;
  std::vector<char> strings;
  try {
    table.resize(table_size);
    strings.resize(size - table_size);
    offsets_.reserve(count);
    first_.reserve(count);
  } catch (const std::bad_alloc&) {
    *this = TokenDictionary();
    return StoreError::kInsufficientMemory;
  }
  if (!read_exact(file, table.data(), table.size())) return StoreError::kBadLexicon;
  if (!read_exact(file, reinterpret_cast<uint8_t*>(strings.data()), strings.size())) {
    return StoreError::kBadLexicon;
  }
  file.close();

  // A string starting at or before the block's last NUL ends inside the block.
  size_t ends_before = 0;  // one past the last NUL; 0 when there is none
  for (size_t i = strings.size(); i > 0; --i) {
    if (strings[i - 1] == '\0') {
      ends_before = i;
      break;
    }
  }
  const size_t block_start = kHeaderSize + table_size;
  for (size_t k = 0; k < count; ++k) {
    const size_t offset = get_le16(table.data() + 2 * k);
    if (offset < block_start || offset - block_start >= ends_before) {
      *this = TokenDictionary();
      return StoreError::kBadLexicon;
    }
    offsets_.push_back(static_cast<uint32_t>(offset - block_start));
  }
  strings_ = std::move(strings);
  try {
    // emplace keeps the first token of each text: the first match wins.
    for (size_t k = 0; k < count; ++k) {
      first_.emplace(std::string(strings_.data() + offsets_[k]), static_cast<uint16_t>(k));
    }
  } catch (const std::bad_alloc&) {
    *this = TokenDictionary();
    return StoreError::kInsufficientMemory;
  }
  return StoreError::kOk;
}

const char* TokenDictionary::token_text(uint16_t k) const {
  if (k >= offsets_.size()) return nullptr;
  return strings_.data() + offsets_[k];
}

uint16_t TokenDictionary::find_token(const char* text) const {
  if (text == nullptr) return 0;
  auto found = first_.find(std::string(text));
  // Token 0 is the answer for "none" as well, so it can never be found.
  return found == first_.end() ? 0 : found->second;
}

std::vector<uint8_t> build_lexicon(const std::vector<std::string>& words) {
  const size_t count = words.size();
  if (count > 0xFFFF) return {};
  std::vector<uint8_t> out(kHeaderSize + 2 * count, 0);
  put_le16(out.data() + kMagicAt, kLexiconMagic);
  put_le16(out.data() + kCountAt, static_cast<uint16_t>(count));
  for (size_t k = 0; k < count; ++k) {
    const std::string& word = words[k];
    // Offsets are 16-bit and a NUL would end the token early.
    if (out.size() > 0xFFFF || word.find('\0') != std::string::npos) return {};
    put_le16(out.data() + kHeaderSize + 2 * k, static_cast<uint16_t>(out.size()));
    out.insert(out.end(), word.begin(), word.end());
    out.push_back(0);
  }
  const size_t size = out.size() - kHeaderSize;
  if (size > 0xFFFF) return {};
  put_le16(out.data() + kSizeAt, static_cast<uint16_t>(size));
  return out;
}

}  // namespace recstore
