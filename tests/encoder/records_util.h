// A small database in the record store, an Encoder around it and the GEDCOM
// it writes, for the record writer tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "encoder/context.h"
#include "encoder_util.h"

namespace records_test {

struct Date {
  uint16_t year;
  uint8_t month_index;
  uint8_t day;
  uint8_t sure;
};

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Sets the store up again on the emulated expanded memory manager with few
  // pages, so that a kept address would read the wrong record. Call first.
  void use_ems();

  recstore::RecordStore& store() { return enc_.store; }
  // A new individual (init_subject) whose number is `number`, or its own
  // record number when 0.
  uint16_t add_subject(uint16_t number = 0);
  // A new title record (all zero) with the given number.
  uint16_t add_title(uint16_t number);
  uint16_t add_marriage(uint16_t husband, uint16_t wife, uint16_t number = 0);
  uint8_t* subject(uint16_t n);
  uint8_t* marriage(uint16_t n);

  // A NameChunk text.
  uint16_t word(const char* text);
  // Name words 0.. and the surname form of the mask.
  void set_name(uint16_t s, const std::vector<const char*>& words, uint8_t surname_mask);
  // A place chain, innermost part first; the innermost part's number.
  uint16_t place(const std::vector<const char*>& parts);
  // Fills event slot i of a Subject or Marriage record.
  static void set_slot(uint8_t* record, bool is_subject, unsigned i, const Date& date,
                       uint16_t place = 0, uint16_t source = 0);
  void set_parents(uint16_t child, uint16_t father, uint16_t mother);

  // The two family phases.
  void build_families();
  // Closes the output and returns it with each CR LF as '\n'; fails the
  // test when a line ends otherwise.
  std::string output();
  // Closes the output and returns its bytes as they are.
  std::string raw_output();

  // The scratch directory holds the output and the records' text files
  // (FAR<number>.TXT ...: the database name is FAMILY.EDB there).
  encoder_test::TempDir dir_;
  encoder::Encoder enc_;
};

}  // namespace records_test
