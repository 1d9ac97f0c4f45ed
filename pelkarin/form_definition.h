// A form as the services deliver it: every record and every name already in
// the bytes that the record library receives, built once when the form file
// is read, so that delivering an item is a few copies. Items are kept small
// (the fields a form sets, not the whole 132-byte record; names in one store)
// so that a large form takes little more memory than its file.
#ifndef PELKARIN_FORM_DEFINITION_H
#define PELKARIN_FORM_DEFINITION_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "item_places.h"
#include "pelkarin.h"
#include "services/services.h"

namespace pelkarin {

// Room for a delivered name: the record library's name store (Shift_JIS,
// code set 4) or its zero-filled 93-byte name buffer (every other code set).
constexpr int name_store_capacity = NAME_STORE_SIZE;
constexpr int name_buffer_capacity = NAME_BUFFER_SIZE;

// A name in its layout, exactly the bytes written to the name destination:
// the first `size` bytes, the only ones ever read (the rest are not cleared,
// as a name is made for every item).
struct delivered_name {
    std::uint8_t size = 0;
    std::uint8_t bytes[name_store_capacity];
};

// Elements in blocks of a fixed count: the list grows without moving what it
// holds and without the unused half of a doubled vector. append() keeps its
// elements together in one block, so that they can be read from one pointer.
template <typename T, std::size_t per_block>
class block_list {
public:
    T &emplace_back() { return *append(1); }
    T *append(std::size_t count) {
        std::size_t used = blocks_.empty() ? 0 : size_ - (blocks_.size() - 1) * per_block;
        if (blocks_.empty() || used + count > per_block) {
            // Not zeroed first: what is read of a block has been written, and
            // the pages of a block that a small form leaves unused are never
            // touched.
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(per_block));
            size_ = (blocks_.size() - 1) * per_block;
            used = 0;
        }
        T *at = &blocks_.back()[used];
        size_ += count;
        return at;
    }
    const T &operator[](std::size_t index) const { return blocks_[index / per_block][index % per_block]; }
    std::size_t size() const { return size_; }  // the index the next element gets

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

// The fields of an item's record (item_info) that a form sets; every other
// byte of the record is zero.
struct item_fields {
    char item_name[6] = {};
    std::uint8_t item_type = 0;
    std::uint8_t decimals = 0;
    std::uint8_t type_detail = 0;
    std::uint8_t raw_level = 0;
    std::uint8_t data_class = 0;
    bool is_signed = false;
    std::uint16_t position = 0;
    std::uint16_t field_len = 0;
    std::uint16_t data_len = 0;
    std::uint16_t occurs_count = 0;
};

struct form_item {
    item_fields fields;
    std::uint8_t name_size = 0;         // its delivered name: this many bytes
    std::uint8_t name_characters = 0;   // characters of its "name" in the file
    std::uint32_t name_at = 0;          // from here in the form's names
    std::uint32_t places_at = 0;        // its places, packed, from here in the form's places
};

// Zeroes a record of a few hundred bytes at most, 64 bytes a step: GCC
// clears a larger block at once with a string instruction, which takes
// longer to start than the few vector stores of each step.
inline void clear_record(void *record, std::size_t size) {
    auto *bytes = static_cast<unsigned char *>(record);
    for (; size >= 64; size -= 64, bytes += 64) std::memset(bytes, 0, 64);
    std::memset(bytes, 0, size);
}

struct form_definition {
    form_header header{};
    delivered_name record_name;
    pelkarin_form_places places{};  // where the form's keys stand, for pelkarin_last_form
    block_list<form_item, 512> items;
    block_list<std::uint8_t, 65536> names;  // the items' delivered names, one after another
    block_list<std::uint8_t, 65536> item_places;  // the items' places (pack_item_places), one after another

    // Keeps an item read: its fields, its delivered name and its places
    // (those that places_given names, as pack_item_places takes them).
    // Items find their name and places by 32-bit offsets: a form whose
    // names or places pass 4 GiB is out of memory all the same.
    void add_item(const item_fields &fields, const delivered_name &name, std::uint8_t name_characters,
                  const packed_places &places, unsigned places_given) {
        std::uint8_t packed[packed_places_room];
        const std::size_t packed_bytes = pack_item_places(places, places_given, packed);
        // Taken from where they ended: what a block has no room for begins the next one.
        std::memcpy(names.append(name.size), name.bytes, name.size);
        std::memcpy(item_places.append(packed_bytes), packed, packed_bytes);
        if (names.size() > UINT32_MAX || item_places.size() > UINT32_MAX) throw std::bad_alloc();
        form_item &item = items.emplace_back();
        item.fields = fields;
        item.name_size = name.size;
        item.name_characters = name_characters;
        item.name_at = static_cast<std::uint32_t>(names.size() - name.size);
        item.places_at = static_cast<std::uint32_t>(item_places.size() - packed_bytes);
    }

    // Item `index` as the services deliver it: its name written to
    // name_buffer, then its record to info (where the two areas overlap, the
    // record is what they hold), and where it stands, written straight in
    // `at` (the record that pelkarin_last_item hands out).
    void deliver(std::size_t index, item_info &info, char *name_buffer, pelkarin_item_places &at) const {
        const form_item &item = items[index];
        const item_fields &f = item.fields;
        std::memcpy(name_buffer, &names[item.name_at], item.name_size);
        clear_record(&info, sizeof info);
        std::memcpy(info.item_name, f.item_name, sizeof info.item_name);
        info.item_type = f.item_type;
        info.decimals = f.decimals;
        info.type_detail = f.type_detail;
        info.raw_level = f.raw_level;
        info.data_class = f.data_class;
        info.item_flags = f.is_signed ? ITEM_SIGNED : 0;
        info.position = f.position;
        info.field_len = f.field_len;
        info.data_len = f.data_len;
        info.occurs_count = f.occurs_count;
        clear_record(&at, sizeof at);
        at.number = static_cast<std::int32_t>(index + 1);
        std::memcpy(at.id, f.item_name, sizeof f.item_name);
        at.name_characters = item.name_characters;
        unpack_item_places(&item_places[item.places_at], at);
    }
};

}  // namespace pelkarin

#endif
