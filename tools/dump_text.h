// Field texts for the dump: chunk texts, places, dates, footnote words.
// Texts are written in UTF-8: every AccentCode as its letter, the codes that
// are no letters (0, 10, 13) as '?'.
#pragma once

#include <cstdint>
#include <string>

#include "recstore/lexicon.h"
#include "recstore/store.h"

namespace edbtool {

// The chunk text starting at chunk n, in UTF-8;
// "" for 0, "<missing N>" when a chunk it needs does not exist.
std::string chunk_text(recstore::RecordStore& store, recstore::RecordKind kind, uint16_t n);
// `n "text"` for a chunk number, or "-" for 0.
std::string chunk_ref(recstore::RecordStore& store, recstore::RecordKind kind, uint16_t n);
// The text of PlaceEntry n (in UTF-8) and its link.
std::string place_entry_text(recstore::RecordStore& store, uint16_t n);
uint16_t place_entry_link(const uint8_t* entry);
// The chain of place n, innermost first, joined by ", ".
std::string place_text(recstore::RecordStore& store, uint16_t n);

// "12 MAR 1850", "ABT 1750", "1751", "status CHILD", "no date".
std::string date_text(const uint8_t* date);
// A change date, or "" when none is present.
std::string short_date_text(const uint8_t* field);

const char* event_tag(uint16_t type);

// The sixteen words of a Footnote, decoded; `dict` may be null (not loaded).
std::string footnote_text(recstore::RecordStore& store, const recstore::TokenDictionary* dict,
                          const uint8_t* footnote);

}  // namespace edbtool
