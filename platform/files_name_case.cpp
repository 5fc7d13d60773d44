// DOS-style names on a case-sensitive host: separators and case matching,
// and the listing of a directory.
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>  // memrchr
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/listing.h"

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

std::string join(const std::string& dir, const std::string& component) {
  if (dir.empty()) return component;
  if (dir.back() == '/') return dir + component;
  return dir + '/' + component;
}

// How a name resolved.
struct Resolution {
  std::string path;
  // A component is there in no spelling: nothing of that name exists.
  bool missing = false;
  // The listing showed the last component as a regular file.
  bool regular_file = false;
};

// The spelling under which `dir` holds `name`: the name itself when it is
// there as spelled, else the first entry in byte order that matches it
// ignoring case; "" when none does. Within a scope the listing answers, so a
// name that is not there costs no look at the host; the host is asked only
// when another spelling of the name comes first in the listing (the exact
// one still wins) or the directory cannot be listed.
std::string find_entry(const std::string& dir, const std::string& name, bool* regular_file) {
  *regular_file = false;
  listing::Found found;
  if (listing::active() && listing::look_up(dir, name, &found)) {
    if (found.first.empty()) return std::string();
    *regular_file = found.exact_regular_file;
    if (found.first == name || entry_exists(join(dir, name))) return name;
    return found.first;
  }
  if (entry_exists(join(dir, name))) return name;
  return scan_ignoring_case(dir, name);
}

bool is_dot_or_dot_dot(const std::string& component) {
  const size_t n = component.size();
  return (n == 1 || n == 2) && component[0] == '.' && component[n - 1] == '.';
}

// Takes one more component into r: its host spelling when there is one.
void add_component(std::string component, Resolution* r) {
  r->regular_file = false;
  if (!r->missing && !is_dot_or_dot_dot(component)) {
    std::string host = find_entry(r->path, component, &r->regular_file);
    if (host.empty()) {
      r->missing = true;
    } else {
      component = std::move(host);
    }
  }
  if (!r->path.empty() && r->path.back() != '/') r->path += '/';
  r->path += component;
}

// Resolves every component of `name` ('/' separators only).
Resolution walk(const std::string& name) {
  Resolution r;
  size_t i = 0;
  if (!name.empty() && name[0] == '/') {
    r.path = "/";
    while (i < name.size() && name[i] == '/') ++i;
  }
  // Once one component is missing, nothing below it can exist either.
  while (i < name.size()) {
    size_t end = name.find('/', i);
    if (end == std::string::npos) end = name.size();
    if (end > i) add_component(name.substr(i, end - i), &r);  // "a//b" is "a/b"
    i = end + 1;
  }
  return r;
}

std::string with_slashes(const std::string& dos_name) {
  std::string name = dos_name;
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name;
}

Resolution resolve_walking(const std::string& dos_name) {
  const std::string name = with_slashes(dos_name);
  Resolution r = walk(name);
  if (!name.empty() && name.back() == '/' && !r.path.empty() && r.path.back() != '/') {
    r.path += '/';
    r.regular_file = false;
  }
  return r;
}

// The directory part resolved last within a scope. Names come in runs from
// one directory (the text files of a database), so mostly only their last
// component needs a look. It holds while the listings answer as they did
// (same generation): files made since, or a key wait, may change how the
// directory part resolves.
struct DirectoryMemo {
  bool valid = false;
  unsigned long long generation = 0;
  std::string dos_dir;  // up to and including the last separator, as given
  Resolution resolved;
};

DirectoryMemo& memo() {
  static DirectoryMemo m;
  return m;
}

// Where the last component of a DOS name begins.
size_t last_component_start(const std::string& dos_name) {
  const char* begin = dos_name.data();
  const void* slash = memrchr(begin, '/', dos_name.size());
  const char* after = slash == nullptr ? begin : static_cast<const char*>(slash) + 1;
  // A backslash can only come later than the last slash.
  const size_t rest = dos_name.size() - static_cast<size_t>(after - begin);
  const void* backslash = memrchr(after, '\\', rest);
  if (backslash != nullptr) after = static_cast<const char*>(backslash) + 1;
  return static_cast<size_t>(after - begin);
}

Resolution resolve(const std::string& dos_name) {
  const size_t base = last_component_start(dos_name);
  std::string last = dos_name.substr(base);
  // A trailing separator, "." and ".." take the long way.
  if (!listing::active() || last.empty() || is_dot_or_dot_dot(last)) {
    return resolve_walking(dos_name);
  }
  DirectoryMemo& m = memo();
  if (!m.valid || m.generation != listing::generation() || m.dos_dir.size() != base ||
      dos_name.compare(0, base, m.dos_dir) != 0) {
    m.dos_dir.assign(dos_name, 0, base);
    m.resolved = walk(with_slashes(m.dos_dir));
    m.generation = listing::generation();
    m.valid = true;
  }
  Resolution r = m.resolved;
  add_component(std::move(last), &r);
  return r;
}

}  // namespace

std::string resolve_name(const std::string& dos_name) { return resolve(dos_name).path; }

bool file_exists(const std::string& dos_name) {
  const Resolution r = resolve(dos_name);
  // Nothing to ask the host when the listing has already told.
  if (r.missing) return false;
  if (r.regular_file) return true;
  struct stat st;
  return stat(r.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool list_directory(const std::string& host_dir, std::vector<std::string>* names) {
  names->clear();
  DIR* d = opendir(host_dir.empty() ? "." : host_dir.c_str());
  if (d == nullptr) return false;
  while (const struct dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (!is_dot_or_dot_dot(name)) names->push_back(name);
  }
  closedir(d);
  return true;
}

bool is_directory(const std::string& host_path) {
  struct stat st;
  return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
