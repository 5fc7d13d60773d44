/*
 * Makes the current directory a disk with little room for one run and plays the user at its disk
 * messages. The constructor notes the files already there, and whatever later listings find beyond
 * them counts as output. Output removed at a key moves to memory, where `written` joins it with
 * what is still on the disk.
 */
#include "fuzz/disk_env.h"

#include <cstdio>
#include <filesystem>

#include "fuzz/fuzz_util.h"
#include "platform/files.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Puts a file at the end of `files`, or in the place of one of its name.
void put(std::vector<std::pair<std::string, std::string>>* files, const std::string& name,
         std::string bytes) {
  // A linear search in a vector, because a map would lose the order in which the volumes left the
  // disk.
  for (auto& [known, old_bytes] : *files) {
    if (known == name) {
      old_bytes = std::move(bytes);
      return;
    }
  }
  files->emplace_back(name, std::move(bytes));
}

enum Action : unsigned { kNewDiskette = 0, kNewDisketteToo = 1, kSameDisk = 2, kNoKey = 3 };

}  // namespace

std::set<std::string> file_names() {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path())) {
    std::error_code ignored;
    if (entry.is_regular_file(ignored)) names.insert(entry.path().filename().string());
  }
  return names;
}

std::map<std::string, std::string> files_except(const std::set<std::string>& kept) {
  std::map<std::string, std::string> files;
  for (const std::string& name : file_names()) {
    if (kept.count(name) == 0) files[name] = read_file(name);
  }
  return files;
}

void remove_files_except(const std::set<std::string>& kept) {
  for (const std::string& name : file_names()) {
    if (kept.count(name) == 0) std::remove(name.c_str());
  }
}

SmallDisk::SmallDisk(uint8_t selector)
    : inputs_(file_names()),
      action_((selector >> 6) & 3),
      keys_left_(action_ == kSameDisk ? kSameDiskKeys : kKeyBudget) {
  const uint64_t unit = uint64_t{128} << (selector & 3);
  const uint64_t room = 1 + ((selector >> 2) & 15);
  uint64_t used = 0;
  for (const std::string& name : inputs_) {
    std::error_code ignored;
    // Rounded up to whole units: selector 0x45 has units of 256 bytes and room for 2, so one
    // 300-byte input takes 2 units and the disk holds 1024 bytes.
    used += (fs::file_size(name, ignored) + unit - 1) / unit;
  }
  platform::set_small_disk_for_test(fs::current_path().string(), (used + room) * unit, unit);
}

SmallDisk::~SmallDisk() { platform::set_small_disk_for_test("", 0); }

int SmallDisk::answer_key() {
  // Without a budget, a writer that asks again after each failed open or write might never end.
  if (action_ == kNoKey || keys_left_ <= 0) return -1;
  --keys_left_;
  if (action_ == kNewDiskette || action_ == kNewDisketteToo) {
    // The list is a copy, so files can be removed during the loop.
    for (auto& [name, bytes] : files_except(inputs_)) {
      put(&taken_out_, name, std::move(bytes));
      std::remove(name.c_str());
    }
  }
  return 'k';
}

std::vector<std::string> SmallDisk::written() const {
  std::vector<std::pair<std::string, std::string>> files = taken_out_;
  for (auto& [name, bytes] : files_except(inputs_)) put(&files, name, std::move(bytes));
  std::vector<std::string> in_order;
  for (auto& [name, bytes] : files) in_order.push_back(std::move(bytes));
  return in_order;
}

}  // namespace fuzz
