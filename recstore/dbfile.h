// The database file (.EDB): the header image and the six sections, and the
// decoding of event slot kinds.
//
// Implemented in dbfile.cpp and dbfile_fields.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "recstore/store.h"

namespace recstore {

// Puts the initial header image into the store: magic 0, double_date_year
// 1752, counts 0, the initial flag names ("*$$$$$$*" ...) and user events.
// Pages of records already made stay until the next ensure_room or
// release_store; records beyond the counts cannot be reached.
void init_header(RecordStore& store);

// The new-record defaults: a Subject all 0 but byte 1 = 0x18, byte 60 =
// 0x0C, bytes 61-62 = 0xDB 0x60; a Marriage all 0 but bytes 25 and 30 = 0x60.
void init_subject(uint8_t* subject);
void init_marriage(uint8_t* marriage);

// Writes header and sections to a file open for binary writing: 1 for a
// version without a file form (1, or the store not set up), 6 when the
// record buffer cannot be had, 8 when a write fails. A record that cannot
// be reached (an expanded memory page that does not map) ends the write
// with that mapping's code (never 0); the file then ends before it. The
// records go out in pieces of up to 64 KB; whatever stops the write, the
// file holds what one write per record would have left.
[[nodiscard]] StoreError write_database(RecordStore& store, platform::File& file);
// Reads the header into the store's image (the counts become the store's):
// 1 (version), 5 (seek), 2 (short), 3 (not the version's magic).
[[nodiscard]] StoreError read_header(RecordStore& store, platform::File& file);
// Makes room for the kind's count and fills its records from the file, one
// page per read: ensure_room's codes, 5, 6, 2 (the file ends before the
// section does), or the code of a page that does not map.
[[nodiscard]] StoreError load_section(RecordStore& store, RecordKind kind, platform::File& file);
// Where the kind's section starts in a file with the store's counts.
uint32_t section_offset(const RecordStore& store, RecordKind kind);

// EventTypes of the slots (0 = unassigned).
std::array<uint16_t, 6> slot_event_types(const uint8_t* subject);
std::array<uint16_t, 3> marriage_event_types(const uint8_t* marriage);

// The kind code of slot i as stored (slot 0: 0-1, slot 1: 0-3, slots 2-5 of a
// Subject and 1-2 of a Marriage: 0-7); the set_ forms change only its bits.
uint8_t subject_slot_code(const uint8_t* subject, unsigned i);
void set_subject_slot_code(uint8_t* subject, unsigned i, uint8_t code);
uint8_t marriage_slot_code(const uint8_t* marriage, unsigned i);
void set_marriage_slot_code(uint8_t* marriage, unsigned i, uint8_t code);

// A title record (a source title) has bytes 0 and 1 zero; an individual never.
inline bool is_title_record(const uint8_t* subject) { return subject[0] == 0 && subject[1] == 0; }

// The name of flag i (0-11) or user event k (0-5), up to the first '$'
// (empty for an index out of range).
std::string flag_name(const uint8_t* header, unsigned i);
std::string user_event_name(const uint8_t* header, unsigned k);
// Overwrites bytes 0-6 of flag i's entry with the name padded with '$' (at
// most 7 characters are kept).
void set_flag_name(uint8_t* header, unsigned i, const std::string& name);

}  // namespace recstore
