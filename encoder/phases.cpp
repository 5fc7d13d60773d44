// The phase loops after the header, with their console texts. Every count
// ends in column 34 of its console line; "\b\b\b\b\b%5u" backs up over the
// previous value.
#include "encoder/phases.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "encoder/access.h"
#include "encoder/decimal.h"
#include "encoder/driver.h"
#include "encoder/records/families.h"
#include "encoder/records/footnote.h"
#include "encoder/stop.h"
#include "platform/files.h"

namespace encoder {
namespace {

// Every console text comes after the lines written before it (and after
// the disk messages of those lines): the writer prints it in its place.
void say(Encoder& enc, const char* format, ...) __attribute__((format(printf, 2, 3)));
void say(Encoder& enc, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, again);
    text.pop_back();
    enc.writer.print(text);
  }
  va_end(again);
}

// A phase loop moves on to its next record: "\b\b\b\b\b%5u", formatted
// here because it is printed once per record.
void show_counter(Encoder& enc, unsigned n) {
  char text[32] = "\b\b\b\b\b";
  const char* end = append_decimal(text + 5, n, 5);
  enc.writer.print(text, static_cast<size_t>(end - text));
  check_interrupt();
}

void write_subjects(Encoder& enc) {
  const uint32_t subjects = enc.store.count(recstore::RecordKind::Subject);
  // Each individual's text files are looked for beside the database: list
  // that directory once, not once per individual.
  platform::DirectoryListingScope listing_once;
  for (uint32_t s = 1; s <= subjects; ++s) {
    show_counter(enc, s);
    if (subject_in_use(subject_ptr(enc.store, static_cast<uint16_t>(s)))) {
      write_subject(enc, static_cast<uint16_t>(s));
    }
  }
}

}  // namespace

void write_trailer(Encoder& enc) { enc.write_line(0, nullptr, "TRLR", nullptr); }

void run_phases(Encoder& enc) {
  say(enc, "Examining Marriage Records --");
  add_marriage_families(enc.store, enc.families);
  say(enc, "%5u Families\nAdding Parent Records -------", enc.families.count());
  add_parent_families(enc.store, enc.families);
  say(enc, "%5u Families\nWriting Footnotes -----------     ", enc.families.count());

  // 32-bit loop counters: a count of 65535 must end the loop.
  const uint32_t footnotes = enc.store.count(recstore::RecordKind::Footnote);
  // Which footnotes anything in use refers to: one pass over the records.
  const records::FootnoteRefs refs(enc.store);
  for (uint32_t f = 1; f <= footnotes; ++f) {
    show_counter(enc, f);
    if (refs.referenced(static_cast<uint16_t>(f))) {
      write_footnote(enc, static_cast<uint16_t>(f));
    }
  }
  say(enc, " Footnotes\nWriting Subjects ------------     ");

  write_subjects(enc);
  say(enc, " Subjects\nWriting Families ------------     ");

  const uint32_t families = enc.families.count();
  // The first Marriage of each couple and the children of each parent pair,
  // gathered once for the whole phase.
  records::FamilyLookups lookups;
  lookups.build(enc);
  for (uint32_t l = 0; l < families; ++l) {
    show_counter(enc, l);
    records::write_family(enc, lookups, static_cast<uint16_t>(l));
  }
  say(enc, " Families\nWriting Trailer\n");

  write_trailer(enc);
  enc.writer.close();
  say(enc, "Done\n");
}

}  // namespace encoder
