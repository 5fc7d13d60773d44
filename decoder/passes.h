// The phases of a run, in the order the driver calls them. The driver prints
// each phase's text, starts the input again before each pass (start_pass)
// and checks the memory between phases; the functions below do the work.
//
// Implemented in pass1.cpp, pass2.cpp, pass3.cpp, output_listing.cpp and output_textfiles.cpp.
// The numbering after pass 3 is numbering.h's.
#pragma once

namespace decoder {

struct Decoder;

// Pass 1: reads every line (read_line until EndOfInput), registers the
// identifiers and makes their records, takes the sex and living marks and
// the flag labels, and counts the FAM lines (fam_count) and the
// footnote-making SOUR lines (source_count).
void pass1(Decoder& d);

// Pass 2: allocates the FamilyTable when pass 1 counted FAM lines, then reads
// every line and fills it (husbands, wives, Marriage records).
void pass2(Decoder& d);

// The SourceCounters of pass 3 (source_count + 2 zeroed bytes); no memory
// for them is the fatal stop msg::kNoSourceCounterMemory, with which pass 1
// stops too, before its 16-bit count of footnote-making SOUR lines would wrap.
void allocate_source_counters(Decoder& d);
void free_source_counters(Decoder& d);

// Pass 3: every line to the handler of its TagTable row (pass3.cpp).
void pass3(Decoder& d);
// The end of pass 3: the individuals of INDI records and the inline children
// no SEX line described get the unknown-sex mark (unless ILLE or STIL holds
// the field).
void mark_missing_sex(Decoder& d);

// After pass 3: every Footnote without a word gets the word "NULL" (012).
void fill_empty_footnotes(Decoder& d);

// The cross reference listing (/C), written after the database file.
void write_cross_reference_listing(Decoder& d);

// True when pass 3 listed text lines for the external text files, or, with
// /K, lines it dropped (decoder/kept_lines.h).
bool has_text_lines(const Decoder& d);
// The text-file pass: begins with start_text_pass, copies the listed texts;
// with /K, then each individual's kept lines.
void text_file_pass(Decoder& d);

}  // namespace decoder
