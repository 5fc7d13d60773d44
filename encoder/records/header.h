// The header, submitter and submission records that open the GEDCOM output.
//
// write_header (declared with the other phases in encoder/phases.h) writes
// HEAD, then SUBM when SUBDATA.HDR beside the database is usable (and the
// memorandum of /M as its COMM lines), then SUBN when /DAA or /DAD was given.
// The pieces below are the parts it is made of.
//
// Implemented in header.cpp and header_submitter.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "encoder/context.h"
#include "platform/clock.h"

namespace encoder {
namespace records {

// "%2u %s %u": day in two columns, JAN..DEC, year (" 5 MAR 1996").
std::string header_date(const platform::CivilDate& date);

// The texts of a SUBDATA.HDR (recstore/subdata.h has its layout).
struct SubmitterData {
  std::string name;
  std::string address[3];
  std::string phone;
  std::string stake_name;
  std::string stake_number;
};

// The fields of a whole SUBDATA.HDR image. False when the image is shorter
// than the file or its marker is not 192: then there is no submitter.
bool parse_submitter(const uint8_t* bytes, size_t size, SubmitterData* data);

// The SUBM record @S1@ with the fields that are not empty.
void write_submitter(Encoder& enc, const SubmitterData& data);

// Reads SUBDATA.HDR (beside the input name) and writes the submitter record
// when it is usable, then the memorandum when /M named one. When the file
// cannot be opened: a fatal stop if /M or /DA asks for it, else nothing.
void write_submitter_part(Encoder& enc);

// The memorandum file as one COMM line and CONT lines, at most 81 bytes
// each; a fatal stop when it cannot be opened.
void write_memorandum(Encoder& enc);

}  // namespace records
}  // namespace encoder
