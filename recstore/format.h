// The one description of the database file's layout: every record size and
// field offset, by record kind. Format version 2 unless said otherwise.
#pragma once

#include <cstdint>

namespace recstore {

// The order is also the order of the file's sections and of the header's counts.
enum class RecordKind : uint8_t {
  Subject = 1,
  NameChunk = 2,
  PlaceEntry = 3,
  Marriage = 4,
  NoteChunk = 5,
  Footnote = 6,
};
constexpr int kKindCount = 6;
constexpr RecordKind kFileOrder[kKindCount] = {RecordKind::Subject,    RecordKind::NameChunk,
                                               RecordKind::PlaceEntry, RecordKind::Marriage,
                                               RecordKind::NoteChunk,  RecordKind::Footnote};
constexpr int kind_index(RecordKind k) { return static_cast<int>(k) - 1; }

// DatabaseHeader: 272 bytes, every word LE16.
//   OFFSET SIZE FIELD
//   0      2    magic (0xFFEF version 2, 0xFFFF version 0, 0xFFFB version 1)
//   2      2    file_number
//   4      2    (not used)
//   6      2    double_date_year (low 12 bits)
//   8      12   six record counts, kind 1 first
//   20     2    numbered_subjects
//   22     2    numbered_marriages
//   24     8    (not used)
//   32     96   flag_names[12]: 7 name bytes padded with '$', then the key
//   128    144  user_events[6]: 12 name bytes padded with '$', 3 blanks,
//               3-char short form, 2-char short form, 4 zero bytes
namespace header {
constexpr unsigned kSize = 272;
constexpr unsigned kSizeV0 = 16;
constexpr unsigned kMagic = 0;
constexpr unsigned kFileNumber = 2;
constexpr unsigned kDoubleDateYear = 6;
constexpr unsigned kCounts = 8;  // count of kind k at kCounts + 2 * (k - 1)
constexpr unsigned kNumberedSubjects = 20;
constexpr unsigned kNumberedMarriages = 22;
constexpr unsigned kFlagNames = 32;
constexpr unsigned kFlagNameSize = 8;
constexpr unsigned kFlagCount = 12;  // 0-8 Subject flags '*', a-h; 9-11 x, y, z
constexpr unsigned kUserEvents = 128;
constexpr unsigned kUserEventSize = 24;
constexpr unsigned kUserEventCount = 6;  // entry k is EventType 39 + k
constexpr uint16_t kMagicV0 = 0xFFFF;
constexpr uint16_t kMagicV1 = 0xFFFB;
constexpr uint16_t kMagicV2 = 0xFFEF;
constexpr uint16_t kDefaultDoubleDateYear = 1752;
constexpr unsigned count_offset(RecordKind k) {
  return kCounts + 2 * static_cast<unsigned>(kind_index(k));
}
}  // namespace header

// Event slot: 7 bytes.
//   0  3  date (PackedDate; bits 3-2 of byte 2 are the certainty)
//   3  2  place: BE16 PlaceEntry of the innermost part, 0 = none
//   5  2  source: BE16 Footnote, 0 = none
namespace slot {
constexpr unsigned kSize = 7;
constexpr unsigned kDate = 0;
constexpr unsigned kPlace = 3;
constexpr unsigned kSource = 5;
}  // namespace slot

// Subject: 75 bytes.
//   0   42  event[0..5]
//   42  2   father (BE16)              title record: author (AUTH)
//   44  2   mother (BE16)              title record: repository (REPO)
//   46  1   subject_flags: bits 3-0 surname_form, bit 4 female, bit 5 flag '*',
//           bit 6 slot 0 kind (set = CHR)
//   47  12  name_words[0..5] (BE16)    title record: words 0-4 the title,
//                                      word 5 the call number (CALN)
//   59  2   changed (ShortDate); byte 60 bits 3-2 are slot1_kind
//   61  2   slot_kinds (BE16): slots 2-5 in bits 15-13, 12-10, 9-7, 6-4
//   63  2   source (BE16)
//   65  2   number (LE16)
//   67  8   bits 5-0: refn characters (c - 0x20); bits 7-6: byte 67
//           birth_status, 68 ancestor_interest, 69 descendant_interest,
//           70 adoption_status, 71-74 flags a-h (bit 6 first letter, bit 7 next)
// Title record: bytes 0 and 1 are 0; publication place at 3, series place at
// 10, the abbreviation (24 bytes) at 14.
namespace subject {
constexpr unsigned kSize = 75;
constexpr unsigned kSizeV0 = 50;
constexpr unsigned kSizeV1 = 64;
constexpr unsigned kEvents = 0;
constexpr unsigned kSlotCount = 6;
constexpr unsigned kFather = 42;
constexpr unsigned kMother = 44;
constexpr unsigned kFlags = 46;
constexpr unsigned kNameWords = 47;
constexpr unsigned kNameWordCount = 6;
constexpr unsigned kChanged = 59;
constexpr unsigned kSlot1Kind = 60;  // bits 3-2
constexpr unsigned kSlotKinds = 61;
constexpr unsigned kSource = 63;
constexpr unsigned kNumber = 65;
constexpr unsigned kRefn = 67;
constexpr unsigned kRefnSize = 8;
constexpr unsigned kBirthStatus = 67;         // bits 7-6
constexpr unsigned kAncestorInterest = 68;    // bits 7-6
constexpr unsigned kDescendantInterest = 69;  // bits 7-6
constexpr unsigned kAdoptionStatus = 70;      // bits 7-6
constexpr unsigned kLetterFlags = 71;         // bytes 71-74, bits 6 and 7

constexpr uint8_t kFormMask = 0x0F;
constexpr uint8_t kFemaleBit = 0x10;
constexpr uint8_t kStarFlagBit = 0x20;
constexpr uint8_t kSlot0ChrBit = 0x40;

// Title record fields.
constexpr unsigned kPublication = 3;
constexpr unsigned kSeries = 10;
constexpr unsigned kAbbreviation = 14;
constexpr unsigned kAbbreviationSize = 24;
constexpr unsigned kAuthor = 42;
constexpr unsigned kRepository = 44;
constexpr unsigned kCallNumber = 57;

constexpr unsigned slot_offset(unsigned i) { return kEvents + i * slot::kSize; }
}  // namespace subject

// Marriage: 33 bytes.
//   0   21  event[0..2]
//   21  2   husband (BE16)
//   23  2   wife (BE16)
//   25  1   marriage_flags: bit 7 slot 0 kind (set = MARL), bits 6-4
//           slot1_kind, bit 2 flag 'x', bit 1 'y', bit 0 'z'
//   26  2   changed (ShortDate)
//   28  2   source (BE16)
//   30  1   slot2_kind in bits 6-4
//   31  2   number (LE16)
namespace marriage {
constexpr unsigned kSize = 33;
constexpr unsigned kSizeV0 = 20;
constexpr unsigned kSizeV1 = 32;
constexpr unsigned kEvents = 0;
constexpr unsigned kSlotCount = 3;
constexpr unsigned kHusband = 21;
constexpr unsigned kWife = 23;
constexpr unsigned kFlags = 25;
constexpr unsigned kChanged = 26;
constexpr unsigned kSource = 28;
constexpr unsigned kSlot2Kind = 30;
constexpr unsigned kNumber = 31;
constexpr uint8_t kSlot0MarlBit = 0x80;
constexpr uint8_t kFlagX = 0x04;
constexpr uint8_t kFlagY = 0x02;
constexpr uint8_t kFlagZ = 0x01;
constexpr unsigned slot_offset(unsigned i) { return kEvents + i * slot::kSize; }
}  // namespace marriage

// NameChunk, NoteChunk: 8 characters of a chunk text. PlaceEntry: 16 bytes,
// text in the low 7 bits, the enclosing part's number in bit 7 (byte 0 the
// most significant). Footnote: sixteen LE16 words.
namespace chunk {
constexpr unsigned kSize = 8;
constexpr unsigned kTextMax = 16;
constexpr uint8_t kLastBit = 0x80;
}  // namespace chunk
namespace place {
constexpr unsigned kSize = 16;
constexpr unsigned kTextMax = 16;
}  // namespace place
namespace footnote {
constexpr unsigned kSize = 32;
constexpr unsigned kWords = 16;
constexpr uint16_t kCommaBit = 0x8000;
constexpr uint16_t kValueMask = 0x7FFF;
constexpr uint16_t kNumberMax = 9999;
constexpr uint16_t kRomanUpper = 10000;  // 10000-11999: value - 10000
constexpr uint16_t kRomanLower = 12000;  // 12000-14000: value - 12000
constexpr uint16_t kRomanLowerEnd = 14000;
constexpr uint16_t kTokenBase = 14001;  // 14001-16380: token value - 14001
constexpr uint16_t kTokenEnd = 16380;
constexpr uint16_t kDeleted = 16381;        // "[DEL]"
constexpr uint16_t kEscapeNote = 16382;     // next word: a NoteChunk number
constexpr uint16_t kEscapeSubject = 16383;  // next word: a Subject number
constexpr uint16_t kNoteBase = 16383;       // 16384-20479: NoteChunk value - 16383
constexpr uint16_t kNoteEnd = 20479;
constexpr uint16_t kSubjectBase = 20480;  // 20480-24575: Subject value - 20480
constexpr uint16_t kSubjectEnd = 24575;
}  // namespace footnote

// EventType codes.
namespace event {
constexpr uint16_t kAdop = 1, kAnul = 2, kBapm = 3, kBirt = 4, kBirt2 = 5, kBapl = 6, kBuri = 7,
                   kBarm = 8, kCens = 9, kChr = 10, kConf = 11, kFcom = 12, kDeat2 = 13, kDeat = 14,
                   kDivf = 15, kDiv = 16, kEmpl = 17, kEnga = 18, kEndl = 19, kDiv2 = 24,
                   kGrad = 25, kImmi = 26, kMarr = 27, kMarr2 = 28, kMarb = 29, kMarc = 30,
                   kMarl = 31, kPasl = 32, kProb = 33, kLvg = 34, kReti = 35, kSlgc = 36,
                   kMars = 37, kSlgs = 38, kUser0 = 39, kBic = 45;
}  // namespace event

// Event slot kind codes to EventType (0 = unassigned), by slot.
constexpr uint16_t kSubjectSlotTypes[6][8] = {
    {4, 10, 0, 0, 0, 0, 0, 0},       // slot 0: subject_flags bit 6
    {34, 14, 7, 0, 0, 0, 0, 0},      // slot 1: slot1_kind
    {10, 3, 11, 8, 1, 5, 0, 39},     // slot 2: slot_kinds bits 15-13
    {7, 13, 10, 6, 12, 9, 0, 40},    // slot 3: bits 12-10
    {33, 7, 19, 32, 1, 9, 0, 41},    // slot 4: bits 9-7
    {26, 25, 36, 35, 17, 9, 0, 42},  // slot 5: bits 6-4
};
constexpr uint16_t kMarriageSlotTypes[3][8] = {
    {27, 31, 0, 0, 0, 0, 0, 0},      // slot 0: marriage_flags bit 7
    {16, 2, 9, 29, 30, 31, 0, 43},   // slot 1: marriage_flags bits 6-4
    {18, 15, 2, 38, 37, 28, 0, 44},  // slot 2: byte 30 bits 6-4
};
constexpr uint8_t kUnassignedKind = 6;

static_assert(header::kSize == 272, "header size");
static_assert(subject::kLetterFlags + 4 == subject::kSize, "Subject size");
static_assert(marriage::kNumber + 2 == marriage::kSize, "Marriage size");
static_assert(footnote::kWords * 2 == footnote::kSize, "Footnote size");

}  // namespace recstore
