// The fixture of the header, footnote and external text tests: an Encoder
// with a set-up record store, a token dictionary, and its writer on a
// scratch FAMILY.GED beside the database name FAMILY.EDB; the clock fixed by
// SOURCE_DATE_EPOCH to 26 FEB 1996.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "encoder/context.h"
#include "encoder_util.h"

namespace header_test {

constexpr const char* kFixedEpoch = "825336000";  // 26 FEB 1996, noon UTC

class RecordsTest : public ::testing::Test {
 protected:
  RecordsTest();
  ~RecordsTest() override;

  encoder::Encoder& enc() { return *enc_; }
  // Everything the GEDCOM file holds so far.
  std::string output() const;
  // A scratch file beside the database.
  std::string at(const std::string& name) const { return dir_.at(name); }
  void write(const std::string& name, const std::string& bytes) const;

  // New records with the new-record defaults; the record number is returned.
  uint16_t add_subject(uint16_t number);
  uint16_t add_title(uint16_t number);
  uint16_t add_marriage(uint16_t number);
  uint16_t add_footnote(std::vector<uint16_t> words);
  // The NoteChunk number of an interned text.
  uint16_t add_note(const char* text);
  // Record addresses: valid until the next record of the kind is added.
  uint8_t* subject(uint16_t n);
  uint8_t* marriage(uint16_t n);

  void load_words(const std::vector<std::string>& words);

  // Runs `body` as the driver runs the program, which must end in a fatal
  // stop with exit code 4; returns what came out on standard output.
  std::string fatal_text(const std::function<void()>& body);

  encoder_test::TempDir dir_;
  std::unique_ptr<encoder::Encoder> enc_;

 private:
  std::string old_epoch_;
  bool had_epoch_ = false;
};

}  // namespace header_test
