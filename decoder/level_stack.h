// The LevelStack: for every level, what the most recent line at that level
// opened (an individual, a family, an event ...) and which record it stands
// for. A line finds its parent in the entry one level up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace decoder {

enum class ContextKind : uint16_t {
  None = 0,
  Individual = 1,       // record: Subject number
  Family = 2,           // record: index of the family's FamilyEntry (0-based)
  Source = 3,           // record: Footnote number
  Title = 4,            // record: Subject number of the title record
  IndividualEvent = 5,  // record: Subject number; slot 0-5
  FamilyEvent = 6,      // record: FamilyEntry index; slot 0-2 in its Marriage
  RecordChange = 7,     // record: Subject number
  FamilyChange = 8,     // record: FamilyEntry index
  Name = 9,             // record: Subject number
  Header = 10,
  Submitter = 11,  // record: 0
  SubmitterItem = 12,
  Text = 13,
  HeaderFile = 14,
  // A shared note's record (0 @N1@ NOTE); record: its NoteTexts entry + 1,
  // 0 for a record whose text is not kept (a second one of an identifier).
  NoteRecord = 15,
  HeaderGedcom = 16,  // GEDC under the header, and its VERS and FORM
  // A later NAME of an individual; record: its kept text's NoteTexts entry + 1.
  LaterName = 17,
};

// Three 16-bit words. The pending entry of the current line has the same form.
struct LevelEntry {
  ContextKind kind = ContextKind::None;
  uint16_t record = 0;
  int16_t slot = 0;  // for the event kinds; -1 when no slot could be taken
};

// A growable array of entries in the guarded near heap, so that a lack of
// memory is seen (and reported by the driver) rather than thrown.
class LevelStack {
 public:
  LevelStack() = default;
  ~LevelStack();
  LevelStack(const LevelStack&) = delete;
  LevelStack& operator=(const LevelStack&) = delete;

  // Makes the stack exactly level + 1 entries long (entries above `level`
  // cease to exist) and puts `entry` at `level`. False when memory for a
  // longer stack cannot be had; the stack is then unchanged.
  [[nodiscard]] bool store(uint16_t level, const LevelEntry& entry);

  // The entry at `level`; an entry that does not exist counts as kind None.
  LevelEntry at(size_t level) const;
  size_t size() const { return size_; }

 private:
  LevelEntry* entries_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace decoder
