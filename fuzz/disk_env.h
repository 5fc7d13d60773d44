// The disk a program run writes on, picked by one selector byte of a fuzz
// input, so that the fuzzer also drives the runs into full disks and
// gedexp's change of volumes: the scratch directory becomes the test's small
// disk (platform::set_small_disk_for_test) with little room beyond the files
// it holds when the environment is made (the run's inputs).
//   bits 0-1: allocation units of 128 << value bytes
//   bits 2-5: room for 1 + value units
//   bits 6-7: what the user does at gedexp's disk message: 0 and 1 take the
//             full diskette out and insert an empty one (every file but the
//             inputs leaves the disk), then press a key; 2 press a key and
//             change nothing; 3 press no key (the interrupt path)
// At most kKeyBudget keys come in one run (kSameDiskKeys when the disk is
// never changed: the disk message then repeats alike); after them none.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

class SmallDisk {
 public:
  static constexpr int kKeyBudget = 1000;
  static constexpr int kSameDiskKeys = 4;

  explicit SmallDisk(uint8_t selector);
  // Back to the ordinary disk.
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // A key for gedexp's disk message, after the user did what the selector
  // says; -1 when no key comes.
  int answer_key();

  // The bytes of every file the run wrote, in the order they left the disk:
  // those taken out at the keys, then those still on it (by name); a file
  // written again under the name of one taken out (a volume begun again on
  // the next diskette after its first line did not fit) takes its place.
  // For gedexp, its volumes in order.
  std::vector<std::string> written() const;
  const std::set<std::string>& inputs() const { return inputs_; }

 private:
  std::set<std::string> inputs_;
  std::vector<std::pair<std::string, std::string>> taken_out_;  // name, bytes
  unsigned action_;
  int keys_left_;
};

// The names of the regular files in the current directory.
std::set<std::string> file_names();
// The files of the current directory not named in `kept`, by name, with
// their bytes.
std::map<std::string, std::string> files_except(const std::set<std::string>& kept);
// Removes the files of the current directory not named in `kept`.
void remove_files_except(const std::set<std::string>& kept);

}  // namespace fuzz
