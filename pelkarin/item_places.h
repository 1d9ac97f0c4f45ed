// Where an item's object and its keys stand, kept packed with the item: a
// form of many items keeps every item's places until the form is closed,
// and most of them are never asked for (a caller reads the places of the
// item delivered last, and then only when something about it is told).
#ifndef PELKARIN_ITEM_PLACES_H
#define PELKARIN_ITEM_PLACES_H

#include <cstddef>
#include <cstdint>

#include "pelkarin.h"

namespace pelkarin {

// The places packed: which of them are given (a key not given has the
// place {0, 0}), then each given one's line and column as its difference
// from the one before it, in as few bytes as that difference takes
// (platform/packed_numbers.h). Keys
// mostly stand on the line of their item or the next, a few columns on, so
// a place takes two bytes instead of eight.
//
// The most bytes pack_item_places writes.
constexpr std::size_t packed_places_room = (1 + 12 * 2) * 10;

// Writes the places of an item's record (from "item" on; its other fields
// are not read) packed to out (at least packed_places_room bytes) and
// returns how many bytes they took.
std::size_t pack_item_places(const pelkarin_item_places &places, std::uint8_t *out);

// Sets the places given among those that pack_item_places wrote from `in`
// on, straight in the record handed out; the others are left as they are
// (the caller clears the record first).
void unpack_item_places(const std::uint8_t *in, pelkarin_item_places &places);

}  // namespace pelkarin

#endif
