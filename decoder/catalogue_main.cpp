// message_catalogue SOURCE_DIR [--check]: writes the catalogue of gedimp's
// messages into docs/man/gedimp.1 (between its markers) and docs/messages.md;
// with --check it writes nothing and fails when either file differs.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "decoder/message_catalogue.h"

namespace {

bool read_file(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return true;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

// Brings `path` to `wanted`, or with `check` only says whether it is.
bool settle(const std::string& path, const std::string& wanted, bool check) {
  std::string now;
  read_file(path, &now);
  if (now == wanted) return true;
  if (check) {
    std::fprintf(stderr,
                 "%s is not what the message table gives: run cmake --build <build> --target "
                 "catalogue\n",
                 path.c_str());
    return false;
  }
  if (!write_file(path, wanted)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("wrote %s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--check") != 0)) {
    std::fputs("usage: message_catalogue SOURCE_DIR [--check]\n", stderr);
    return 2;
  }
  const std::string root = argv[1];
  const bool check = argc == 3;
  const std::string man = root + "/docs/man/gedimp.1";
  std::string page, spliced;
  if (!read_file(man, &page) ||
      !decoder::splice_catalogue(page, decoder::catalogue_roff(), &spliced)) {
    std::fprintf(stderr, "%s: no catalogue markers found\n", man.c_str());
    return 1;
  }
  bool ok = settle(man, spliced, check);
  ok = settle(root + "/docs/messages.md", decoder::catalogue_markdown(), check) && ok;
  return ok ? 0 : 1;
}
