#include "conversion/check/entry_sources.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <new>

#include "platform/packed_numbers.h"

namespace travolen::cli::check {

namespace {

// An item's places stand one after the other, from "item" to
// "type_detail": they are packed as one array, in this order.
constexpr std::array<pelkarin_place pelkarin_item_places::*, 12> packed_places = {
    &pelkarin_item_places::item,     &pelkarin_item_places::id_key,     &pelkarin_item_places::name,
    &pelkarin_item_places::level,    &pelkarin_item_places::data_class, &pelkarin_item_places::length,
    &pelkarin_item_places::field_len, &pelkarin_item_places::decimals,  &pelkarin_item_places::occurs,
    &pelkarin_item_places::signed_key, &pelkarin_item_places::type,     &pelkarin_item_places::type_detail};
using place_array = std::array<pelkarin_place, packed_places.size()>;
constexpr std::size_t places_offset = offsetof(pelkarin_item_places, item);
static_assert(offsetof(pelkarin_item_places, id_key) == places_offset + 1 * sizeof(pelkarin_place));
static_assert(offsetof(pelkarin_item_places, name) == places_offset + 2 * sizeof(pelkarin_place));
static_assert(offsetof(pelkarin_item_places, level) == places_offset + 3 * sizeof(pelkarin_place));
static_assert(offsetof(pelkarin_item_places, data_class) == places_offset + 4 * sizeof(pelkarin_place));
static_assert(offsetof(pelkarin_item_places, length) == places_offset + 5 * sizeof(pelkarin_place));
static_assert(offsetof(pelkarin_item_places, field_len) == places_offset + 6 * sizeof(pelkarin_place));
static_assert(offsetof(pelkarin_item_places, decimals) == places_offset + 7 * sizeof(pelkarin_place));
static_assert(offsetof(pelkarin_item_places, occurs) == places_offset + 8 * sizeof(pelkarin_place));
static_assert(offsetof(pelkarin_item_places, signed_key) == places_offset + 9 * sizeof(pelkarin_place));
static_assert(offsetof(pelkarin_item_places, type) == places_offset + 10 * sizeof(pelkarin_place));
static_assert(offsetof(pelkarin_item_places, type_detail) == places_offset + 11 * sizeof(pelkarin_place));
static_assert(sizeof(place_array) == 12 * sizeof(pelkarin_place));

// A signed difference packed at `out`, which moves past it.
void put_number(std::uint8_t *&out, std::int64_t value) { out += platform::put_packed_signed(value, out); }

std::int64_t take_number(const std::uint8_t *&in) { return platform::take_packed_signed(in); }


// The most bytes of a number: a difference of two 32-bit values takes 33 bits.
constexpr std::size_t most_number_bytes = 5;
// The most bytes of an item after its byte count: its id, the characters of
// its name, its places; they are counted in one byte.
constexpr std::size_t most_rest_bytes = 1 + sizeof(pelkarin_item_places::id) + most_number_bytes +
                                        2 * packed_places.size() * most_number_bytes;
static_assert(most_rest_bytes <= 255);
// An item's number, mask of given keys (two bytes) and byte count come first.
constexpr std::size_t most_item_bytes = most_number_bytes + 2 + 1 + most_rest_bytes;
static_assert(packed_places.size() <= 16);

// Unpacks an item's id, name characters and places from `in`, given the mask of its given keys.
void unpack_rest(const std::uint8_t *in, unsigned mask, pelkarin_item_places &places) {
    const std::size_t id_bytes = *in++;
    std::memcpy(places.id, in, id_bytes);
    in += id_bytes;
    places.name_characters = static_cast<std::int32_t>(take_number(in));
    place_array all{};
    platform::take_packed_places(in, mask, [&](std::size_t k, std::int64_t line, std::int64_t column) {
        all[k] = {static_cast<std::int32_t>(line), static_cast<std::int32_t>(column)};
    });
    std::memcpy(reinterpret_cast<unsigned char *>(&places) + places_offset, all.data(), sizeof all);
}

}  // namespace

void entry_sources::line_delivered(const pelkarin_item_places &item) {
    line_items_.push_back(item.number);
    // Each item once: the next lines of its entries name it again.
    if (item.number <= 0 || item.number == last_number_) return;
    std::size_t number = static_cast<std::size_t>(item.number);
    if (at_of_number_.size() <= number) at_of_number_.resize(std::max(number + 1, 2 * at_of_number_.size()), 0);
    // The offsets are 32-bit: a record of more places than they reach is
    // out of the command's memory all the same.
    if (packed_.size() >= UINT32_MAX - most_item_bytes) throw std::bad_alloc();
    at_of_number_[number] = static_cast<std::uint32_t>(packed_.size() + 1);

    std::uint8_t packed[most_item_bytes];
    std::uint8_t *out = packed;
    put_number(out, static_cast<std::int64_t>(item.number) - last_number_);
    last_number_ = item.number;
    place_array all;
    std::memcpy(all.data(), reinterpret_cast<const unsigned char *>(&item) + places_offset, sizeof all);
    // A place is given when its eight bytes are not all zero.
    std::uint64_t place_bytes[packed_places.size()];
    static_assert(sizeof place_bytes == sizeof all);
    std::memcpy(place_bytes, all.data(), sizeof all);
    unsigned mask = 0;
    for (std::size_t k = 0; k < all.size(); ++k) mask |= static_cast<unsigned>(place_bytes[k] != 0) << k;
    *out++ = static_cast<std::uint8_t>(mask);
    *out++ = static_cast<std::uint8_t>(mask >> 8);
    std::uint8_t *const count = out++;
    const auto id_bytes = static_cast<std::size_t>(std::find(item.id, item.id + sizeof item.id, '\0') - item.id);
    *out++ = static_cast<std::uint8_t>(id_bytes);
    std::memcpy(out, item.id, sizeof item.id);  // the bytes past the id are written over next
    out += id_bytes;
    put_number(out, item.name_characters);
    out += platform::put_packed_places(mask, [&](std::size_t k) { return all[k]; }, out);
    *count = static_cast<std::uint8_t>(out - (count + 1));
    packed_.insert(packed_.end(), packed, out);
}

unsigned entry_sources::key_mask(std::span<pelkarin_place pelkarin_item_places::*const> keys) {
    unsigned mask = 0;
    for (pelkarin_place pelkarin_item_places::*key : keys)
        for (std::size_t k = 0; k < packed_places.size(); ++k)
            if (packed_places[k] == key) mask |= 1u << k;
    return mask;
}

entry_sources::item_head entry_sources::head_at(std::size_t at, std::int32_t number_before) const {
    const std::uint8_t *in = packed_.data() + at;
    item_head head;
    head.number = static_cast<std::int32_t>(number_before + take_number(in));
    head.given = in[0] | static_cast<unsigned>(in[1]) << 8;
    in += 2;
    const std::size_t rest_bytes = *in++;
    head.rest = static_cast<std::size_t>(in - packed_.data());
    head.next = head.rest + rest_bytes;
    return head;
}

void entry_sources::unpack(const item_head &head, pelkarin_item_places &places) const {
    places = pelkarin_item_places{};
    places.number = head.number;
    unpack_rest(packed_.data() + head.rest, head.given, places);
}

bool entry_sources::item(std::int32_t number, pelkarin_item_places &places) const {
    if (number <= 0 || static_cast<std::size_t>(number) >= at_of_number_.size()) return false;
    const std::uint32_t at = at_of_number_[static_cast<std::size_t>(number)];
    if (at == 0) return false;
    // The difference from the number before is of no use here: the number is known.
    unpack(head_at(at - 1, 0), places);
    places.number = number;
    return true;
}

std::int32_t entry_sources::item_of_line(std::size_t line) const {
    if (line == 0 || line > line_items_.size()) return 0;
    return line_items_[line - 1];
}

}  // namespace travolen::cli::check
