/*
 * Forms upper-case file names from arguments, tells options from host paths, and words what the
 * user sees when either fails. form_name cuts and extends what name_stem leaves. shown_name then
 * sets that result beside the typed argument, which works because forming moves no character
 * before the cut.
 */
#include "recstore/command_line.h"

#include <cstring>

#include "platform/files.h"

namespace recstore {

char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper_ascii(std::string text) {
  for (char& c : text) c = upper_ascii(c);
  return text;
}

std::string name_stem(const std::string& argument, const char* extension) {
  const size_t length = std::strlen(extension);
  // Keeps the subtraction below from wrapping around.
  if (argument.size() < length) return argument;
  const size_t from = argument.size() - length;
  for (size_t i = 0; i < length; ++i) {
    if (upper_ascii(argument[from + i]) != upper_ascii(extension[i])) return argument;
  }
  return argument.substr(0, from);
}

std::string form_name(const std::string& argument, const char* extension) {
  // The cut precedes the extension, so a result can be 60 characters plus the extension.
  return upper_ascii(name_stem(argument, extension).substr(0, kArgumentNameMax) + extension);
}

bool is_option(const std::string& argument) {
  if (argument.empty()) return false;
  if (argument[0] == '-') return true;
  if (argument[0] != '/') return false;
  // "/home/me/out" is a path; "/c" has no directory part at all.
  return argument.rfind('/') == 0;
}

bool asks_for_help(const std::string& argument) { return argument == "-h" || argument == "--help"; }

bool line_asks_for_help(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (asks_for_help(argv[i])) return true;
  }
  return false;
}

std::string unrecognized_option_note(const char* program, const std::string& argument) {
  return std::string(program) + ": unrecognized option \"" + argument + "\"; \"" + program +
         " --help\" lists the options\n";
}

std::string shown_name(const std::string& argument, const std::string& formed) {
  const size_t typed_end = argument.find_last_of("/\\");
  const size_t formed_end = formed.find_last_of("/\\");
  // A name without a directory, or one cut inside its directory part.
  if (typed_end == std::string::npos || formed_end != typed_end) return formed;
  const std::string directory = formed.substr(0, formed_end == 0 ? 1 : formed_end);
  // The formed directory is upper case, so resolve_name must match it to the host's spelling:
  // "/MNT/USB" finds "/mnt/usb".
  if (platform::is_directory(platform::resolve_name(directory))) return formed;
  return argument.substr(0, typed_end + 1) + formed.substr(formed_end + 1);
}

}  // namespace recstore
