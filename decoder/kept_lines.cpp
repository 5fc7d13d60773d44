#include "decoder/kept_lines.h"

#include <cstdio>
#include <string>

#include "decoder/context.h"
#include "decoder/messages.h"
#include "decoder/records.h"
#include "decoder/summary.h"
#include "decoder/tags/text.h"
#include "decoder/xref.h"
#include "platform/files.h"
#include "recstore/dbfile.h"
#include "recstore/record_codecs.h"
#include "recstore/textfile_names.h"

namespace decoder {

const char kKeptHeading[] = "GEDCOM lines not stored in the database:";

Drops drops_of(msg::Id id) {
  switch (msg::row(id).number) {
    // The line is passed over, and what stands below it has nowhere to go.
    case 201:  // unidentified tag
    case 319:  // events without a free slot
    case 320:
    case 322:
    case 337:
    case 352:
    case 354:
    case 357:
    case 332:  // family events of a family without a Marriage
    case 338:
    case 356:
    case 323:  // a citation of a family without a Marriage
    case 350:  // flags beyond the labels
    case 363:  // today's event without a user event
    case 511:  // below the wrong kind of item
      return Drops::kLineAndBelow;
    // The line's value is lost in part or in whole.
    case 10:   // characters left on the line
    case 300:  // a value on a tag that takes none
    case 301:  // sex code, unknown assumed
    case 307:  // month word
    case 308:  // a date stored as the nearest it can hold
    case 309:  // a date not stored
    case 311:  // parents, spouses in conflict with earlier lines
    case 329:
    case 334:
    case 335:
    case 312:  // pointers that find nothing
    case 313:
    case 336:
    case 348:
    case 317:  // a place part cut
    case 321:  // a name cut
    case 325:  // a title without room
    case 330:  // date, place, QUAY without an event
    case 331:
    case 343:
    case 342:  // a QUAY value
    case 333:  // text after a date
    case 340:  // CONT, NUMB, REFN ignored
    case 341:
    case 353:
    case 351:  // occupation
    case 358:  // footnote texts cut
    case 359:
    case 360:
    case 361:
    case 362:
      return Drops::kLine;
    default:
      return Drops::kNothing;
  }
}

void KeptLines::begin_line(Decoder& d) {
  if (!below_) return;
  if (d.line.level > below_level_) {
    add(d.line.line_number, below_subjects_, below_count_);
  } else {
    below_ = false;
  }
}

void KeptLines::keep_for(Decoder& d, msg::Id id) {
  const Drops drops = drops_of(id);
  if (drops != Drops::kNothing) keep_line(d, drops == Drops::kLineAndBelow);
}

void KeptLines::keep_line(Decoder& d, bool below) {
  if (!listing_ || d.pass != 3 || d.line.level == 0) return;
  // A line whose value goes to a text file anyway is no dropped line.
  if (!d.texts.empty() && d.texts.at(d.texts.size() - 1).line == d.line.line_number) return;
  // Lines below a dropped line go with it.
  if (below_ && d.line.level > below_level_) return;
  uint16_t subjects[2] = {};
  const size_t count = owners(d, subjects);
  if (count == 0) return;
  add(d.line.line_number, subjects, count);
  if (below) {
    below_ = true;
    below_level_ = d.line.level;
    below_subjects_[0] = subjects[0];
    below_subjects_[1] = subjects[1];
    below_count_ = count;
  }
}

size_t KeptLines::owners(Decoder& d, uint16_t out[2]) const {
  const uint16_t subjects = d.store.count(recstore::RecordKind::Subject);
  auto person = [&](uint16_t subject) { return subject != 0 && subject <= subjects; };
  for (size_t level = d.line.level; level-- > 0;) {
    const LevelEntry entry = d.levels.at(level);
    switch (entry.kind) {
      case ContextKind::Individual:
      case ContextKind::IndividualEvent:
      case ContextKind::RecordChange:
      case ContextKind::Name:
        if (!person(entry.record)) return 0;
        out[0] = entry.record;
        return 1;
      case ContextKind::Family:
      case ContextKind::FamilyEvent:
      case ContextKind::FamilyChange: {
        const FamilyEntry* family = family_entry(d, entry.record);
        if (family == nullptr) return 0;
        size_t count = 0;
        if (person(family->husband)) out[count++] = family->husband;
        if (person(family->wife) && family->wife != family->husband) out[count++] = family->wife;
        return count;
      }
      case ContextKind::None:
      case ContextKind::Source:
      case ContextKind::Text:
        continue;  // a line that opened nothing, a citation, a text: look further up
      default:
        return 0;  // the header, a submitter, a title record, a note record
    }
  }
  return 0;
}

void KeptLines::add(uint32_t line, const uint16_t* subjects, size_t count) {
  if (line == last_line_ || count == 0) return;
  last_line_ = line;
  for (size_t i = 0; i < count; ++i) entries_.push_back({line, subjects[i]});
}

uint32_t KeptLines::line_count(Decoder& d) const {
  uint32_t count = 0;
  uint32_t last = 0;
  for (const Entry& entry : entries_) {
    if (entry.line == last || recstore::is_title_record(subject_ptr(d, entry.subject))) continue;
    last = entry.line;
    ++count;
  }
  return count;
}

void KeptLines::take_if_listed(Decoder& d) {
  const uint32_t line = d.line.line_number;
  while (next_ < entries_.size() && entries_[next_].line < line) ++next_;
  if (next_ == entries_.size() || entries_[next_].line != line) return;
  // The line as the input gives it: level, identifier, tag and value.
  std::string text = std::to_string(d.line.level);
  if (d.line.xref[0] != '\0') text.append(" @").append(d.line.xref).append("@");
  text.append(" ").append(d.line.full_tag);
  std::string value;
  append_text_value(d, &value);
  if (!value.empty()) text.append(" ").append(value);
  text += "\r\n";
  for (; next_ < entries_.size() && entries_[next_].line == line; ++next_) {
    texts_[entries_[next_].subject] += text;
  }
}

void KeptLines::write_note_files(Decoder& d) {
  for (const auto& [subject, text] : texts_) {
    const uint8_t* record = subject_ptr(d, subject);
    if (recstore::is_title_record(record)) continue;
    const uint16_t number = recstore::subject_fields::number(record);
    if (number == 0) continue;
    const std::string name =
        recstore::text_file_name(d.output_name, number, recstore::kNoteExtension);
    const std::string host = platform::resolve_name(name);
    // After the individual's own notes, set off from them by an empty line.
    const bool follows = d.text_files.begun(host);
    platform::File file;
    if (!file.open_host(host, follows ? platform::OpenMode::Append : platform::OpenMode::Write)) {
      report(d, msg::kCantAppend, name.c_str());
      continue;
    }
    d.text_files.begin(host);
    if (d.summary != nullptr) d.summary->text_written(name, false);
    std::string bytes = follows ? "\r\n" : "";
    bytes.append(kKeptHeading).append("\r\n").append(text);
    if (file.write(bytes.data(), bytes.size()) != platform::IoStatus::Ok) {
      report(d, msg::kCantAppend, name.c_str());
    }
    file.close();
  }
}

}  // namespace decoder
