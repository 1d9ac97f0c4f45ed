#include "item_places.h"

#include <array>

namespace pelkarin {
namespace {

// The places in the order they are packed.
constexpr std::array<pelkarin_place item_key_places::*, 12> packed_order = {
    &item_key_places::item,      &item_key_places::id_key,     &item_key_places::name,
    &item_key_places::level,     &item_key_places::data_class, &item_key_places::length,
    &item_key_places::field_len, &item_key_places::decimals,   &item_key_places::occurs,
    &item_key_places::signed_key, &item_key_places::type,      &item_key_places::type_detail};

// An unsigned number seven bits a byte, the high bit set on every byte but
// the last.
std::size_t put_unsigned(std::uint64_t v, std::uint8_t *out) {
    std::size_t n = 0;
    for (; v >= 0x80; v >>= 7) out[n++] = static_cast<std::uint8_t>(v | 0x80);
    out[n++] = static_cast<std::uint8_t>(v);
    return n;
}

std::uint64_t take_unsigned(const std::uint8_t *&in) {
    std::uint64_t v = 0;
    for (unsigned shift = 0;; shift += 7) {
        const std::uint8_t byte = *in++;
        v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return v;
    }
}

// A signed difference with small magnitudes small: 0, -1, 1, -2 ... as
// 0, 1, 2, 3 ...
std::size_t put_signed(std::int64_t value, std::uint8_t *out) {
    return put_unsigned((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63), out);
}

std::int64_t take_signed(const std::uint8_t *&in) {
    const std::uint64_t v = take_unsigned(in);
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

bool given(pelkarin_place p) { return p.line != 0 || p.column != 0; }

}  // namespace

std::size_t pack_item_places(const item_key_places &places, std::uint8_t *out) {
    unsigned mask = 0;
    for (std::size_t k = 0; k < packed_order.size(); ++k)
        if (given(places.*packed_order[k])) mask |= 1u << k;
    std::size_t n = put_unsigned(mask, out);
    pelkarin_place before{0, 0};
    for (std::size_t k = 0; k < packed_order.size(); ++k) {
        if ((mask & (1u << k)) == 0) continue;
        const pelkarin_place p = places.*packed_order[k];
        n += put_signed(std::int64_t{p.line} - before.line, out + n);
        n += put_signed(std::int64_t{p.column} - before.column, out + n);
        before = p;
    }
    return n;
}

item_key_places unpack_item_places(const std::uint8_t *in) {
    item_key_places places{};
    const auto mask = static_cast<unsigned>(take_unsigned(in));
    pelkarin_place before{0, 0};
    for (std::size_t k = 0; k < packed_order.size(); ++k) {
        if ((mask & (1u << k)) == 0) continue;
        before.line = static_cast<std::int32_t>(before.line + take_signed(in));
        before.column = static_cast<std::int32_t>(before.column + take_signed(in));
        places.*packed_order[k] = before;
    }
    return places;
}

}  // namespace pelkarin
