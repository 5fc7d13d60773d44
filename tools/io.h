// Whole-file reads and writes for the commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace edbtool {

// False when the file cannot be opened or read to its end.
bool read_whole_file(const std::string& name, std::vector<uint8_t>* bytes);
// Creates or replaces the file; false when it cannot be written completely.
bool write_whole_file(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace edbtool
