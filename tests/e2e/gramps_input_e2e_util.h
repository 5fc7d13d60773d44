// What Gramps must read from the GEDCOM file gedexp writes, worked out by the
// test from the input GEDCOM file itself (its INDI and FAM records: NAME,
// TITL, SEX, OCCU, the event lines with their DATE and PLAC lines, and the
// FAMS, FAMC, HUSB, WIFE and CHIL links), never from a database.
//
// On the way through the database the values are folded. The folds are these,
// each with the reason the database has for it; the code below names them by
// their number. An input form that none of them covers is reported, never
// guessed.
//
// People
//  1. Individuals are R1, R2 ... in the order of their INDI records: the
//     database numbers its individuals in the order their identifiers come.
//     (Other lines that make individuals, such as a level-0 TITL record with
//     an identifier, AUTH, FATH or MOTH lines, HUSB, WIFE or CHIL lines
//     without a pointer and INDI lines without an identifier, are not
//     covered.)
//  2. Sex: the last of the letters M, F and U in a SEX value counts, in
//     either case; F makes a woman, M a man, and U, a value without any of
//     them or no SEX line at all an unknown sex (no SEX line goes out); no
//     later SEX line undoes a woman or an unknown sex. The database has a
//     female mark and an unknown-sex mark, nothing else.
// Names
//  3. A NAME value is split into words at blanks and slashes, each slash
//     switching between given-name and surname words. Each word keeps its
//     first 16 characters. The surname words are kept first, then the given
//     names in order, while fewer than five are kept and the characters kept
//     plus one for each word end stay within 61; the others are dropped. The
//     first NAME line that has a word gives the name (and clears the
//     occupation); each later one is a note "Also known as: " and its value
//     without slashes, blanks single, with " (type)" for each TYPE below it,
//     where it stands among the notes (fold 24). The database keeps five name
//     words of at most 16 characters and cuts a name over 60.
//  4. The words begun between slashes are the surname when they are one run
//     of consecutive words; otherwise the name has no surname. The database
//     marks the surname as one run of its words.
//  5. A TITL line under the individual or its NAME adds its first word (at
//     most 16 characters, up to the first blank) as the next name word while
//     fewer than five are in use: "Edward_VII /Wettin/" with the title "King
//     of England" goes out as Edward_VII/Wettin/King, which Gramps reads as
//     the suffix King; a title without a surname joins the given names. The
//     database has no field for a personal title and keeps it as a name word.
//  6. gedexp writes the words joined by blanks, with a slash in place of the
//     blank at every change between given-name and surname words and at the
//     ends of a surname at the start or end.
//  7. An occupation keeps the first 16 characters of its OCCU value, and an
//     underscore in it comes back as a blank: the database keeps it as one
//     name word, blanks as underscores. The last OCCU line counts.
// Dates
//  8. The forms D MON YEAR, MON YEAR and YEAR (months in any case) are kept as
//     written, the day without leading zeros.
//  9. A qualifier (ABT, BEF, AFT, EST) keeps the year alone: ABT 12 JAN 1750
//     is ABT 1750. The database codes the qualifier in the place of the day.
// 10. A date that begins with a day name keeps only its year: "Tuesday, 9th
//     November 1841" is 1841. The date reader looks for a month word only
//     before the first number, and takes a number followed by letters (9th)
//     for no day.
// 11. BET Y1 AND Y2 is no qualifier of the database: it is stored as the
//     year Y1 alone when Y2 is Y1, as ABT the middle year when the range
//     spans at most ten years, and as AFT Y1 otherwise.
// 12. A date of a year above 2000 is lost: the database's dates end there.
// 13. A date from 1 January to 24 March, or a year alone, of the years 1583 to
//     1752 is a double date of the later year and goes out as Y-1/Y: 2 JAN
//     1752 as 2 JAN 1751/1752, 1750 as 1749/1750. A double year given as
//     Y-1/Y is that year; outside those days it goes out as the later year
//     alone; a second year of fewer digits completes the first's (1692/93
//     is 1693). The database double-dates up to its last double-dated year,
//     1752 (the files modelled here have a second year or no such date).
// Places
// 14. Blanks and commas are made single (", " between parts, none at the
//     start); then, from the end, at most four parts are made, each the
//     longest tail of at most 16 characters that begins after a comma
//     (commas inside it and all); a part longer than 16 characters keeps its
//     first 16. The parts go out joined by ", ". The database keeps a place
//     as a chain of parts of at most 16 characters, four of which are
//     written.
// Events
// 15. Events take slots: an individual has six, a family three, and each
//     event tag may use only certain slots (the table kEventSlots, the
//     decoder's slot tables); an event that finds none of its slots free is
//     lost.
// 16. A first birth with neither a date nor a place nor a source does not go
//     out: the database's first slot is an empty birth by default.
// 17. DIV with a value that does not begin with Y is no divorce (DIV N).
// 18. A family with a marriage-type line (kMarriageTags) has a marriage, and
//     so a MARR event, with no date or place when it has no MARR line: the
//     first slot of a database family is a marriage by default.
// Families
// 19. A family's husband and wife are its HUSB and WIFE pointers (the last of
//     each); an empty one is filled by the FAMS line of an individual that
//     names the family (the husband for a man, the wife for a woman), as the
//     lines come. A family's events take the spouses it has at its FAM line.
// 20. A child's father and mother are each set once, by the first FAMC line
//     of the child or CHIL line of a family, in the order of the file, that
//     gives one: the database keeps the parents in the child, not a list of
//     children in the family.
// 21. The families that go out: one for each family with a marriage-type line
//     and a spouse, or with a HUSB and a WIFE pointer and no child (no CHIL
//     pointer to an individual, no FAMC line that names it), in the order of
//     the file, then one for each other couple of parents that a child has.
//     So a family with no spouse is lost (and its children have no parents),
//     and families without a marriage-type line that have the same spouses
//     and children are one. The database keeps only couples with a marriage
//     record and each individual's parents; gedimp gives a childless couple
//     its marriage record.
// 22. Families of one couple all list the couple's children and all carry the
//     events of the first of them: gedexp takes a family's children by their
//     parents and its events from the first marriage of its couple.
// Letters
// 23. In a UTF-8 file (CHAR UTF-8) each letter is one character: the 31
//     accented letters the database holds stay as they are, ø and Ø become o
//     and O (the plain letters gedimp takes for them), and every count of
//     characters above counts letters, not bytes. Any other character beyond
//     ASCII is not covered. The database holds each accented letter as one
//     code, and gedexp writes the ANSEL form Gramps reads back as the letter.
// Notes
// 24. An individual's notes are the NOTE lines directly under its INDI line,
//     in the order they stand: the value, each CONT line below it starting a
//     new line and each CONC line joined to the line as it is (no blank added
//     or taken away); a NOTE @N1@ gives the text of the record 0 @N1@ NOTE
//     (its value and its level-1 CONT and CONC lines) at that place. The
//     database keeps no notes of events or families (a NOTE under an event
//     or OCCU line, or under a FAM record, is no individual's note), and an
//     individual's notes go to its text file one after the other, each after
//     an empty line, in code page 437 and with a single '@'.
// 25. gedexp writes the text file as paragraphs (the text-file rules of the
//     round trip, round_trip_text_file): an empty line ends a paragraph and
//     is not written, a line beginning with '.' is dropped, a line of more
//     than 80 characters is cut into pieces of 80 that go out as CONT lines,
//     bytes below 0x20 are dropped. Each paragraph is one NOTE line with CONT
//     lines, so one note to Gramps, its lines joined by line ends: a note text
//     with an empty line in it is two notes.
// 26. Gramps drops the blanks at the start of a NOTE line's value; it joins
//     the CONT lines to it with line ends and keeps every other blank, at
//     the ends of lines too. (A note whose first line is blank is not
//     covered.)
#pragma once

