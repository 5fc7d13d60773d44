/*
 * Moves whole files between disk and byte vectors, reading in blocks and reporting failure only as
 * false, so the commands word the message.
 */
#include "tools/io.h"

#include "platform/files.h"

namespace edbtool {

bool read_whole_file(const std::string& name, std::vector<uint8_t>* bytes) {
  platform::File file;
  if (!file.open(name, platform::OpenMode::Read)) return false;
  bytes->clear();
  uint8_t buf[16384];
  for (;;) {
    size_t got = 0;
    platform::IoStatus st = file.read(buf, sizeof buf, &got);
    if (st == platform::IoStatus::Eof) return true;
    // After a failed read the vector may hold the blocks read so far; a failed open leaves it
    // untouched.
    if (st != platform::IoStatus::Ok) return false;
    bytes->insert(bytes->end(), buf, buf + got);
  }
}

bool write_whole_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  platform::File file;
  if (!file.open(name, platform::OpenMode::Write)) return false;
  if (!bytes.empty() && file.write(bytes.data(), bytes.size()) != platform::IoStatus::Ok)
    return false;
  file.close();
  return true;
}

}  // namespace edbtool
