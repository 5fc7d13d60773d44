// The encoder's whole state, owned by main and handed to every phase.
//
// One run has one of each: the options, the file names, the record store
// with the loaded database, the token dictionary, the writer with its output
// volume, and the FamilyArray (complete after the two family phases, never
// changed again).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "encoder/family.h"
#include "encoder/options.h"
#include "encoder/writer.h"
#include "recstore/lexicon.h"
#include "recstore/store.h"
#include "recstore/textfile_names.h"

namespace encoder {

struct Encoder {
  EncoderOptions options;
  // The names as formed and printed: "FAMILY.EDB" and "FAMILY.GED". The
  // output name is that of the first volume; `writer.output_name()` is the
  // name of the volume now open.
  std::string input_name;
  std::string output_name;
  recstore::RecordStore store;
  recstore::TokenDictionary dictionary;
  GedcomWriter writer;
  FamilyArray families;

  // What the record writers work out once and use again; the database does
  // not change while it is written. The text file names of the input
  // (formed for input_name, see encoder/records/textfile.cpp), and the text
  // of each place chain by its first PlaceEntry number, or the last one
  // read when places are not kept (encoder/records/event_text.cpp).
  std::optional<recstore::TextFileNamer> text_file_names;
  std::vector<std::string> place_texts;
  std::vector<bool> place_known;
  std::string place_read;

  // Shorthand for writer.write_line; null xref or value = none.
  void write_line(unsigned level, const char* xref, const char* tag, const char* value) {
    writer.write_line(level, xref, tag, value);
  }
};

}  // namespace encoder
