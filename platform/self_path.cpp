#include "platform/self_path.h"

#include <unistd.h>

#include <vector>

namespace platform {

std::string executable_directory() {
  // readlink does not say when the buffer was too small but by filling it.
  for (size_t size = 256; size <= (1u << 20); size *= 4) {
    std::vector<char> buf(size);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return "";
    if (static_cast<size_t>(n) < buf.size()) {
      std::string path(buf.data(), static_cast<size_t>(n));
      const size_t slash = path.rfind('/');
      if (slash == std::string::npos) return "";
      return slash == 0 ? std::string("/") : path.substr(0, slash);
    }
  }
  return "";
}

}  // namespace platform
