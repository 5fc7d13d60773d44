// DOS-style names on a case-sensitive host: separators and case matching.
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <unordered_map>

#include "platform/files.h"

namespace platform {
namespace {

// True when a directory entry of that spelling exists (a dangling link
// counts: the entry is there, so no other spelling may stand in for it).
bool entry_exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// DOS names know no case beyond ASCII; bytes above 0x7F compare exactly.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_ignoring_case(const char* entry, const std::string& name) {
  size_t i = 0;
  for (; entry[i] != '\0'; ++i) {
    if (i == name.size() || fold(entry[i]) != fold(name[i])) return false;
  }
  return i == name.size();
}

// The entry of `dir` that equals `name` ignoring case, the first in byte
// order when there are several; "" when there is none.
std::string scan_ignoring_case(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::string();
  std::string best;
  while (const struct dirent* e = readdir(d)) {
    if (!same_ignoring_case(e->d_name, name)) continue;
    // std::string compares as unsigned bytes, which is the byte order wanted.
    if (best.empty() || best.compare(e->d_name) > 0) best = e->d_name;
  }
  closedir(d);
  return best;
}

std::string folded(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = fold(c);
  return out;
}

// While a DirectoryListingScope lives, each directory is listed once: its
// entries by folded name, keeping the first in byte order, so that a lookup
// gives what a scan would give. Files the program creates meanwhile are
// entered as they are made.
struct Listing {
  std::unordered_map<std::string, std::string> first;  // folded -> entry
};
unsigned g_scope_depth = 0;
std::unordered_map<std::string, Listing>& listings() {
  static std::unordered_map<std::string, Listing> all;
  return all;
}

void enter(Listing& listing, const std::string& entry) {
  std::string& best = listing.first[folded(entry)];
  if (best.empty() || best.compare(entry) > 0) best = entry;
}

std::string find_ignoring_case(const std::string& dir, const std::string& name) {
  if (g_scope_depth == 0) return scan_ignoring_case(dir, name);
  const std::string key = dir.empty() ? "." : dir;
  auto it = listings().find(key);
  if (it == listings().end()) {
    DIR* d = opendir(key.c_str());
    if (d == nullptr) return std::string();
    Listing listing;
    while (const struct dirent* e = readdir(d)) enter(listing, e->d_name);
    closedir(d);
    it = listings().emplace(key, std::move(listing)).first;
  }
  auto found = it->second.first.find(folded(name));
  return found == it->second.first.end() ? std::string() : found->second;
}

std::string join(const std::string& dir, const std::string& component) {
  if (dir.empty()) return component;
  if (dir.back() == '/') return dir + component;
  return dir + '/' + component;
}

}  // namespace

DirectoryListingScope::DirectoryListingScope() { ++g_scope_depth; }

DirectoryListingScope::~DirectoryListingScope() {
  if (--g_scope_depth == 0) listings().clear();
}

void forget_directory_listings() { listings().clear(); }

void note_created(const std::string& host_path) {
  if (g_scope_depth == 0) return;
  const size_t slash = host_path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : host_path.substr(0, slash);
  if (dir.empty()) dir = "/";
  auto it = listings().find(dir);
  if (it != listings().end()) enter(it->second, host_path.substr(slash + 1));
}

std::string resolve_name(const std::string& dos_name) {
  std::string name = dos_name;
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  std::string out;
  size_t i = 0;
  if (!name.empty() && name[0] == '/') {
    out = "/";
    while (i < name.size() && name[i] == '/') ++i;
  }
  // Once one component is missing, nothing below it can exist either.
  bool missing = false;
  while (i < name.size()) {
    size_t end = name.find('/', i);
    if (end == std::string::npos) end = name.size();
    std::string component = name.substr(i, end - i);
    i = end + 1;
    if (component.empty()) continue;  // "a//b" is "a/b"
    if (!missing && component != "." && component != "..") {
      if (!entry_exists(join(out, component))) {
        std::string host = find_ignoring_case(out, component);
        if (host.empty()) {
          missing = true;
        } else {
          component = host;
        }
      }
    }
    out = join(out, component);
  }
  if (!name.empty() && name.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return out;
}

bool file_exists(const std::string& dos_name) {
  struct stat st;
  return stat(resolve_name(dos_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_directory(const std::string& host_path) {
  struct stat st;
  return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
