/*
 * Builds a small record store for the record writer tests and reads back the GEDCOM written from
 * it. Records are added first, then filled through the setters, then build_families derives the
 * families, and output() closes the writer and returns the text. Record addresses come from the
 * store and may go stale when it is used again, so the helpers intern texts before they fetch the
 * record to fill.
 */
#include "records_util.h"

#include <cstring>

#include "encoder/family_array.h"
#include "platform/console.h"
#include "platform/ems.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/places.h"
#include "recstore/texts.h"

namespace records_test {

using recstore::RecordKind;

void RecordsTest::SetUp() {
  // A request left over from an earlier test would otherwise carry into this one.
  platform::set_interrupt_requested(false);
  platform::ems::configure_for_test(0, 0);
  store().set_format_version(2);
  recstore::init_header(store());
  // The external text files of the records lie beside this database name.
  enc_.input_name = dir_.at("FAMILY.EDB");
  // A failed assertion in SetUp keeps the test body from running.
  ASSERT_TRUE(enc_.writer.open(dir_.at("OUT.GED")));
}

void RecordsTest::TearDown() {
  // Released before the memory manager is reset, since the store may still hold its pages.
  store().release_store();
  platform::ems::configure_for_test(0, 0);
}

void RecordsTest::use_ems() {
  store().release_store();
  // A 16 KB page holds 218 Subjects; with more, two Subjects can lie on
  // pages that share one frame page, and a kept address reads the other.
  platform::ems::configure_for_test(16, 32);
  // The fresh store needs its header again, and records added earlier are gone with the old one.
  store().detect_ems();
  ASSERT_TRUE(store().ems_in_use());
  recstore::init_header(store());
}

uint16_t RecordsTest::add_subject(uint16_t number) {
  uint16_t n = 0;
  EXPECT_EQ(store().add_record(RecordKind::Subject, &n), recstore::StoreError::kOk);
  uint8_t* s = subject(n);
  recstore::init_subject(s);
  recstore::put_le16(s + recstore::subject::kNumber, number != 0 ? number : n);
  return n;
}

// Unlike in add_subject, number 0 is stored as it is, and the writers take such a record as not in
// use.
uint16_t RecordsTest::add_title(uint16_t number) {
  uint16_t n = 0;
  EXPECT_EQ(store().add_record(RecordKind::Subject, &n), recstore::StoreError::kOk);
  uint8_t* s = subject(n);
  std::memset(s, 0, recstore::subject::kSize);
  recstore::put_le16(s + recstore::subject::kNumber, number);
  return n;
}

// Husband and wife are Subject record numbers, stored big-endian; the marriage's own number is
// little-endian.
uint16_t RecordsTest::add_marriage(uint16_t husband, uint16_t wife, uint16_t number) {
  uint16_t n = 0;
  EXPECT_EQ(store().add_record(RecordKind::Marriage, &n), recstore::StoreError::kOk);
  uint8_t* m = marriage(n);
  recstore::init_marriage(m);
  recstore::put_be16(m + recstore::marriage::kHusband, husband);
  recstore::put_be16(m + recstore::marriage::kWife, wife);
  recstore::put_le16(m + recstore::marriage::kNumber, number != 0 ? number : n);
  return n;
}

uint8_t* RecordsTest::subject(uint16_t n) {
  uint8_t* s = store().record_ptr(RecordKind::Subject, n);
  EXPECT_NE(s, nullptr);
  return s;
}

uint8_t* RecordsTest::marriage(uint16_t n) {
  uint8_t* m = store().record_ptr(RecordKind::Marriage, n);
  EXPECT_NE(m, nullptr);
  return m;
}

uint16_t RecordsTest::word(const char* text) {
  uint16_t n = 0;
  EXPECT_EQ(recstore::intern_text(store(), RecordKind::NameChunk, text, &n),
            recstore::StoreError::kOk);
  return n;
}

void RecordsTest::set_name(uint16_t s, const std::vector<const char*>& words,
                           uint8_t surname_mask) {
  recstore::NameWords w;
  // Words past the fifth are ignored, as entry 5 is not part of the name.
  for (size_t k = 0; k < words.size() && k < 5; ++k) w.words[k] = word(words[k]);
  w.form = recstore::surname_form_of(surname_mask);
  uint8_t* record = subject(s);
  // Carried over from the record, or packing would erase an occupation or call number set before.
  w.words[5] = recstore::unpack_name_words(record).words[5];
  recstore::pack_name_words(record, w);
}

uint16_t RecordsTest::place(const std::vector<const char*>& parts) {
  uint16_t link = 0;
  // Runs from the outermost part inwards, as each part needs the number of the one around it:
  // "Essex, Mass." gets link 0, then "Salem" links to it. An empty list returns 0.
  for (size_t i = parts.size(); i-- > 0;) {
    EXPECT_EQ(recstore::intern_place(store(), parts[i], link, &link), recstore::StoreError::kOk);
  }
  return link;
}

void RecordsTest::set_slot(uint8_t* record, bool is_subject, unsigned i, const Date& date,
                           uint16_t place, uint16_t source) {
  uint8_t* slot = record + (is_subject ? recstore::subject::slot_offset(i)
                                       : recstore::marriage::slot_offset(i));
  recstore::pack_date(slot, recstore::DateParts{date.year, date.month_index, date.day, date.sure});
  // Place and source are overwritten even when left at their default 0.
  recstore::put_be16(slot + recstore::slot::kPlace, place);
  recstore::put_be16(slot + recstore::slot::kSource, source);
}

void RecordsTest::set_parents(uint16_t child, uint16_t father, uint16_t mother) {
  uint8_t* s = subject(child);
  recstore::put_be16(s + recstore::subject::kFather, father);
  recstore::put_be16(s + recstore::subject::kMother, mother);
}

void RecordsTest::build_families() {
  // Marriages come first, so they take the lowest family numbers; parents then add only couples
  // not yet there.
  encoder::add_marriage_families(store(), enc_.families);
  encoder::add_parent_families(store(), enc_.families);
}

std::string RecordsTest::raw_output() {
  // Closing first puts all written bytes in the file. Further writing needs the writer opened
  // again.
  enc_.writer.close();
  return encoder_test::read_file(dir_.at("OUT.GED"));
}

std::string RecordsTest::output() {
  const std::string raw = raw_output();
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
      text += '\n';
      ++i;
    } else {
      // A stray CR or LF fails the test but stays in the text, so the comparison shows where it
      // is.
      EXPECT_NE(raw[i], '\n') << "a line feed without carriage return at " << i;
      EXPECT_NE(raw[i], '\r') << "a carriage return without line feed at " << i;
      text += raw[i];
    }
  }
  return text;
}

}  // namespace records_test
