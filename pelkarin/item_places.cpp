#include "item_places.h"

#include <array>
#include <bit>
#include <cstdint>

#include "platform/packed_numbers.h"

namespace pelkarin {
namespace {

using travolen::platform::put_packed;
using travolen::platform::put_packed_signed;
using travolen::platform::take_packed;
using travolen::platform::take_packed_signed;

// The places in the order they are packed.
constexpr std::array<pelkarin_place pelkarin_item_places::*, 12> packed_order = {
    &pelkarin_item_places::item,       &pelkarin_item_places::id_key,     &pelkarin_item_places::name,
    &pelkarin_item_places::level,      &pelkarin_item_places::data_class, &pelkarin_item_places::length,
    &pelkarin_item_places::field_len,  &pelkarin_item_places::decimals,   &pelkarin_item_places::occurs,
    &pelkarin_item_places::signed_key, &pelkarin_item_places::type,       &pelkarin_item_places::type_detail};
constexpr unsigned all_places = (1u << packed_order.size()) - 1;

// A place is given when its eight bytes are not all zero: one test for both numbers.
bool given(pelkarin_place p) { return std::bit_cast<std::uint64_t>(p) != 0; }

}  // namespace

std::size_t pack_item_places(const pelkarin_item_places &places, std::uint8_t *out) {
    unsigned mask = 0;
    for (std::size_t k = 0; k < packed_order.size(); ++k)
        if (given(places.*packed_order[k])) mask |= 1u << k;
    std::size_t n = put_packed(mask, out);
    pelkarin_place before{0, 0};
    for (unsigned given_left = mask; given_left != 0; given_left &= given_left - 1) {
        const pelkarin_place p = places.*packed_order[static_cast<std::size_t>(std::countr_zero(given_left))];
        n += put_packed_signed(std::int64_t{p.line} - before.line, out + n);
        n += put_packed_signed(std::int64_t{p.column} - before.column, out + n);
        before = p;
    }
    return n;
}

void unpack_item_places(const std::uint8_t *in, pelkarin_item_places &places) {
    const auto mask = static_cast<unsigned>(take_packed(in)) & all_places;
    pelkarin_place before{0, 0};
    // Only the places given: a key not given costs nothing.
    for (unsigned given_left = mask; given_left != 0; given_left &= given_left - 1) {
        before.line = static_cast<std::int32_t>(before.line + take_packed_signed(in));
        before.column = static_cast<std::int32_t>(before.column + take_packed_signed(in));
        places.*packed_order[static_cast<std::size_t>(std::countr_zero(given_left))] = before;
    }
}

}  // namespace pelkarin
