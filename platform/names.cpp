// DOS-style names on a case-sensitive host: separators and case matching.
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <utility>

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

Resolution resolve(const std::string& dos_name) {
  Resolution r;
  std::string name = dos_name;
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  std::string& out = r.path;
  size_t i = 0;
  if (!name.empty() && name[0] == '/') {
    out = "/";
    while (i < name.size() && name[i] == '/') ++i;
  }
  // Once one component is missing, nothing below it can exist either.
  while (i < name.size()) {
    size_t end = name.find('/', i);
    if (end == std::string::npos) end = name.size();
    std::string component = name.substr(i, end - i);
    i = end + 1;
    if (component.empty()) continue;  // "a//b" is "a/b"
    r.regular_file = false;
    if (!r.missing && component != "." && component != "..") {
      std::string host = find_entry(out, component, &r.regular_file);
      if (host.empty()) {
        r.missing = true;
      } else {
        component = std::move(host);
      }
    }
    out = join(out, component);
  }
  if (!name.empty() && name.back() == '/' && !out.empty() && out.back() != '/') {
    out += '/';
    r.regular_file = false;
  }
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

bool is_directory(const std::string& host_path) {
  struct stat st;
  return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
