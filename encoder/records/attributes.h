// The small lines that individuals, title records and families share: the
// change date (CHAN), the record number (NUMB) and the flags (ATTR).
#pragma once

#include <cstdint>

#include "encoder/context.h"

namespace encoder {
namespace records {

// `level` CHAN and `level`+1 DATE "<day> <MON> <year>" for a 2-byte change
// date; nothing when the field holds no date (bits 3-2 of its second byte
// belong to another field and never count).
void write_change(Encoder& enc, unsigned level, const uint8_t* field);

// `level` NUMB with the value in decimal.
void write_number(Encoder& enc, unsigned level, uint16_t value);

// A record's number: NUMB, or in GEDCOM 5.5.1 (/CU) RIN, where 5.5.1 keeps
// the number that the system it comes from gave a record.
void write_record_number(Encoder& enc, unsigned level, uint16_t value);

// `level` ATTR with the labels of the set flags, in flag order, joined by
// ','; nothing when no flag is set. `record` is a Subject (flags '*', a-h)
// or, with is_marriage, a Marriage (x, y, z).
void write_flags(Encoder& enc, unsigned level, const uint8_t* record, bool is_marriage);

}  // namespace records
}  // namespace encoder
