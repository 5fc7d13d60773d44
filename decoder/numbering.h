// Record numbering: after pass 3, every Subject and every Marriage without a
// user number (no NUMB value) gets the smallest positive number that no
// record of its kind holds at that moment, in record order. Numbers given by
// NUMB are never changed, even where two records share one.
#pragma once

namespace decoder {

struct Decoder;

// Numbers the Subjects (title records included), then the Marriages, each
// kind on its own, and sets the header's numbered_subjects and
// numbered_marriages to the two counts. Called once, after
// "Numbering Records" is printed and before the database file is written.
void number_records(Decoder& d);

}  // namespace decoder
