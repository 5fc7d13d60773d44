// The encoder's whole state, owned by main and handed to every phase.
//
// One run has one of each: the options, the file names, the record store
// with the loaded database, the token dictionary, the writer with its output
// volume, and the FamilyArray (complete after the two family phases, never
// changed again).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "encoder/family_array.h"
#include "encoder/options.h"
#include "encoder/writer.h"
#include "recstore/lexicon.h"
#include "recstore/store.h"
#include "recstore/textfile_names.h"

namespace encoder {

struct Encoder;

namespace records {

// The lines a record takes from its external text files come last in it: an
// individual's SOUR and NOTE texts (the files of extension "SRC" and "TXT"),
// a title record's TEXT (the "SRC" file).
enum class TextLines { kIndividual, kTitle };

// Writes them from the files beside the database (encoder/records/textfile.cpp).
void write_text_lines_from_files(Encoder& enc, uint16_t subject, TextLines which);

// What writes those lines for the subject writer, which reaches it only
// through the Encoder and so needs none of the text file code. There is
// always one: it is made from a function (a reference, never null; there is
// no default), and every Encoder starts with write_text_lines_from_files.
// A test may put another one in, but nothing can leave a record without
// one, so no record loses its NOTE lines unnoticed.
class TextLinesWriter {
 public:
  using Function = void(Encoder& enc, uint16_t subject, TextLines which);
  explicit TextLinesWriter(Function& write) : write_(&write) {}
  void operator()(Encoder& enc, uint16_t subject, TextLines which) const {
    write_(enc, subject, which);
  }

 private:
  Function* write_;
};

}  // namespace records

// SUBDATA.HDR and the memorandum of /M, read whole before any output file
// is created (encoder/records/header_submitter.cpp), so that a file that is
// missing stops the run before it has touched an output.
struct HeaderFiles {
  bool submitter_found = false;
  std::string submitter;                // SUBDATA.HDR's bytes, at most its size
  std::vector<std::string> memo_lines;  // each cut to its longest; none without /M
};

struct Encoder {
  EncoderOptions options;
  // The names as formed and printed: "FAMILY.EDB" and "FAMILY.GED". The
  // output name is that of the first volume; `writer.output_name()` is the
  // name of the volume now open.
  std::string input_name;
  std::string output_name;
  // The command line named the output. Only an output name the run formed
  // itself from the input's keeps the file it replaces, as <name>.BAK.
  bool output_named = false;
  // A line for standard error after a fatal stop's text (which option was
  // not recognised); empty for most stops.
  std::string stop_note;
  recstore::RecordStore store;
  recstore::TokenDictionary dictionary;
  GedcomWriter writer;
  FamilyArray families;
  HeaderFiles header_files;

  // What the record writers work out once and use again; the database does
  // not change while it is written. The text file names of the input
  // (formed for input_name, see encoder/records/textfile.cpp), and the text
  // of each place chain by its first PlaceEntry number, or the last one
  // read when places are not kept (encoder/records/event_text.cpp).
  std::optional<recstore::TextFileNamer> text_file_names;
  std::vector<std::string> place_texts;
  std::vector<bool> place_known;
  std::string place_read;
  // The title records whose details a source record has carried, by Subject
  // number (GEDCOM 5.5.1, encoder/records/footnote_sources.cpp).
  std::vector<bool> titles_written;

  // The text-file lines at the end of INDI and title records.
  records::TextLinesWriter text_lines{records::write_text_lines_from_files};

  // Shorthand for writer.write_line; null xref or value = none.
  void write_line(unsigned level, const char* xref, const char* tag, const char* value) {
    writer.write_line(level, xref, tag, value);
  }
};

}  // namespace encoder
