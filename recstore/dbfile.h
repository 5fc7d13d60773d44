// The database file (.EDB): the header image and the six sections, and the
// decoding of event slot kinds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "recstore/store.h"

namespace recstore {

// Puts the initial header image into the store: magic 0, double_date_year
// 1752, counts 0, the initial flag names ("*$$$$$$*" ...) and user events.
void init_header(RecordStore& store);

// The new-record defaults: a Subject all 0 but byte 1 = 0x18, byte 60 =
// 0x0C, bytes 61-62 = 0xDB 0x60; a Marriage all 0 but bytes 25 and 30 = 0x60.
void init_subject(uint8_t* subject);
void init_marriage(uint8_t* marriage);

// Writes header and sections to a file open for binary writing.
[[nodiscard]] StoreError write_database(RecordStore& store, platform::File& file);
// Reads the header into the store's image (the counts become the store's).
[[nodiscard]] StoreError read_header(RecordStore& store, platform::File& file);
// Makes room for the kind's count and fills its records from the file.
[[nodiscard]] StoreError load_section(RecordStore& store, RecordKind kind, platform::File& file);

// EventTypes of the slots (0 = unassigned).
std::array<uint16_t, 6> slot_event_types(const uint8_t* subject);
std::array<uint16_t, 3> marriage_event_types(const uint8_t* marriage);

// The name of flag i (0-11) or user event k (0-5), up to the first '$'.
std::string flag_name(const uint8_t* header, unsigned i);
std::string user_event_name(const uint8_t* header, unsigned k);
// Overwrites bytes 0-6 of flag i's entry with the name padded with '$'.
void set_flag_name(uint8_t* header, unsigned i, const std::string& name);

}  // namespace recstore
