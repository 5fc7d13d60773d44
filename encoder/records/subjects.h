// Subjects as GEDCOM records: individuals (INDI) and title records (TITL).
// The phase entry point, write_subject, is declared in encoder/phases.h.
//
// Implemented in subjects.cpp, subject_texts.cpp and titles.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "encoder/context.h"

namespace encoder {
namespace records {

// Both record writers end with the lines of the subject's external text
// files, written by the Encoder's text_lines (encoder/context.h).

// The name of an individual (with_slashes: '/' where given names and surname
// words meet, and around a surname at either end) or a title (without).
// Empty when the first name word is 0. '@' is escaped. `subject` may be a
// copy of the record.
std::string name_text(Encoder& enc, const uint8_t* subject, bool with_slashes);

// The occupation (of an individual) or call number (of a title record): the
// text of name word 5, '_' shown as a blank, '@' escaped.
std::string word5_text(Encoder& enc, const uint8_t* subject);

// The reference number: up to 8 characters from the low 6 bits of bytes
// 67-74 (each + 0x20), ending at the first 0; '@' escaped.
std::string refn_text(const uint8_t* subject);

void write_individual(Encoder& enc, uint16_t s, const uint8_t* subject);
void write_title_record(Encoder& enc, uint16_t s, const uint8_t* subject);

}  // namespace records
}  // namespace encoder
