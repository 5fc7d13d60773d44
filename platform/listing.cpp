// Directory listings for name resolution: each directory is read once per
// DirectoryListingScope instead of once per name that is not there as
// spelled, and a name that is not there at all costs no look at the host.
//
// A lookup gives what a fresh scan would give as long as only this program
// changes the directories: files it creates are entered as they are made
// (note_created), and a key wait, where the user may change media, forgets
// every listing. A directory is known by its device and inode, not by its
// spelling, so that a file made under one spelling of a directory ("a/x")
// is seen under every other ("./a/x", or a link to "a").
#include "platform/listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace listing {
namespace {

// DOS names know no case beyond ASCII; bytes above 0x7F compare exactly.
std::string folded(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

struct DirId {
  dev_t dev;
  ino_t ino;
  bool operator==(const DirId& o) const { return dev == o.dev && ino == o.ino; }
};
struct DirIdHash {
  size_t operator()(const DirId& id) const {
    return std::hash<uint64_t>()(static_cast<uint64_t>(id.ino) * 31 +
                                 static_cast<uint64_t>(id.dev));
  }
};

// A directory's entries by folded name, the first in byte order for each,
// with its type as the directory gave it (DT_UNKNOWN when it did not).
// Most names looked up are not there (the text files of people without
// notes): one bit per hash value answers those without a walk through the
// table.
class Listing {
 public:
  struct Entry {
    std::string name;
    unsigned char type;
  };

  explicit Listing(const std::vector<Entry>& entries)
      : bits_(bit_count(entries.size()) / 64), mask_(bit_count(entries.size()) - 1) {
    for (const Entry& entry : entries) add(entry.name, entry.type);
  }
  void add(const std::string& name, unsigned char type) {
    std::string key = folded(name);
    const size_t bit = bit_of(key);
    bits_[bit / 64] |= uint64_t{1} << (bit % 64);
    Entry& best = first_[std::move(key)];
    // std::string compares as unsigned bytes, which is the byte order wanted.
    if (best.name.empty() || best.name.compare(name) > 0) best = Entry{name, type};
  }
  // The entry listed for the folded name, or null.
  const Entry* find(const std::string& folded_name) const {
    const size_t bit = bit_of(folded_name);
    if ((bits_[bit / 64] & (uint64_t{1} << (bit % 64))) == 0) return nullptr;
    auto it = first_.find(folded_name);
    return it == first_.end() ? nullptr : &it->second;
  }

 private:
  static constexpr size_t kMinBits = 1024;
  static constexpr size_t kBitsPerEntry = 16;
  // A power of two, so that a bit is found by a mask, not a division.
  static size_t bit_count(size_t entries) {
    size_t bits = kMinBits;
    while (bits < entries * kBitsPerEntry) bits *= 2;
    return bits;
  }
  size_t bit_of(const std::string& key) const { return std::hash<std::string>()(key) & mask_; }
  std::vector<uint64_t> bits_;
  size_t mask_;
  std::unordered_map<std::string, Entry> first_;  // folded name -> entry
};

struct Listings {
  unsigned depth = 0;
  unsigned long long generation = 0;
  std::unordered_map<std::string, DirId> ids;  // a directory's spelling -> its identity
  std::unordered_map<DirId, Listing, DirIdHash> by_id;
  // The spelling looked up last and its listing: names come in runs from
  // one directory.
  std::string last_key;
  Listing* last = nullptr;
  void clear() {
    ++generation;
    ids.clear();
    by_id.clear();
    last = nullptr;
  }
};

Listings& listings() {
  static Listings all;
  return all;
}

Listing* remember(Listings& all, const std::string& key, Listing* listing) {
  all.last_key = key;
  all.last = listing;
  return listing;
}

// The listing of the directory `spelling` ("" is the current one), read now
// if this scope has not read it under any spelling; null when it cannot be
// read.
Listing* listing_of(const std::string& spelling) {
  Listings& all = listings();
  if (all.last != nullptr && all.last_key == spelling) return all.last;
  const std::string key = spelling.empty() ? "." : spelling;
  auto known = all.ids.find(key);
  if (known != all.ids.end()) {
    auto it = all.by_id.find(known->second);
    if (it != all.by_id.end()) return remember(all, spelling, &it->second);
  }
  DIR* d = opendir(key.c_str());
  if (d == nullptr) return nullptr;
  struct stat st;
  if (fstat(dirfd(d), &st) != 0) {
    closedir(d);
    return nullptr;
  }
  const DirId id{st.st_dev, st.st_ino};
  all.ids[key] = id;
  auto it = all.by_id.find(id);
  if (it == all.by_id.end()) {
    std::vector<Listing::Entry> entries;
    while (const struct dirent* e = readdir(d)) entries.push_back({e->d_name, e->d_type});
    it = all.by_id.emplace(id, Listing(entries)).first;
  }
  closedir(d);
  return remember(all, spelling, &it->second);
}

}  // namespace

bool active() { return listings().depth > 0; }

unsigned long long generation() { return listings().generation; }

bool look_up(const std::string& dir, const std::string& name, Found* found) {
  const Listing* listing = listing_of(dir);
  if (listing == nullptr) return false;
  const Listing::Entry* entry = listing->find(folded(name));
  if (entry == nullptr) {
    found->first.clear();
    found->exact_regular_file = false;
    return true;
  }
  found->first = entry->name;
  found->exact_regular_file = entry->name == name && entry->type == DT_REG;
  return true;
}

}  // namespace listing

DirectoryListingScope::DirectoryListingScope() { ++listing::listings().depth; }

DirectoryListingScope::~DirectoryListingScope() {
  if (--listing::listings().depth == 0) listing::listings().clear();
}

void forget_directory_listings() { listing::listings().clear(); }

void note_created(const std::string& host_path) {
  listing::Listings& all = listing::listings();
  // Even where no listing changes, a name resolved through the host before
  // may now resolve differently.
  ++all.generation;
  if (all.depth == 0 || all.by_id.empty()) return;
  const size_t slash = host_path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : host_path.substr(0, slash);
  if (dir.empty()) dir = "/";
  auto known = all.ids.find(dir);
  if (known == all.ids.end()) {
    // A directory not yet looked up under this spelling may be listed
    // under another.
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return;
    known = all.ids.emplace(dir, listing::DirId{st.st_dev, st.st_ino}).first;
  }
  auto it = all.by_id.find(known->second);
  if (it == all.by_id.end()) return;
  // An entry already listed keeps its type (opening it changed nothing but
  // its contents); a new one is known only by name.
  it->second.add(host_path.substr(slash + 1), DT_UNKNOWN);
}

}  // namespace platform
