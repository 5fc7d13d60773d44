// Place chains: each part of a place is a PlaceEntry (16 bytes: the text in
// the low 7 bits, the enclosing part's number in bit 7, byte 0 the most
// significant bit); identical entries exist once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "recstore/store.h"

namespace recstore {

// Finds or adds the entry for `text` (at most 16 characters, stored 7-bit)
// with `link`; *number gets the first equal entry.
[[nodiscard]] StoreError intern_place(RecordStore& store, const char* text, uint16_t link,
                                      uint16_t* number);

// n and the links that follow from it, innermost first, ending at the first
// 0 (at most five, so a loop ends too). Only existing entries are listed: a
// number (n itself or a link) naming no entry ends the chain before it, so a
// dangling place field gives an empty chain.
std::array<uint16_t, 5> place_chain(RecordStore& store, uint16_t n);

// The text of entry n (bit 7 cleared, up to 16 characters); empty when n
// does not exist.
std::string place_part_text(RecordStore& store, uint16_t n);

}  // namespace recstore
