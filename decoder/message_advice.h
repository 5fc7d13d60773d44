// What each row of the message table (decoder/message_table.h) means to the
// user: what the text is followed by, what causes it and what they can do.
// One row per message, in the table's order; the man page of gedimp and
// docs/messages.md list them (decoder/message_catalogue.h writes both), and a
// test keeps those files equal to what this table gives.
#pragma once

#include <cstdint>

#include "decoder/message_table.h"

namespace decoder {
namespace msg {

// An aggregate without constructors, so a row is a brace list in member order and the table can be
// built at compile time. An initialiser left out gives a null pointer, which the language accepts.
// A lost comma does the same: in {id, nullptr, "A" "B"} the two literals join, cause becomes AB
// and remedy is null. The catalogue makes a std::string from cause and from remedy without testing
// them, so each row must give both; about is the one pointer it tests. The pointers refer to
// string literals, which last as long as the program, so nothing here is owned or freed.
struct Advice {
  // Equals the row's position in kAdvice and is there to be checked, not searched for: the
  // catalogue goes straight to kAdvice[m.id]. Naming the message in its row is what lets the
  // compiler notice a row put in the wrong place. One byte holds 0 to 255; a larger constant is
  // refused inside the braces as a narrowing conversion, so it cannot wrap to a small number and
  // match a position by chance.
  uint8_t id;         // the row's Id or Fatal
  // Describes the item that the report call passes with the message, so the two must change
  // together: read_line reports kLevelIncrease with line.tag and its row says "the tag", while
  // scan_head reports kNoLevel without an item and its row has null. The compile-time checks below
  // do not compare them. Null also selects the shape of the catalogue entry: with a phrase the man
  // page gets a .BI line of two arguments and the Markdown heading gets the phrase in italics,
  // with null the heading stands alone. An empty string is not null and would still take the
  // two-part shape.
  const char* about;  // what follows the text on the line; null: nothing
  // Written as sentences, since the catalogue sets them after "Cause: " on the same line. The text
  // is plain, without markup, because each writer escapes it for its own format: _UID is typed as
  // it is and comes out as \_UID in Markdown, and lower-case comes out as lower\-case in the man
  // page. It must hold no line break: the roff writer would pass it through, and a next line that
  // began with a full stop would be read as a roff request and not as text.
  const char* cause;
  // Set after "What to do: ", following a .br in the man page and as a paragraph of its own in
  // Markdown; the rules for the cause's text hold here too. Many rows also tell what gedimp does
  // with the data, so a change in how a message's line is handled needs a look at its row. The one
  // for kLevelIncrease says that the line is skipped, which rests on read_line calling
  // skip_rest_of_line and giving LineResult::Skipped.
  const char* remedy;
};

// The keyword inline gives the source files that include this header one shared table; a plain
// constexpr array would be a separate object in each. The bound is left out so that the compiler
// counts the rows: with kCount written in the brackets, a missing last row would be filled with
// zero and null pointers and the size would still agree. Long texts are split into adjacent
// literals, which join with nothing between them, so a piece that ends between two words keeps its
// trailing space. Whether a message is numbered or fatal is not told here; the catalogue takes
// that from the severity in kMessages.
inline constexpr Advice kAdvice[] = {
    {kIdentifierNotAllowed, "the tag",
     "A line carries a cross reference identifier (@X1@) although its tag begins none of the "
     "records that may have one (INDI, FAM, SOUR, TITL, SUBM).",
     "The identifier is ignored and the line read as usual; nothing to do unless the record "
     "should have been one of those."},
    {kNoReference, "the tag",
     "A HUSB or WIFE line of a family points to no individual's identifier.",
     "That spouse is left out of the family. Check the pointer in the source program."},
    {kDuplicateIdentifier, "the identifier",
     "Two records of the same kind have the same identifier.",
     "Pointers reach the first record; give the second one an identifier of its own in the "
     "source program."},
    {kExtraCharacters, "the tag",
     "A line holds more than its tag takes: characters are left after the value was read.",
     "They are dropped. Nothing to do unless they mattered; then move them to a NOTE."},
    {kUnexpectedEnd, "the tag",
     "The input ends inside a line other than the trailer (0 TRLR): the file was cut short.",
     "Export the file again, or copy it whole; the lines read so far are kept."},
    {kNullFootnotes, "how many footnotes were empty",
     "Source citations without any text were found after the last pass.",
     "Each gets the word NULL; fill in the sources in the source program if they matter."},
    {kFirstTagNotHeader, "the tag", "The first line of the file is not 0 HEAD.",
     "The line is still read. A file without a header is usually not GEDCOM, or was cut at its "
     "start."},
    {kUnidentifiedTag, "the tag",
     "The tag has no row in gedimp's tag table: the database has no field for it. Most are tags "
     "of today's GEDCOM (TYPE, TIME, GIVN, SURN, CITY, CTRY, PEDI, LATI, LONG, _UID, tags "
     "beginning with an underscore), some are misspelt.",
     "Nothing, when the tag carries nothing you need (the line's value is not kept). Otherwise "
     "run gedimp with /K, which keeps the line and those below it in the individual's note "
     "file, or move its content to a NOTE in the source program. --summary lists the most "
     "frequent tags."},
    {kLevelIncrease, "the tag", "A line's level is more than one above the line before it.",
     "The line is skipped in every pass. Repair the file's structure (a lost line above it)."},
    {kNoLevel, nullptr, "A line does not begin with a level number: not a GEDCOM line.",
     "The line is skipped. Many of them in a row mean that the file is not GEDCOM text (a "
     "compressed file, a web page) or uses a character set gedimp cannot read."},
    {kCantAppend, "the file name",
     "An individual's note or source text file cannot be created or added to.",
     "Check that the database's directory is writable and has room, then run again."},
    {kValueNotAllowed, "the tag", "A tag that takes no value has one.",
     "The value is ignored; move it to a NOTE if it matters."},
    {kUnrecognizedSex, nullptr,
     "A SEX value other than F, M, U or X (and not empty). An individual with an identifier gets "
     "it twice: the first pass reads SEX lines too.",
     "The individual is stored with the unknown mark; write M, F or U."},
    {kUnrecognizedMonth, "the tag",
     "A date holds a month gedimp does not know (the GEDCOM months are JAN to DEC).",
     "The date may be stored incompletely; write the month as GEDCOM does."},
    {kDateStoredAs, "the date as it was stored",
     "A date of a form the database cannot hold as it stands (a range BET .. AND, FROM .. TO, "
     "CAL, INT with its phrase, another calendar, a date before the year 2).",
     "The nearest true date it can hold is stored (an ABT or AFT year, the first date, the same "
     "day in the database's calendar); nothing to do unless the exact form matters."},
    {kDateNotStored, "the date",
     "A date that no date the database can hold states truly (a calendar it does not know, a "
     "qualified date of the first years).",
     "The event is kept without its date; write the date in a NOTE if it matters."},
    {kImproperDate, "the tag",
     "A date cannot be read: a form, a year above 2000 or a value the database cannot hold.",
     "The date is stored with certainty 0, or left out; write it as a GEDCOM date (12 MAR "
     "1850, ABT 1850, BET 1840 AND 1850)."},
    {kParentConflict, "the tag",
     "A FATH or MOTH line names a parent where the individual already has one.",
     "The first parent is kept; remove the second link in the source program."},
    {kSourceNotInTable, nullptr,
     "A source record's identifier was not registered in the first pass.",
     "Nothing is attached to the record; check the file for a damaged SOUR line."},
    {kUnreferencedSource, "the identifier",
     "A SOUR or NOTE pointer names a source or shared note that the file does not hold.",
     "Nothing is attached; export the file with its sources and notes."},
    {kPlacePartCut, "the place as it was stored",
     "A part of a place is longer than the 16 letters the database keeps for it.",
     "The part keeps its first 16 letters and the other parts are kept; write a shorter form "
     "in the source program if the cut one is unclear."},
    {kIndividualEventConflict, "the tag",
     "An event of an individual whose kind already fills its event slot, or no slot is free.",
     "The event's data are dropped; keep one such event, or move the other to a NOTE."},
    {kOrdinanceConflict, "the tag",
     "An ordinance (BAPL, ENDL, SLGC) whose slot is taken by another event.",
     "The ordinance's data are dropped; keep one, or move the other to a NOTE."},
    {kNameTooLong, nullptr,
     "A name or title is longer than the database holds (five words, 60 characters in all).",
     "The rest is dropped; shorten the name."},
    {kSealingConflict, "the tag",
     "A sealing to a spouse (SLGS) whose slot in the family is already taken.",
     "Its data are dropped; keep one sealing."},
    {kCitationMisplaced, "the tag", "A source citation (SOUR) under a line that cannot carry one.",
     "The line is skipped; put the citation under the individual, the family or the event."},
    {kSourceWithoutIdentifier, "the tag", "A source record at level 0 without an identifier.",
     "The record cannot be pointed to; give it an identifier (0 @S1@ SOUR)."},
    {kNoRoomForTitle, "the tag", "A personal title (TITL) where all five name words are in use.",
     "The title is dropped; shorten the name or move the title to a NOTE."},
    {kLaterName, nullptr,
     "An individual has a second NAME line (an alias, a married or birth name): the database "
     "keeps one name, the first.",
     "Nothing to do: the later name, with its TYPE, is kept as an \"Also known as\" line in the "
     "individual's note file."},
    {kSpouseConflict, "the tag",
     "A FAMS link makes the individual the spouse in a family whose spouse is already set.",
     "The first spouse is kept; check the family's HUSB and WIFE lines."},
    {kDateMisplaced, "the tag", "A DATE under a line that takes no date.",
     "The date is dropped; put it under the event it belongs to."},
    {kPlaceMisplaced, "the tag", "A PLAC under a line that takes no place.",
     "The place is dropped; put it under the event it belongs to."},
    {kSealingNotMarried, "the tag",
     "A sealing to a spouse (SLGS) in a family that has no marriage record.",
     "The event is dropped; with /M every family gets a marriage record."},
    {kCharactersAfterDate, "the characters",
     "A date is followed by text gedimp cannot read as part of it.",
     "The date is kept, the text dropped; move the text to a NOTE."},
    {kFatherConflict, "the tag",
     "A FAMC link gives the individual a father where one is already set.",
     "The first father is kept; check the individual's FAMC lines."},
    {kMotherConflict, "the tag",
     "A FAMC link gives the individual a mother where one is already set.",
     "The first mother is kept; check the individual's FAMC lines."},
    {kMissingPointer, "the tag", "A line that should point to a record (@I1@) has no pointer.",
     "Nothing is linked; add the pointer in the source program."},
    {kFamilyEventConflict, "the tag",
     "A family event whose slot in the family is already taken by another event.",
     "The event's data are dropped; keep one, or move the other to a NOTE."},
    {kFamilyEventNotMarried, "the tag", "A family event in a family that has no marriage record.",
     "The event is dropped; with /M every family gets a marriage record."},
    {kContIgnored, "the line's text", "A CONT line under a line that takes no continued text.",
     "The text is dropped; put it under a NOTE or a source text."},
    {kNumbIgnored, nullptr,
     "A NUMB under a line that takes no number, or in a family without a marriage record.",
     "The number is dropped; the record is numbered after the others."},
    {kBadQuay, "the tag", "A QUAY value gedimp cannot read (the values are 0 to 3).",
     "The certainty is left as it was; write 0, 1, 2 or 3."},
    {kQuayMisplaced, "the tag", "A QUAY that stands under no event.",
     "The certainty is dropped; put it under the event it belongs to."},
    {kFatherMismatch, "the tag",
     "A family lists a child (CHIL) whose father is another individual.",
     "The child keeps the father it had; check the child's FAMC and the family's HUSB."},
    {kMotherMismatch, "the tag",
     "A family lists a child (CHIL) whose mother is another individual.",
     "The child keeps the mother it had; check the child's FAMC and the family's WIFE."},
    {kHeaderNotAtLevelZero, nullptr, "A HEAD line at a level above 0.",
     "The line is not read as the header; repair the file."},
    {kHeaderNotFirst, nullptr, "A HEAD line after the first record.",
     "The line is not read as the header; a second file may have been appended to the first."},
    {kUnreferencedPointer, "the identifier",
     "A pointer names a record that the file does not hold.",
     "Nothing is linked; export the whole tree, or remove the link."},
    {kUnsupportedCharset, "the value",
     "The header's CHAR names a character set gedimp does not read.",
     "The character set stays as it was (ANSEL by default); export the file in UTF-8, ANSEL, "
     "ASCII, IBMPC or MACINTOSH."},
    {kTooManyAttributes, "the attribute",
     "More attribute labels than the database's flags can hold.",
     "That attribute is dropped; use fewer kinds of attributes."},
    {kOccupationNotCoded, "the tag", "An occupation cannot be stored.",
     "The occupation is dropped."},
    {kBirthConflict, "the tag", "A second birth (BIRT) of an individual.",
     "Its data are dropped; keep one birth and move the other to a NOTE."},
    {kRefnMisplaced, "the tag", "A REFN under a line other than an individual or a source title.",
     "The reference is dropped; put it under the record it belongs to."},
    {kDeathConflict, "the tag", "A second death (DEAT) of an individual.",
     "Its data are dropped; keep one death and move the other to a NOTE."},
    {kRefnLowerCase, nullptr, "A reference number (REFN) with lower-case letters.",
     "It is stored in upper case; nothing to do."},
    {kMarriageNotMarried, "the tag", "A MARR line in a family that has no marriage record.",
     "The marriage is dropped; with /M every family gets a marriage record."},
    {kMarriageConflict, "the tag", "A second marriage (MARR) of a family.",
     "Its data are dropped; keep one and move the other to a NOTE."},
    {kFootnoteTooLong, nullptr, "A source citation is longer than a footnote holds.",
     "The rest is dropped; shorten the citation or move its text to a source record."},
    {kTitleReferenceTooLong, nullptr, "A footnote has no room left for its source title.",
     "The title is not referenced; shorten the source's text."},
    {kFootnoteTooManyTokens, nullptr,
     "A source's TEXT for a footnote that already has its 16 words.",
     "The rest is dropped; shorten the source's text."},
    {kFootnoteAppendTooLong, nullptr, "A source's TEXT reaches the length a footnote holds.",
     "The rest is dropped; shorten the source's text."},
    {kSubmitterReferenceTooLong, nullptr, "A footnote has no room left for its submitter.",
     "The submitter is not referenced; shorten the source's text."},
    {kNoUserEvent, "the event's kind",
     "An event of today's GEDCOM (an EVEN or FACT with its TYPE, or a tag such as EMIG or EDUC) "
     "whose kind got none of the six user events of the database: more kinds than user events, "
     "or a kind without a date or place anywhere in the file.",
     "The event is not stored; --summary lists the kinds. /K keeps its lines in the note file; "
     "or keep the kinds that matter most few."},
    {kBadChangeSequence, nullptr,
     "A character set change sequence (@#...) with a character that is not a digit.",
     "The sequence is dropped; check the text around it."},
    {kUnknownEscape, nullptr, "An escape sequence (@#) that is no character set change.",
     "The sequence is dropped; a lone @ in a text is written @@ in GEDCOM."},
    {kNonAscii, nullptr, "A byte above 127 in a file whose header says CHAR ASCII.",
     "The character is dropped; export the file in UTF-8 or with the right CHAR line."},
    {kNotConvertible, "the U+ code of every such character of the line, in order",
     "A line holds characters the database cannot hold and that have no plain form (letters of "
     "another script, symbols); one message names them all.",
     "It is stored as '?'. Write the name in Latin letters if it must come through."},
    {kMalformedUtf8, "the bytes of every such sequence of the line, in hexadecimal",
     "Bytes that are not UTF-8 in a UTF-8 file; one message names every such sequence of a line.",
     "They are stored as '?'. The file is probably in another character set: export it in "
     "UTF-8 or give it the right CHAR line."},
    {kAtLevelZero, "the tag", "A tag that belongs under another line stands at level 0.",
     "The line is not used; repair the file's structure."},
    {kWrongParent, "the tag", "A tag under a line of the wrong kind (a SEX under a family).",
     "The line is not used; move it under the record it belongs to."},
    {kIncompleteCommandLine, nullptr, "gedimp was started without a GEDCOM file name.",
     "Give the file's name, without .GED; gedimp --help lists the options."},
    {kUnrecognizedOption, nullptr,
     "An argument that begins with / or - is no option of gedimp; standard error names it.",
     "Correct it (gedimp --help lists the options); a path is written with a further /."},
    {kBadSureDefault, nullptr, "/S is not followed by 1, 2 or 3.", "Write /S1, /S2 or /S3."},
    {kBadYearOption, nullptr, "/D or /Y is followed by something else than up to four digits.",
     "Write /D1752, /Y1900."},
    {kCantOpen, "the file name",
     "The GEDCOM file, or the database to be written, cannot be opened.",
     "Check the name and the directory (the name is given without .GED), and that the database's "
     "directory exists and is writable."},
    {kCantCreate, "the file name",
     "The cross reference listing or the database cannot be written completely.",
     "Check that the directory is writable and has room; an earlier file of that name is kept."},
    {kNoSubjectPointer, nullptr, "An individual's record cannot be reached in memory.",
     "Run again with more memory; report it if it persists."},
    {kNoMarriagePointer, nullptr, "A family's record cannot be reached in memory.",
     "Run again with more memory; report it if it persists."},
    {kNoFootnotePointer, nullptr, "A footnote cannot be reached in memory.",
     "Run again with more memory; report it if it persists."},
    {kNoFamilyLine, nullptr, "A FAM line was not found in the family table of the second pass.",
     "The file changed while gedimp read it; run again on a file nothing writes to."},
    {kNoNearXrefMemory, nullptr, "No memory for the table of identifiers.",
     "Free memory or split the file."},
    {kNoFarXrefMemory, nullptr, "No memory for the table of identifiers.",
     "Free memory or split the file."},
    {kNoFamilyTableMemory, nullptr, "No memory for the table of families.",
     "Free memory or split the file."},
    {kFamilyTablePastEnd, nullptr,
     "More families in the second pass than were counted in the first.",
     "The file changed while gedimp read it; run again on a file nothing writes to."},
    {kNoSourceCounterMemory, nullptr, "No memory for the footnote counters.",
     "Free memory or split the file."},
    {kNoLevelTableMemory, nullptr, "No memory for the table of levels.",
     "Free memory or split the file."},
    {kNoTextListMemory, nullptr, "No memory for the list of note and source text lines.",
     "Free memory or split the file."},
    {kMemoryError, "the check's code",
     "gedimp's check of its own memory found damage (Z, N3, N4, F3, F4).",
     "Report it, with the file if you can; the database was not written."},
    {kSharedTextFiles, "the two databases and their text files",
     "Another database in the directory begins with the same two letters, so both would use "
     "the same note and source text files.",
     "Give the output another name or directory."},
    {kCantRemoveTextFile, "the file name",
     "A text file of an older tree of the database's name cannot be removed.",
     "Check the directory's permissions and remove the file by hand."},
    {kNotGedcomFile, "the file name",
     "The input's first line that is not empty has no level and tag: the file is empty, a "
     "directory, compressed, a web page or another kind of file.",
     "Give the GEDCOM file itself (unpack it first, or export it again from the program it "
     "came from)."},
};

// Proves what the catalogue relies on when it uses a message's id as an index: for i from 0 to
// kCount - 1, row i has the id i. The first rows show it: kIdentifierNotAllowed must be 0,
// kNoReference 1 and kDuplicateIdentifier 2. If the last two changed places, row 1 would hold id 2
// and the result would be false. As a constexpr function it can be run by the compiler for the
// static_assert below, so a wrong order stops the build and costs nothing at run time. It looks at
// the ids alone; a text written into the wrong row is not noticed.
constexpr bool advice_matches_rows() {
  // The bound is the count of messages, not the number of advice rows, so that a position is
  // checked for every id. With one row too few the loop would read past the end of kAdvice, which
  // is not allowed in a constant expression, and the compiler would refuse it without a helpful
  // text. With one row too many the surplus row is not looked at and the result can still be true.
  // The comparison of sizes below covers both cases, so neither assertion can be dropped in favour
  // of the other.
  for (unsigned i = 0; i < kCount; ++i) {
    // This one comparison finds each way a row can be misplaced. A row left out moves the later
    // ones down by one: without kNoReference, position 1 would hold id 2. A row inserted too early
    // moves them up in the same way. A row given twice cannot match at both places, since a
    // position has one number. The id is widened to unsigned for the comparison, so no part of i
    // is cut off.
    if (kAdvice[i].id != i) return false;
  }
  // Reached after kCount matches; from here on kAdvice[id].id == id holds for each id below
  // kCount.
  return true;
}
// The bytes of the whole array divided by those of one row give the number of rows; padding does
// not disturb this, since it is part of both sizes. A surplus row behind the last message is
// caught here and not by the order check. When kCount grows for a new message, the build stops at
// this line until its advice is written. Standing first, it reports a short table as a wrong count
// before the order check runs past the end.
static_assert(sizeof kAdvice / sizeof kAdvice[0] == kCount, "every message row has its advice");
// Evaluated in each source file that includes this header, so none of them can be built with the
// rows out of order, and message_catalogue.cpp may index kAdvice without a test of its own. After
// a failure, look for the first row whose id differs from its position; the rows behind it are
// often only shifted by the same mistake.
static_assert(advice_matches_rows(), "each advice row stands at its message's position");

}  // namespace msg
}  // namespace decoder
