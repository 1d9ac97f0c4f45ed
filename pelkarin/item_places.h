// Where an item's object and its keys stand, kept packed with the item: a
// form of many items keeps every item's places until the form is closed,
// and most of them are never asked for (a caller reads the places of the
// item delivered last, and then only when something about it is told).
#ifndef PELKARIN_ITEM_PLACES_H
#define PELKARIN_ITEM_PLACES_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "pelkarin.h"

namespace pelkarin {

// The places in the order they are packed.
constexpr std::array<pelkarin_place pelkarin_item_places::*, 12> packed_order = {
    &pelkarin_item_places::item,       &pelkarin_item_places::id_key,     &pelkarin_item_places::name,
    &pelkarin_item_places::level,      &pelkarin_item_places::data_class, &pelkarin_item_places::length,
    &pelkarin_item_places::field_len,  &pelkarin_item_places::decimals,   &pelkarin_item_places::occurs,
    &pelkarin_item_places::signed_key, &pelkarin_item_places::type,       &pelkarin_item_places::type_detail};

// An item's places as its reader keeps them: in the order they are packed,
// so that place k is the one of bit k.
using packed_places = std::array<pelkarin_place, packed_order.size()>;

// The bit of a place in the mask of given places (none: 0).
constexpr unsigned given_bit(pelkarin_place pelkarin_item_places::*place) {
    for (std::size_t k = 0; k < packed_order.size(); ++k) {
        if (place != nullptr && packed_order[k] == place) return 1u << k;
    }
    return 0;
}

// The places packed: which of them are given (a key not given has the
// place {0, 0}), then each given one's line and column as its difference
// from the one before it, in as few bytes as that difference takes
// (platform/packed_numbers.h). Keys
// mostly stand on the line of their item or the next, a few columns on, so
// a place takes two bytes instead of eight.
//
// The most bytes pack_item_places writes.
constexpr std::size_t packed_places_room = (1 + 12 * 2) * 10;

// Writes the places that `given` names (given_bit of each; the others are
// not read) packed to out (at least packed_places_room bytes) and returns
// how many bytes they took. Whoever sets the places knows which it set, so
// none is tested here.
std::size_t pack_item_places(const packed_places &places, unsigned given, std::uint8_t *out);

// Sets the places given among those that pack_item_places wrote from `in`
// on, straight in the record handed out; the others are left as they are
// (the caller clears the record first).
void unpack_item_places(const std::uint8_t *in, pelkarin_item_places &places);

}  // namespace pelkarin

#endif
