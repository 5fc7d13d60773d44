// Every text gedimp prints as a message, once: the numbered messages with
// their number, exact text and where they are raised, then the unnumbered
// fatal texts with their severity. Raising sites name a row by its id
// (msg::kUnidentifiedTag, msg::kCantOpen) and pass it to report or
// fatal_stop (decoder/messages.h) or to the coders' host; no text of a row is
// written anywhere else.
//
// The texts are printed as they stand, odd spellings, trailing colons and
// missing full stops included. Several numbers share a text ("Event type
// conflict ...", "Footnote string too long ..."): each number is its own
// row, since the number tells where the message came from.
#pragma once

#include <cstdint>

namespace decoder {
namespace msg {

// What a row does: a numbered message lets the run go on; a fatal text ends
// it, and its severity becomes the exit code.
enum class Severity : uint16_t {
  // The default of Message::severity, so a numbered row can leave the field out.
  // severities_match_kinds() allows this value in the numbered rows alone, so a fatal row that
  // forgets its severity does not compile.
  kMessage = 0,
  // The number itself is the exit code: stop() casts the severity to int and puts it in the
  // RunStop. It differs from kExitInterrupted (2), so a file error and a user's abort can be told
  // apart.
  kFile = 4,     // the command line, a file, the record store
  kMemory = 10,  // lack of memory, a failed memory check
};

// The numbered messages: one constant per row, in number order; the value is
// the row's index. report() takes these alone.
enum Id : uint8_t {
  // Starts at 0 because row() uses the value directly as an index into kMessages. The printed
  // numbers have gaps, so the two differ: kDuplicateIdentifier has the value 2 and prints 009. A
  // new constant needs its row at the same place in the table, and every later value then moves up
  // by one.
  kIdentifierNotAllowed,       // 005
  kNoReference,                // 006
  kDuplicateIdentifier,        // 009
  kExtraCharacters,            // 010
  kUnexpectedEnd,              // 011
  kNullFootnotes,              // 012
  kFirstTagNotHeader,          // 200
  kUnidentifiedTag,            // 201
  kLevelIncrease,              // 202
  kNoLevel,                    // 203
  kCantAppend,                 // 204
  kValueNotAllowed,            // 300
  kUnrecognizedSex,            // 301
  kUnrecognizedMonth,          // 307
  kDateStoredAs,               // 308
  kDateNotStored,              // 309
  kImproperDate,               // 310
  kParentConflict,             // 311
  kSourceNotInTable,           // 312
  kUnreferencedSource,         // 313
  kPlacePartCut,               // 317
  kIndividualEventConflict,    // 319
  kOrdinanceConflict,          // 320
  kNameTooLong,                // 321
  kSealingConflict,            // 322
  kCitationMisplaced,          // 323
  kSourceWithoutIdentifier,    // 324
  kNoRoomForTitle,             // 325
  kLaterName,                  // 326
  kSpouseConflict,             // 329
  kDateMisplaced,              // 330
  kPlaceMisplaced,             // 331
  kSealingNotMarried,          // 332
  kCharactersAfterDate,        // 333
  kFatherConflict,             // 334
  kMotherConflict,             // 335
  kMissingPointer,             // 336
  kFamilyEventConflict,        // 337
  kFamilyEventNotMarried,      // 338
  kContIgnored,                // 340
  kNumbIgnored,                // 341
  kBadQuay,                    // 342
  kQuayMisplaced,              // 343
  kFatherMismatch,             // 344
  kMotherMismatch,             // 345
  kHeaderNotAtLevelZero,       // 346
  kHeaderNotFirst,             // 347
  // Its wording after the number equals that of kUnreferencedSource (313). Only the number shows
  // whether the message came from find_xref or from the source and note lookups.
  kUnreferencedPointer,        // 348
  kUnsupportedCharset,         // 349
  kTooManyAttributes,          // 350
  kOccupationNotCoded,         // 351
  kBirthConflict,              // 352
  kRefnMisplaced,              // 353
  kDeathConflict,              // 354
  kRefnLowerCase,              // 355
  kMarriageNotMarried,         // 356
  kMarriageConflict,           // 357
  kFootnoteTooLong,            // 358
  kTitleReferenceTooLong,      // 359
  kFootnoteTooManyTokens,      // 360
  kFootnoteAppendTooLong,      // 361
  kSubmitterReferenceTooLong,  // 362
  kNoUserEvent,                // 363
  kBadChangeSequence,          // 501
  kUnknownEscape,              // 502
  kNonAscii,                   // 503
  kNotConvertible,             // 506
  kMalformedUtf8,              // 507
  kAtLevelZero,                // 510
  // Shares its wording with kCitationMisplaced (323), which handle_sour raises; this one belongs
  // to parent_is. Merging the two would lose that difference in the output.
  kWrongParent,                // 511
  // The number of constants above, 70, and not a message. It has the type Id, so report() would
  // accept it, but index 70 is the row of the first fatal text. Use it only as a bound; it must
  // stay last so that it keeps counting the rows.
  kNumberedCount
};

// The fatal texts: their rows follow the numbered ones. fatal_stop() takes
// these alone.
enum Fatal : uint8_t {
  // Continues from the numbered rows, so its value is 70 today. A new numbered message shifts all
  // the fatal values without an edit here, and no value of this enum needs an offset before it is
  // used as an index.
  kIncompleteCommandLine = kNumberedCount,  // the usage text
  // Raised without the offending argument in its text. stop_at_unrecognized_option() catches the
  // RunStop, writes a second line naming the option to the console's err, and throws the same stop
  // on.
  kUnrecognizedOption,
  // read_option() looks at one character behind the letter and subtracts '0'. /S2 gives 2; a bare
  // /S reads the terminating zero, which wraps to 65488 in 16 bits, fails the range test and ends
  // here.
  kBadSureDefault,
  // Raised for more than four characters or for one that is no digit. /Y1900 gives 1900 and
  // /Y19000 stops the run. A bare /Y does not: it gives 0, which print_option_messages() takes as
  // no default year.
  kBadYearOption,
  kCantOpen,
  kCantCreate,
  kNoSubjectPointer,
  kNoMarriagePointer,
  kNoFootnotePointer,
  kNoFamilyLine,
  kNoNearXrefMemory,
  kNoFarXrefMemory,
  kNoFamilyTableMemory,
  kFamilyTablePastEnd,
  kNoSourceCounterMemory,
  kNoLevelTableMemory,
  kNoTextListMemory,
  // check_memory() passes the platform's code as `more`, so the line ends with "Memory error" and
  // that code. An empty code means the check passed, and nothing is raised.
  kMemoryError,
  kSharedTextFiles,
  kCantRemoveTextFile,
  kNotGedcomFile,
  // The number of rows, 91 today, and not a text: kMessages[kCount] lies past the end. It must
  // stay last. Both enums are stored in a uint8_t, so the table can grow to 255 rows before this
  // constant no longer fits.
  kCount
};

// One row of the table. The strings are held as pointers to literals, so a row owns nothing and is
// valid for the whole run, and the compiler can evaluate rows in the checks below.
struct Message {
  // A plain integer because both enums share the field. It repeats the row's position on purpose:
  // that is what lets ids_match_positions() notice a misplaced row.
  uint8_t id;             // its Id or Fatal
  // Repeats the digits at the start of the text, without leading zeros (5 for "005"). The checks
  // below only test whether it is zero, so a renumbered message needs both places changed by hand.
  uint16_t number;        // 0 for a fatal text
  const char* text;       // printed after "Msg:" or "FATAL --", before the item it is about
  // Plain description that no check compares with the callers, so it has to be edited whenever a
  // raising function is added, renamed or removed.
  const char* raised_in;  // the functions that raise it
  // Last in the struct because it has a default: the numbered rows stop before it and become
  // kMessage.
  Severity severity = Severity::kMessage;
};

// The order is that of the two enums, since row() indexes without a search. The size is left to
// the compiler deliberately: with [kCount] written here, a missing last row would be filled with
// zeros and the count check could not see it. The message catalogue is built from these rows, so a
// changed row changes the generated documents too.
inline constexpr Message kMessages[] = {
    {kIdentifierNotAllowed, 5,
     "005: Tag can't have Cross Reference Identifer:", "register_identifier (pass 1)"},
    {kNoReference, 6, "006: Tag value has no reference:", "set_spouse (pass 2, HUSB/WIFE)"},
    {kDuplicateIdentifier, 9,
     "009: Duplicate cross reference identifier:", "register_identifier (pass 1)"},
    {kExtraCharacters, 10, "010: Extra characters on line (ignored). tag:",
     "check_line_rest (pass 3), finish_footnote_text"},
    {kUnexpectedEnd, 11, "011: Unexpected EOF; last tag:", "pass3"},
    {kNullFootnotes, 12, "012: Warning!", "fill_empty_footnotes (after pass 3)"},
    {kFirstTagNotHeader, 200, "200: First tag not header:", "pass3"},
    {kUnidentifiedTag, 201, "201: Unidentified Tag:",
     "dispatch (pass 3), handle_conc, handle_type, handle_rin, handle_child_relation"},
    {kLevelIncrease, 202, "202: Level increase > 1 (ignored). Tag:", "read_line"},
    {kNoLevel, 203, "203: Can't find level on line", "scan_head (read_line)"},
    {kCantAppend, 204, "204: Can't create/append", "TextCopy, write_note_files (text-file pass)"},
    {kValueNotAllowed, 300, "300: No-value tag with value (ignored):", "expect_no_value"},
    {kUnrecognizedSex, 301, "301: Unrecognized sex code (unknown assumed)", "code_sex"},
    {kUnrecognizedMonth, 307,
     "307: Unrecognized month code, tag:", "look_up_month (parse_date, parse_change_date)"},
    {kDateStoredAs, 308, "308: Date form can't be stored, stored instead:",
     "parse_into (parse_date, parse_change_date)"},
    {kDateNotStored, 309,
     "309: Date can't be stored, nothing kept:", "parse_into (parse_date, parse_change_date)"},
    {kImproperDate, 310,
     "310: Improper date (code sure = 0), Tag:", "parse_into (parse_date, parse_change_date)"},
    {kParentConflict, 311, "311: Parent conflict. Tag:", "handle_parent (FATH, MOTH)"},
    {kSourceNotInTable, 312, "312 Can't find CRI in table", "find_or_make_footnote (SOUR)"},
    {kUnreferencedSource, 313,
     "313: Unreferenced pointer:", "find_or_make_footnote (SOUR), point_to_note (NOTE, SNOTE)"},
    {kPlacePartCut, 317, "317: Placename part cut to 16 letters, kept:", "place_code"},
    {kIndividualEventConflict, 319, "319: Event type conflict -- data for this event ignored:",
     "open_individual_event (CHR, BURI, CONF, BAPM, BARM, FCOM, EMPL, GRAD, IMMI, PROB, PASL, "
     "RETI, ADOP, RESI, CENS), handle_today_event"},
    {kOrdinanceConflict, 320, "320: Event type conflict -- data for this event ignored:",
     "open_individual_event (BAPL, ENDL, SLGC)"},
    {kNameTooLong, 321, "321: Name/Title too long -- Truncated.", "code_name"},
    {kSealingConflict, 322,
     "322: Event type conflict -- data for this event ignored:", "family_event (SLGS)"},
    {kCitationMisplaced, 323, "323: Tag subordinated to inappropriate item:", "handle_sour"},
    {kSourceWithoutIdentifier, 324,
     "324: Zero level source tag must have CRI. Tag:", "handle_sour"},
    {kNoRoomForTitle, 325, "325: No room for item", "personal_title (TITL)"},
    {kLaterName, 326, "326: Later NAME kept in the note file", "keep_later_name (NAME)"},
    {kSpouseConflict, 329, "329: Spouse conflicts with prior assignment. Tag:", "handle_fams"},
    {kDateMisplaced, 330, "330: Tag subordinated to inappropriate event:", "handle_date"},
    {kPlaceMisplaced, 331, "331: Tag subordinated to inappropriate event:", "handle_plac"},
    {kSealingNotMarried, 332, "332: Marriage event on non-married. Tag:", "family_event (SLGS)"},
    {kCharactersAfterDate, 333, "333: Unexpected characters after date:", "handle_date"},
    {kFatherConflict, 334, "334: Father conflicts with prior assignment. Tag:", "handle_famc"},
    {kMotherConflict, 335, "335: Mother conflicts with prior assignment. Tag:", "handle_famc"},
    {kMissingPointer, 336, "336: Missing cross reference value. Tag:",
     "find_xref, set_spouse (pass 2, HUSB/WIFE), handle_chil"},
    {kFamilyEventConflict, 337, "337: Event type conflict -- data for this event ignored:",
     "family_event (ANUL, CENS, DIV, DIVF, ENGA, MARB, MARC, MARL, MARS), handle_today_event"},
    {kFamilyEventNotMarried, 338, "338: Marriage event on non-married. Tag:",
     "family_event (ANUL, CENS, DIV, DIVF, ENGA, MARB, MARC, MARL, MARS), handle_today_event"},
    {kContIgnored, 340, "340: CONT ignored", "handle_cont"},
    {kNumbIgnored, 341, "341: NUMB ignored", "handle_numb"},
    {kBadQuay, 342, "342: Bad value in tag:", "handle_quay"},
    {kQuayMisplaced, 343, "343: Tag must be subordinate to event:", "handle_quay"},
    {kFatherMismatch, 344, "344: Father mismatch. Tag:", "handle_chil"},
    {kMotherMismatch, 345, "345: Mother mismatch. Tag:", "handle_chil"},
    {kHeaderNotAtLevelZero, 346, "346: Header must be at level 0", "handle_head"},
    {kHeaderNotFirst, 347, "347: Header must be first record", "handle_head"},
    {kUnreferencedPointer, 348, "348: Unreferenced pointer:", "find_xref"},
    {kUnsupportedCharset, 349, "349: Unsupported character set", "handle_char"},
    {kTooManyAttributes, 350, "350: Too many attributes -- item ignored:", "handle_attr"},
    {kOccupationNotCoded, 351, "351: Can't code occupation:", "code_occupation"},
    {kBirthConflict, 352,
     "352: Event type conflict -- data for this event ignored:", "open_individual_event (BIRT)"},
    {kRefnMisplaced, 353, "353: Tag not subordinated to correct item:", "handle_refn"},
    {kDeathConflict, 354,
     "354: Event type conflict -- data for this event ignored:", "open_individual_event (DEAT)"},
    {kRefnLowerCase, 355, "355: Lower case reference char(s) (converted)", "handle_refn"},
    {kMarriageNotMarried, 356, "356: Marriage event on non-married. Tag:", "family_event (MARR)"},
    {kMarriageConflict, 357,
     "357: Event type conflict -- data for this event ignored:", "family_event (MARR)"},
    {kFootnoteTooLong, 358, "358: Footnote string too long - truncated.",
     "add_footnote_text (SOUR)"},
    {kTitleReferenceTooLong, 359, "359: Footnote string too long - truncated.",
     "handle_titl, handle_rin (add_footnote_reference)"},
    {kFootnoteTooManyTokens, 360, "360: Footnote has too many tokens - truncated",
     "append_footnote_text (TEXT under SOUR)"},
    {kFootnoteAppendTooLong, 361, "361: Footnote string too long - truncated.",
     "append_footnote_text (TEXT under SOUR)"},
    {kSubmitterReferenceTooLong, 362, "362: Footnote string too long - truncated.",
     "handle_subm (add_footnote_reference)"},
    {kNoUserEvent, 363,
     "363: Event kind without a user event -- data for this event ignored:", "handle_today_event"},
    {kBadChangeSequence, 501, "501: Bad character set change sequence", "read_sequence"},
    {kUnknownEscape, 502, "502: Unrecognized escape sequence", "read_sequence"},
    {kNonAscii, 503, "503: Non-ASCII Character", "convert_char"},
    {kNotConvertible, 506, "506: Character can't be converted",
     "report_line_chars (read_line, deliver, convert_windows1252, convert_code_point)"},
    {kMalformedUtf8, 507, "507: Malformed UTF-8 sequence",
     "report_line_chars (read_line, convert_utf8)"},
    {kAtLevelZero, 510, "510: Tag may not be at level 0:", "not_level_zero"},
    {kWrongParent, 511, "511: Tag subordinated to inappropriate item:", "parent_is"},
    // The usage text; --help prints it from "Usage:" on.
    {kIncompleteCommandLine, 0,
     "Incomplete command line\n\n"
     "Usage: GEDIMP [d:][path]<infile> [[d:][path]<outfile>] [/options]\n\n"
     "      where <infile> is in GEDCOM with a .GED extension (do not supply), and\n"
     "            <outfile> will have a .EDB extension (do not supply), and\n"
     "            options: /C(ross ref table), /L(ower case conv), /S(ure), /M(arr), \n"
     "                     /F(lag), /P(ause), /D(ouble), /Y(ear).",
     "start_up", Severity::kFile},
    {kUnrecognizedOption, 0, "Unrecognized option", "read_option", Severity::kFile},
    {kBadSureDefault, 0, "Sure Default option must be 1, 2, or 3", "read_option (/S)",
     Severity::kFile},
    {kBadYearOption, 0, "Illegal D or Y parameter in command line.", "read_year_digits (/D, /Y)",
     Severity::kFile},
    {kCantOpen, 0, "Can't open", "start_up, write_database_file, rewind_input", Severity::kFile},
    {kCantCreate, 0, "Can't create",
     "write_cross_reference_listing, OutputFile::commit, open_quiet_log, close_quiet_log",
     Severity::kFile},
    {kNoSubjectPointer, 0, "Can't get subject pointer", "subject_ptr", Severity::kFile},
    {kNoMarriagePointer, 0, "Can't get marriage pointer", "marriage_ptr", Severity::kFile},
    {kNoFootnotePointer, 0, "Can't get footnote pointer", "footnote_ptr", Severity::kFile},
    {kNoFamilyLine, 0, "Can't find line in family table", "handle_fam", Severity::kFile},
    {kNoNearXrefMemory, 0, "No memory for cross-references near table", "register_identifier",
     Severity::kMemory},
    {kNoFarXrefMemory, 0, "No memory for cross-references far table", "stop_no_far_memory",
     Severity::kMemory},
    {kNoFamilyTableMemory, 0, "No memory for family table", "pass2", Severity::kMemory},
    {kFamilyTablePastEnd, 0, "Attempt to write past end of family table", "stop_family_table_full",
     Severity::kMemory},
    {kNoSourceCounterMemory, 0, "No memory for source counters",
     "count_source_line, allocate_source_counters", Severity::kMemory},
    {kNoLevelTableMemory, 0, "No memory for level table", "store_level", Severity::kMemory},
    {kNoTextListMemory, 0, "No memory for text list", "stop_no_text_memory", Severity::kMemory},
    {kMemoryError, 0, "Memory error", "check_memory", Severity::kMemory},
    {kSharedTextFiles, 0,
     "Choose another output name or directory: these databases would share their text files",
     "check_own_text_file_stem", Severity::kFile},
    {kCantRemoveTextFile, 0, "Can't remove old text file", "remove_stale_text_files",
     Severity::kFile},
    {kNotGedcomFile, 0, "Not a GEDCOM file:", "start_up", Severity::kFile},
};

// Runs at compile time only, through the static_assert below. If a row is inserted without its
// constant, or two rows are swapped, the first row whose id differs from its index makes this
// false.
constexpr bool ids_match_positions() {
  for (unsigned i = 0; i < kCount; ++i) {
    if (kMessages[i].id != i) return false;
  }
  return true;
}
// Ties the two ways of telling the kinds apart, position and contents, so that the exit code of a
// fatal stop can be taken from its row.
constexpr bool severities_match_kinds() {
  for (unsigned i = 0; i < kCount; ++i) {
    const bool numbered = i < kNumberedCount;
    // Both sides are truth values that must agree. Row 70, the usage text, has kFile: the left
    // side is false, numbered is false, and the row passes. A numbered row given kFile would yield
    // false against true and fail.
    if ((kMessages[i].severity == Severity::kMessage) != numbered) return false;
    // The same test for the number: zero below index 70 fails, and so does anything but zero from
    // 70 on.
    if ((kMessages[i].number != 0) != numbered) return false;
  }
  return true;
}
// The loops above stop at kCount, so a surplus row at the end of the table would escape them; this
// comparison catches it.
static_assert(sizeof kMessages / sizeof kMessages[0] == kCount, "one row per constant");
static_assert(ids_match_positions(), "each row stands at its constant's position");
static_assert(severities_match_kinds(), "numbered rows are messages, the others fatal");

// The overloads are chosen by enum type, and a bare integer converts to neither, so a printed
// number such as 201 can't be passed by mistake. The index is not checked at run time.
constexpr const Message& row(Id id) { return kMessages[id]; }
// fatal_stop() reads both the severity and the text through this overload.
constexpr const Message& row(Fatal id) { return kMessages[id]; }
constexpr const char* text(Id id) { return row(id).text; }
// The text comes back without the item it is about; stop() appends that after a blank when it
// builds the RunStop's message.
constexpr const char* text(Fatal id) { return row(id).text; }

}  // namespace msg
}  // namespace decoder
