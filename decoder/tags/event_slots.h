// Which event slot an event goes to. The database keeps no list of events: a
// Subject has six slots and a Marriage three, and each slot may hold only
// some kinds of event. The slot tables say, for every EventType, which slots
// may take it and with which kind code; the first free one is claimed.
#pragma once

#include <cstdint>

#include "recstore/format.h"

namespace decoder {

// An event of `type` may be stored in `slot` with the kind code `code`.
struct SlotRow {
  uint16_t type;
  uint8_t slot;
  uint8_t code;
};

// In order of slot and, within a slot, of kind code: one line per slot.
// clang-format off
constexpr int kSubjectSlotRows = 29;
constexpr SlotRow kSubjectSlotTable[kSubjectSlotRows] = {
    {4, 0, 0},  {10, 0, 1},
    {34, 1, 0}, {14, 1, 1}, {7, 1, 2},
    {10, 2, 0}, {3, 2, 1},  {11, 2, 2}, {8, 2, 3},  {1, 2, 4}, {5, 2, 5},
    {7, 3, 0},  {13, 3, 1}, {10, 3, 2}, {6, 3, 3},  {12, 3, 4}, {9, 3, 5},
    {33, 4, 0}, {7, 4, 1},  {19, 4, 2}, {32, 4, 3}, {1, 4, 4}, {9, 4, 5},
    {26, 5, 0}, {25, 5, 1}, {36, 5, 2}, {35, 5, 3}, {17, 5, 4}, {9, 5, 5},
};

constexpr int kMarriageSlotRows = 14;
constexpr SlotRow kMarriageSlotTable[kMarriageSlotRows] = {
    {27, 0, 0}, {31, 0, 1},
    {16, 1, 0}, {2, 1, 1},  {9, 1, 2}, {29, 1, 3}, {30, 1, 4}, {31, 1, 5},
    {18, 2, 0}, {15, 2, 1}, {2, 2, 2}, {38, 2, 3}, {37, 2, 4}, {28, 2, 5},
};
// clang-format on

// The claiming rules and the record layout's kind tables must name the same
// event for every slot and code, or the encoder would read another event back.
constexpr bool rows_match_layout(const SlotRow* rows, int count, const uint16_t (*types)[8]) {
  for (int i = 0; i < count; ++i) {
    if (types[rows[i].slot][rows[i].code] != rows[i].type) return false;
    if (i > 0 && (rows[i].slot < rows[i - 1].slot ||
                  (rows[i].slot == rows[i - 1].slot && rows[i].code <= rows[i - 1].code))) {
      return false;
    }
  }
  return true;
}
static_assert(rows_match_layout(kSubjectSlotTable, kSubjectSlotRows, recstore::kSubjectSlotTypes),
              "Subject slot table");
static_assert(rows_match_layout(kMarriageSlotTable, kMarriageSlotRows,
                                recstore::kMarriageSlotTypes),
              "Marriage slot table");

// Claims the first free slot that the table allows for `type` and gives its
// number (0-5 for a Subject, 0-2 for a Marriage), or -1 when none is free.
// Claiming stores the row's kind code; the slot's bytes are not touched.
// REQUIRES: the address of a Subject (a Marriage) record.
int subject_slot(uint16_t type, uint8_t* subject);
int marriage_slot(uint16_t type, uint8_t* marriage);

// Slot 1 of a Subject holds the bare living mark of an LVG line: kind code 0
// and nothing in the slot. A residence claims the same code but writes its
// certainty, so a slot that a residence holds is never bare.
bool holds_bare_living_mark(const uint8_t* subject);

}  // namespace decoder
