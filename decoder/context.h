// The decoder's state, in one place: one run of gedimp has one Decoder, made
// by main and handed to every phase, pass and tag handler. Unit tests make
// their own, point its console at buffers and feed it a few lines.
//
// Ownership: the Decoder owns the record store, the token dictionary, the
// input file and every table of the run; they live until the run ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "decoder/coders/decoder_host.h"
#include "decoder/kept_lines.h"
#include "decoder/level_stack.h"
#include "decoder/line_set.h"
#include "decoder/note_texts.h"
#include "decoder/number_marks.h"
#include "decoder/options.h"
#include "decoder/reader_state.h"
#include "decoder/run_text_files.h"
#include "decoder/tags/footnote_join.h"
#include "decoder/tags/tag_table.h"
#include "decoder/tags/text_list.h"
#include "decoder/today_events.h"
#include "decoder/xref_table.h"
#include "recstore/lexicon.h"
#include "recstore/store.h"

namespace decoder {

class MessageSummary;

// Where the console goes. Messages, the banner and the phase texts go to
// `out`; prompts and the abort text to `err`; `read_key` waits for one key
// without echo and gives -1 when none can come (the abort path follows).
struct Console {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  std::function<int()> read_key;  // empty: platform::read_key
  // /Q: `out` is the listing file, and the fatal lines and the summary also
  // go here, to the console itself; null without /Q.
  std::FILE* shown = nullptr;
};

// How a test makes pass 3 find rows of a table of its own for a line's tag.
using TagLookup = const TagRow* (*)(const char* tag);

struct Decoder {
  Decoder();
  // Gives back what a run stopped in pass 3 still holds (the SourceCounters).
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  DecoderOptions options;
  std::string output_name;  // the database file's name (FAMILY.EDB)
  // The input's and the output's names as the stop for a file that cannot
  // be opened shows them (recstore::shown_name): a missing directory as the
  // user typed it.
  std::string input_shown;
  std::string output_shown;
  Console console;

  recstore::RecordStore store;
  recstore::TokenDictionary dictionary;

  // The reader (reader.h): input volume, characters, current line.
  InputState input;
  CharState chars;
  GedcomLine line;
  // The set the header's CHAR line declared (set by its handler in pass 3);
  // the text-file pass reads with it, so that the texts of an IBM PC or
  // Macintosh file reach the text files converted.
  CharSet declared_charset = CharSet::Ansel;
  // The input is UTF-8 by its form (UTF-16, a byte order mark, a GEDCOM 7
  // header): a CHAR line changes nothing (header_scan.h).
  bool charset_fixed = false;
  // The header declares GEDCOM 5.5 or 5.5.1 (header_scan.h): the lines that
  // 5.5 gives another meaning than the old dialect are read as 5.5 has them
  // (decoder/tags/gedcom55.cpp).
  bool gedcom55 = false;

  // 1, 2 and 3 for the passes, 4 for the text-file pass; 0 before.
  unsigned pass = 0;

  // The pending entry of the current line and the LevelStack it is stored
  // into (store_level, below). Before every line of pass 3 the driver sets
  // the pending kind to None; record and slot keep what the last line left.
  LevelEntry pending;
  LevelStack levels;

  // Pass 3's dispatch: null, the row the reader found for the line
  // (GedcomLine::match), unless a test puts its own lookup here.
  TagLookup find_tag = nullptr;
  // Lines tagged exactly "FAM" seen so far in pass 3; the k-th FAM line's
  // family is FamilyEntry k - 1.
  uint16_t fam_ordinal = 0;

  // Counted by pass 1 for the later passes.
  uint16_t fam_count = 0;     // lines tagged exactly "FAM"
  uint16_t source_count = 0;  // footnote-making SOUR lines
  // Family records that may be couples without a child and without a
  // marriage-type line (pass 1 counts them by their lines; pass 2 decides).
  // None: pass 2 has no couple to look for.
  uint16_t couple_candidates = 0;
  // Flag labels defined so far (/F sets the individual count to 1).
  uint16_t individual_flag_count = 0;
  uint16_t marriage_flag_count = 0;
  // What pass 1 saw of the dates (without /D): a second year anywhere, and
  // a plain date from 1 January to 24 March of 1583 to 1752.
  bool dual_year_seen = false;
  bool plain_double_period_seen = false;

  // SourceCounters: source_count + 2 bytes indexed by Footnote number, the
  // running length of each footnote's text; allocated (zeroed) at the start
  // of pass 3 and freed after it. Null outside pass 3.
  uint8_t* source_counters = nullptr;
  size_t source_counter_count = 0;

  // The value coders reach the reader and the messages through this.
  DecoderCoderHost coder_host;

  // Tables of later phases plug in here as members: the XrefTable and the
  // FamilyTable (passes 1 and 2), the TextList (pass 3, text-file pass).
  XrefTable xrefs;       // filled in pass 1, FAM values set in pass 2
  FamilyTable families;  // allocated and filled in pass 2
  TextList texts;        // lines of external texts, listed in pass 3
  // The text files this run has begun (the text-file pass); the others of
  // the output's stem are removed at the end of the run.
  RunTextFiles text_files;

  // --summary: counts the numbered messages and the texts written; null
  // without the option (nothing is counted then).
  std::unique_ptr<MessageSummary> summary;
  // /Q: the listing file that takes the console's standard output (null
  // without /Q, or once it is closed); the Decoder closes it at the latest.
  std::FILE* quiet_log = nullptr;

  // CONC lines and shared notes (pass 1 on, see line_set.h, note_texts.h).
  // Lines whose next line is a CONC placed to continue them (pass 1).
  LineSet conc_continued;
  // Lines whose next line is a CONC that pass 3 joined to a text of the
  // text files; the text-file pass writes no line end after them.
  LineSet text_joins;
  // The number of the last line a pass handled (not skipped); pass 3 and
  // the text-file pass keep it up to date.
  uint32_t previous_line = 0;
  // A footnote text being joined from CONC lines (pass 3).
  FootnoteJoin footnote_join;
  // The texts of the note records, by their XrefTable NOTE entry.
  NoteTexts notes;
  // Today's events without a slot kind of their own: their kinds and user
  // events (pass 1 on).
  TodayEvents today;
  // The title records that RIN lines under sources made, by their number, so
  // that every source naming the same number names the same title record.
  std::unordered_map<uint16_t, uint16_t> titles_by_rin;
  // The footnote of the last source record that a TITL line gave words (a
  // 5.5 file): a RIN after it is that source's own number, not a title's.
  uint16_t titled_source = 0;

  // Individuals of INDI records and inline children that no SEX line has
  // described yet: after pass 3 they get the unknown-sex mark.
  NumberMarks sex_missing;
  // Individuals whose first NAME line gave their name: a later one is kept
  // in the note file (pass 3).
  NumberMarks named;
  // The FAM entries of the XrefTable (by position) that a FAMC line names:
  // those families have a child (passes 1 and 2).
  NumberMarks famc_targets;
  // /K: the lines pass 3 reports and drops, for the note files (listed for
  // --summary's count too).
  KeptLines kept;
};

// Writes the pending entry into the LevelStack at the current line's level;
// a lack of memory is the fatal stop msg::kNoLevelTableMemory.
void store_level(Decoder& d);

// The LevelStack entry of the current line's parent (the entry one level up);
// kind None at level 0 and wherever no entry was written.
LevelEntry parent_entry(const Decoder& d);

}  // namespace decoder
