// The header image's initial content, new-record defaults, slot kind codes,
// flag names and user events.
#include <cstring>

#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"

namespace recstore {
namespace {

// init_header writes each key into both the first and the last byte of its flag's entry, so a new
// flag's name is just its key.
constexpr char kFlagKeys[header::kFlagCount] = {'*', 'a', 'b', 'c', 'd', 'e',
                                                'f', 'g', 'h', 'x', 'y', 'z'};
// Names take bytes 0-6 of an entry; set_flag_name leaves the byte after them alone, so the key
// stored there survives a rename.
constexpr unsigned kFlagNameMax = 7;
constexpr unsigned kUserEventNameMax = 12;
constexpr char kPad = '$';

// The first 20 bytes of each user event entry; the last 4 are zero.
constexpr const char* kInitialUserEvents[header::kUserEventCount] = {
    "Extra 4$$$$$   Ex4e4", "Extra 0$$$$$   Ex0e0", "Extra 1$$$$$   Ex1e1",
    "Extra 2$$$$$   Ex2e2", "Extra 5$$$$$   Ex5e5", "Extra 3$$$$$   Ex3e3",
};
constexpr unsigned kUserEventTextSize = 20;

// New-record defaults: the no-date marker in slot 0 and "unassigned" kind
// codes for the slots that have one.
constexpr uint8_t kSubjectSlot1Unassigned = 0x0C;
// Together with the low byte this is 0xDB60, or 110 110 110 110 0000 in binary: code 6 for each of
// slots 2 to 5.
constexpr uint8_t kSubjectSlotKindsHigh = 0xDB;
constexpr uint8_t kSubjectSlotKindsLow = 0x60;
constexpr uint8_t kMarriageSlotUnassigned = 0x60;

// Subject slots 2-5: the shift of their 3-bit code within slot_kinds.
constexpr unsigned kSlotKindShift[4] = {13, 10, 7, 4};
constexpr uint8_t kSlot0Bit = 0x40;  // subject_flags bit 6
constexpr unsigned kSlot1Shift = 2;  // byte 60 bits 3-2
constexpr uint8_t kSlot1Mask = 0x03;
constexpr uint8_t kCode3Mask = 0x07;
constexpr unsigned kMarriageShift = 4;  // bits 6-4 of bytes 25 and 30

// Text up to the first '$' within `max` bytes.
std::string padded_name(const uint8_t* p, unsigned max) {
  std::string name;
  // The limit is tested before the byte is read, so a name that fills its field without a '$' ends
  // there; a zero byte does not end it.
  for (unsigned i = 0; i < max && p[i] != kPad; ++i) name.push_back(static_cast<char>(p[i]));
  return name;
}

}  // namespace

void init_header(RecordStore& store) {
  uint8_t* h = store.header();
  // This also leaves the magic 0 and the tail of each user event entry zero, so it has to come
  // before the writes below.
  std::memset(h, 0, header::kSize);
  for (RecordKind kind : kFileOrder) store.set_count(kind, 0);
  put_le16(h + header::kDoubleDateYear, header::kDefaultDoubleDateYear);
  for (unsigned i = 0; i < header::kFlagCount; ++i) {
    uint8_t* entry = h + header::kFlagNames + i * header::kFlagNameSize;
    entry[0] = static_cast<uint8_t>(kFlagKeys[i]);
    std::memset(entry + 1, kPad, header::kFlagNameSize - 2);
    entry[header::kFlagNameSize - 1] = static_cast<uint8_t>(kFlagKeys[i]);
  }
  for (unsigned k = 0; k < header::kUserEventCount; ++k) {
    // Twelve bytes of name field, three spaces and five more characters make the 20; the copy
    // leaves out the literal's terminating zero.
    std::memcpy(h + header::kUserEvents + k * header::kUserEventSize, kInitialUserEvents[k],
                kUserEventTextSize);
  }
}

void init_subject(uint8_t* subject) {
  std::memset(subject, 0, subject::kSize);
  // A nonzero byte 1 also keeps a new Subject from passing is_title_record, which looks for zero
  // in bytes 0 and 1.
  subject[1] = kNoDateMarker;
  subject[subject::kSlot1Kind] = kSubjectSlot1Unassigned;
  subject[subject::kSlotKinds] = kSubjectSlotKindsHigh;
  subject[subject::kSlotKinds + 1] = kSubjectSlotKindsLow;
}

void init_marriage(uint8_t* marriage) {
  std::memset(marriage, 0, marriage::kSize);
  marriage[marriage::kFlags] = kMarriageSlotUnassigned;
  marriage[marriage::kSlot2Kind] = kMarriageSlotUnassigned;
}

uint8_t subject_slot_code(const uint8_t* subject, unsigned i) {
  if (i == 0) return (subject[subject::kFlags] & kSlot0Bit) ? 1 : 0;
  if (i == 1) return (subject[subject::kSlot1Kind] >> kSlot1Shift) & kSlot1Mask;
  if (i >= subject::kSlotCount) return 0;
  // The two bytes are read high byte first, as init_subject lays them down: for slot 3, 0xDB60 >>
  // 10 is 54, and 54 & 7 gives code 6.
  return (get_be16(subject + subject::kSlotKinds) >> kSlotKindShift[i - 2]) & kCode3Mask;
}

void set_subject_slot_code(uint8_t* subject, unsigned i, uint8_t code) {
  if (i == 0) {
    // Only bit 0 of the code counts here, so code 2 stores the same as 0.
    subject[subject::kFlags] = static_cast<uint8_t>((subject[subject::kFlags] & ~kSlot0Bit) |
                                                    ((code & 1) ? kSlot0Bit : 0));
  } else if (i == 1) {
    uint8_t& b = subject[subject::kSlot1Kind];
    b = static_cast<uint8_t>((b & ~(kSlot1Mask << kSlot1Shift)) |
                             ((code & kSlot1Mask) << kSlot1Shift));
  } else if (i < subject::kSlotCount) {
    unsigned shift = kSlotKindShift[i - 2];
    uint16_t w = get_be16(subject + subject::kSlotKinds);
    // Clearing the old three bits first lets a smaller code replace a larger one, and masking the
    // code keeps it out of the neighbouring slots: code 1 in slot 2 turns 0xDB60 into 0x1B60, then
    // 0x3B60.
    w = static_cast<uint16_t>((w & ~(kCode3Mask << shift)) | ((code & kCode3Mask) << shift));
    put_be16(subject + subject::kSlotKinds, w);
  }
}

uint8_t marriage_slot_code(const uint8_t* marriage, unsigned i) {
  if (i == 0) return (marriage[marriage::kFlags] & marriage::kSlot0MarlBit) ? 1 : 0;
  if (i == 1) return (marriage[marriage::kFlags] >> kMarriageShift) & kCode3Mask;
  if (i == 2) return (marriage[marriage::kSlot2Kind] >> kMarriageShift) & kCode3Mask;
  return 0;
}

void set_marriage_slot_code(uint8_t* marriage, unsigned i, uint8_t code) {
  if (i == 0) {
    uint8_t& b = marriage[marriage::kFlags];
    b = static_cast<uint8_t>((b & ~marriage::kSlot0MarlBit) |
                             ((code & 1) ? marriage::kSlot0MarlBit : 0));
  } else if (i == 1 || i == 2) {
    // Slot 1 lives in the same byte as slot 0's bit, so the byte is changed in place and not
    // simply overwritten.
    uint8_t& b = marriage[i == 1 ? marriage::kFlags : marriage::kSlot2Kind];
    b = static_cast<uint8_t>((b & ~(kCode3Mask << kMarriageShift)) |
                             ((code & kCode3Mask) << kMarriageShift));
  }
}

std::array<uint16_t, 6> slot_event_types(const uint8_t* subject) {
  std::array<uint16_t, 6> types{};
  for (unsigned i = 0; i < subject::kSlotCount; ++i) {
    // The code picks the column; the masks in subject_slot_code keep it at 7 or below whatever the
    // record holds.
    types[i] = kSubjectSlotTypes[i][subject_slot_code(subject, i)];
  }
  return types;
}

std::array<uint16_t, 3> marriage_event_types(const uint8_t* marriage) {
  std::array<uint16_t, 3> types{};
  for (unsigned i = 0; i < marriage::kSlotCount; ++i) {
    types[i] = kMarriageSlotTypes[i][marriage_slot_code(marriage, i)];
  }
  return types;
}

std::string flag_name(const uint8_t* header, unsigned i) {
  if (i >= header::kFlagCount) return std::string();
  return padded_name(header + header::kFlagNames + i * header::kFlagNameSize, kFlagNameMax);
}

std::string user_event_name(const uint8_t* header, unsigned k) {
  if (k >= header::kUserEventCount) return std::string();
  return padded_name(header + header::kUserEvents + k * header::kUserEventSize, kUserEventNameMax);
}

void set_flag_name(uint8_t* header, unsigned i, const std::string& name) {
  if (i >= header::kFlagCount) return;
  uint8_t* entry = header + header::kFlagNames + i * header::kFlagNameSize;
  for (unsigned j = 0; j < kFlagNameMax; ++j) {
    // A shorter name is padded over the old text: "AB" becomes "AB$$$$$". A '$' inside a name
    // would end it when flag_name reads it back.
    entry[j] = j < name.size() ? static_cast<uint8_t>(name[j]) : static_cast<uint8_t>(kPad);
  }
}

}  // namespace recstore
