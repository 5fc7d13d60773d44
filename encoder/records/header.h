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
#include <vector>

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

// True when /D gave a code the header refuses (NPS or an unknown one): the
// run then stops at the DEST line.
bool destination_refused(char dest_code);

// Reads SUBDATA.HDR (beside the input name) and, when /M named one, the
// memorandum into enc.header_files; the driver calls it before any output
// file is created. When SUBDATA.HDR cannot be opened: a fatal stop if /M or
// /DA asks for it, else no submitter. Nothing when the destination is
// refused: the header stops there first, before it would need them.
void read_header_files(Encoder& enc);

// The memorandum file's lines, each cut to 81 bytes; a fatal stop when it
// cannot be opened.
void read_memorandum(const std::string& name, std::vector<std::string>* lines);

// Writes the submitter record from what read_header_files found, when it is
// usable, then the memorandum as one COMM line and CONT lines.
void write_submitter_part(Encoder& enc);

}  // namespace records
}  // namespace encoder