#include <string>
#include <vector>

#include "gramps_e2e_util.h"

namespace e2e {

// The date text gedexp writes for a DATE value of the input (folds 8 to 13),
// "" when the database keeps no date. A form no fold covers adds a line to
// `uncovered` and gives "".
std::string gedexp_date(const std::string& value, std::vector<std::string>* uncovered);

// The place text gedexp writes for a PLAC value of the input (fold 14), ""
// when the database keeps no place.
std::string gedexp_place(const std::string& value);

// What Gramps must read, by the folds above, and the forms of the input that
// they do not cover (one line each; they make the comparison worthless, so a
// test must find none).
struct InputReading {
  GrampsTree tree;
  std::vector<std::string> uncovered;
};
// A UTF-8 input as one byte per character for the folds (fold 23): each of
// the 31 letters as its code page 437 byte, ø and Ø as o and O, ASCII as it
// is; another character beyond ASCII adds a line to `uncovered`. (read_input
// passes a file that is not UTF-8 on unchanged.)
std::string in_database_letters(const std::string& gedcom, std::vector<std::string>* uncovered);
// Back from that form: each code page 437 byte of a letter as the letter in
// UTF-8.
std::string letters_in_utf8(const std::string& bytes);

// Reads the input (fold 23 first, then the others); the tree's texts are in
// UTF-8.
InputReading read_input(const std::string& gedcom);

}  // namespace e2e
