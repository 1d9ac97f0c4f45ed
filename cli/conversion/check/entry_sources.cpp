#include "conversion/check/entry_sources.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "platform/packed_numbers.h"

namespace travolen::cli::check {

namespace {

// An item's places in the order they are packed.
constexpr std::array<pelkarin_place pelkarin_item_places::*, 12> packed_places = {
    &pelkarin_item_places::item,     &pelkarin_item_places::id_key,     &pelkarin_item_places::name,
    &pelkarin_item_places::level,    &pelkarin_item_places::data_class, &pelkarin_item_places::length,
    &pelkarin_item_places::field_len, &pelkarin_item_places::decimals,  &pelkarin_item_places::occurs,
    &pelkarin_item_places::signed_key, &pelkarin_item_places::type,     &pelkarin_item_places::type_detail};

// A signed difference packed at the end of out.
void put_number(std::vector<std::uint8_t> &out, std::int64_t value) {
    std::uint8_t room[platform::packed_number_room];
    out.insert(out.end(), room, room + platform::put_packed_signed(value, room));
}

std::int64_t take_number(const std::vector<std::uint8_t> &in, std::size_t &at) {
    const std::uint8_t *from = in.data() + at;
    const std::int64_t value = platform::take_packed_signed(from);
    at = static_cast<std::size_t>(from - in.data());
    return value;
}

bool given(pelkarin_place p) { return p.line != 0 || p.column != 0; }

}  // namespace

void entry_sources::line_delivered(const pelkarin_item_places &item) {
    line_items_.push_back(item.number);
    if (item.number <= 0) return;
    if (!packed_.empty() && last_number_ == item.number) return;
    std::size_t number = static_cast<std::size_t>(item.number);
    if (at_of_number_.size() <= number) at_of_number_.resize(number + 1, 0);
    // The offsets are 32-bit: a record of more places than they reach is
    // out of the command's memory all the same.
    if (packed_.size() >= UINT32_MAX) throw std::bad_alloc();
    at_of_number_[number] = static_cast<std::uint32_t>(packed_.size() + 1);

    put_number(packed_, static_cast<std::int64_t>(item.number) - last_number_);
    last_number_ = item.number;
    const auto id_bytes = static_cast<std::size_t>(std::find(item.id, item.id + sizeof item.id, '\0') - item.id);
    packed_.push_back(static_cast<std::uint8_t>(id_bytes));
    packed_.insert(packed_.end(), item.id, item.id + id_bytes);
    put_number(packed_, item.name_characters);
    unsigned mask = 0;
    for (std::size_t k = 0; k < packed_places.size(); ++k)
        if (given(item.*packed_places[k])) mask |= 1u << k;
    put_number(packed_, mask);
    // Each place from the one before it; the first as it is.
    pelkarin_place before{0, 0};
    for (std::size_t k = 0; k < packed_places.size(); ++k) {
        const pelkarin_place p = item.*packed_places[k];
        if ((mask & (1u << k)) == 0) continue;
        put_number(packed_, static_cast<std::int64_t>(p.line) - before.line);
        put_number(packed_, static_cast<std::int64_t>(p.column) - before.column);
        before = p;
    }
}

std::size_t entry_sources::unpack(std::size_t at, std::int32_t number_before, pelkarin_item_places &places) const {
    places = pelkarin_item_places{};
    places.number = static_cast<std::int32_t>(number_before + take_number(packed_, at));
    const std::size_t id_bytes = packed_[at++];
    std::memcpy(places.id, &packed_[at], id_bytes);
    at += id_bytes;
    places.name_characters = static_cast<std::int32_t>(take_number(packed_, at));
    const auto mask = static_cast<unsigned>(take_number(packed_, at));
    pelkarin_place before{0, 0};
    for (std::size_t k = 0; k < packed_places.size(); ++k) {
        if ((mask & (1u << k)) == 0) continue;
        const std::int64_t line = before.line + take_number(packed_, at);
        const std::int64_t column = before.column + take_number(packed_, at);
        before = {static_cast<std::int32_t>(line), static_cast<std::int32_t>(column)};
        places.*packed_places[k] = before;
    }
    return at;
}

bool entry_sources::item(std::int32_t number, pelkarin_item_places &places) const {
    if (number <= 0 || static_cast<std::size_t>(number) >= at_of_number_.size()) return false;
    const std::uint32_t at = at_of_number_[static_cast<std::size_t>(number)];
    if (at == 0) return false;
    unpack(at - 1, 0, places);
    places.number = number;
    return true;
}

std::int32_t entry_sources::item_of_line(std::size_t line) const {
    if (line == 0 || line > line_items_.size()) return 0;
    return line_items_[line - 1];
}

}  // namespace travolen::cli::check
