// DOS-style names on a case-sensitive host: separators and case matching.
#include <dirent.h>
#include <sys/stat.h>

#include <string>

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
std::string find_ignoring_case(const std::string& dir, const std::string& name) {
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

}  // namespace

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
