/*
 * Packs an item's places as a mask followed by the places it names, and unpacks them again; both
 * directions number places by packed_order, so reordering it changes what stored bytes mean.
 */
#include "item_places.h"

#include <cstdint>

#include "platform/packed_numbers.h"

namespace pelkarin {
namespace {

using travolen::platform::put_packed;
using travolen::platform::put_packed_places;
using travolen::platform::take_packed;
using travolen::platform::take_packed_places;

// One bit for each entry: 12 entries give 0xFFF.
constexpr unsigned all_places = (1u << packed_order.size()) - 1;

}  // namespace

std::size_t pack_item_places(const packed_places &places, unsigned given, std::uint8_t *out) {
    // Higher bits have no entry in places, so they are dropped before the mask is written.
    const unsigned mask = given & all_places;
    const std::size_t n = put_packed(mask, out);
    return n + put_packed_places(mask, [&](std::size_t k) { return places[k]; }, out + n);
}

void unpack_item_places(const std::uint8_t *in, pelkarin_item_places &places) {
    // The mask comes first because it tells which places follow; in must then stand just past it.
    const auto mask = static_cast<unsigned>(take_packed(in)) & all_places;
    // Only the places given: a key not given costs nothing.
    take_packed_places(in, mask, [&](std::size_t k, std::int64_t line, std::int64_t column) {
        places.*packed_order[k] = {static_cast<std::int32_t>(line), static_cast<std::int32_t>(column)};
    });
}

}  // namespace pelkarin
