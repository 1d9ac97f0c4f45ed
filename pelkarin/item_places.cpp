#include "item_places.h"

#include <bit>
#include <cstdint>

#include "platform/packed_numbers.h"

namespace pelkarin {
namespace {

using travolen::platform::put_packed;
using travolen::platform::put_packed_signed;
using travolen::platform::take_packed;
using travolen::platform::take_packed_signed;

constexpr unsigned all_places = (1u << packed_order.size()) - 1;

}  // namespace

std::size_t pack_item_places(const pelkarin_item_places &places, unsigned given, std::uint8_t *out) {
    const unsigned mask = given & all_places;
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
