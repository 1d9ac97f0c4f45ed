#include "item_places.h"

#include <array>

#include "platform/packed_numbers.h"

namespace pelkarin {
namespace {

using travolen::platform::put_packed;
using travolen::platform::put_packed_signed;
using travolen::platform::take_packed;
using travolen::platform::take_packed_signed;

// The places in the order they are packed.
constexpr std::array<pelkarin_place item_key_places::*, 12> packed_order = {
    &item_key_places::item,      &item_key_places::id_key,     &item_key_places::name,
    &item_key_places::level,     &item_key_places::data_class, &item_key_places::length,
    &item_key_places::field_len, &item_key_places::decimals,   &item_key_places::occurs,
    &item_key_places::signed_key, &item_key_places::type,      &item_key_places::type_detail};

bool given(pelkarin_place p) { return p.line != 0 || p.column != 0; }

}  // namespace

std::size_t pack_item_places(const item_key_places &places, std::uint8_t *out) {
    unsigned mask = 0;
    for (std::size_t k = 0; k < packed_order.size(); ++k)
        if (given(places.*packed_order[k])) mask |= 1u << k;
    std::size_t n = put_packed(mask, out);
    pelkarin_place before{0, 0};
    for (std::size_t k = 0; k < packed_order.size(); ++k) {
        if ((mask & (1u << k)) == 0) continue;
        const pelkarin_place p = places.*packed_order[k];
        n += put_packed_signed(std::int64_t{p.line} - before.line, out + n);
        n += put_packed_signed(std::int64_t{p.column} - before.column, out + n);
        before = p;
    }
    return n;
}

item_key_places unpack_item_places(const std::uint8_t *in) {
    item_key_places places{};
    const auto mask = static_cast<unsigned>(take_packed(in));
    pelkarin_place before{0, 0};
    for (std::size_t k = 0; k < packed_order.size(); ++k) {
        if ((mask & (1u << k)) == 0) continue;
        before.line = static_cast<std::int32_t>(before.line + take_packed_signed(in));
        before.column = static_cast<std::int32_t>(before.column + take_packed_signed(in));
        places.*packed_order[k] = before;
    }
    return places;
}

}  // namespace pelkarin
