// Names of the external text files and the other files that lie beside the
// database: both programs form them here, so that the decoder writes a
// Subject's notes and source texts where the encoder looks for them.
//
// Names are DOS-style: '\' and '/' both separate directories, and a ':'
// ends a drive prefix when no separator follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace recstore {

// The extensions of a Subject's two text files: the text of a NOTE line, and
// the texts that begin on any other line (sources, title texts).
constexpr const char* kNoteExtension = "TXT";
constexpr const char* kSourceExtension = "SRC";

// Where the base name of `name` starts: after its last '\' or '/', or, when
// it has neither, after its last ':'; 0 when it has none of them.
size_t base_name_start(const std::string& name);

// The name of `file` in the directory of `name`: everything of `name` up to
// its base name, then `file` ("C:\GEN\SMITH.EDB", "SUBDATA.HDR" gives
// "C:\GEN\SUBDATA.HDR").
std::string sibling_name(const std::string& name, const char* file);

// The external text file of the Subject numbered `number`, beside the
// database `database_name`: the directory part, the first two characters of
// the base name, then "R%5.5u.%s" with the number and `extension` ("TXT" for
// notes, "SRC" for source texts). C:\GEN\SMITH.EDB and 12 give
// C:\GEN\SMR00012.TXT.
//
// A base name of one character before its '.' (X.EDB) gives XR00012.TXT:
// the characters taken stop at the first '.', so the name never holds a
// second dot (X.R00012.TXT would be no valid DOS name).
std::string text_file_name(const std::string& database_name, uint16_t number,
                           const char* extension);

// What the base names of the text files of `database_name` hold before
// their "R" and number: the first two characters of its base name, fewer
// when a '.' comes first ("SM" for C:\GEN\SMITH.EDB, "X" for X.EDB), after
// a drive prefix that no separator follows ("A:SM" for A:SMITH.EDB). Two
// databases of one stem in one directory would share their text files.
std::string text_file_stem(const std::string& database_name);

// True when the base name `file` is the name of a text file of the stem:
// the stem, "R", five digits, ".TXT" or ".SRC", with ASCII letters matched
// ignoring case (the platform finds files so).
bool is_text_file_of_stem(const std::string& file, const std::string& stem);

// True when the base name `file` ends in ".EDB", ignoring case.
bool is_database_file(const std::string& file);

// True when two stems name the same text files (ASCII case ignored).
bool same_stem(const std::string& a, const std::string& b);

// The same names for one database, many times over (the encoder looks for
// two files per Subject): everything before the number is formed once, and
// the name is rebuilt in place, without a format call or a new string.
class TextFileNamer {
 public:
  explicit TextFileNamer(const std::string& database_name);
  const std::string& database_name() const { return database_; }
  // text_file_name(database_name(), number, extension). The text stays as
  // it is until the next call.
  const std::string& name(uint16_t number, const char* extension);

 private:
  std::string database_;
  // The directory and the first characters of the base name, then the
  // latest number and extension.
  std::string name_;
  size_t prefix_ = 0;
};

}  // namespace recstore
