// A form as the services deliver it: every record and every name already in
// the bytes that the record library receives, built once when the form file
// is read, so that delivering an item is a copy.
#ifndef PELKARIN_FORM_DEFINITION_H
#define PELKARIN_FORM_DEFINITION_H

#include <cstdint>
#include <vector>

#include "pelkarin.h"
#include "services/services.h"

namespace pelkarin {

// Room for a delivered name: the record library's name store (Shift_JIS,
// code set 4) or its zero-filled 93-byte name buffer (every other code set).
constexpr int name_store_capacity = NAME_STORE_SIZE;
constexpr int name_buffer_capacity = NAME_BUFFER_SIZE;

// A name in its layout, exactly the bytes written to the name destination.
struct delivered_name {
    std::uint8_t size = 0;
    std::uint8_t bytes[name_store_capacity] = {};
};

struct form_item {
    item_info info{};
    delivered_name name;
    pelkarin_item_places places{};  // where the item's keys stand, for pelkarin_last_item
};

struct form_definition {
    form_header header{};
    delivered_name record_name;
    pelkarin_form_places places{};  // where the form's keys stand, for pelkarin_last_form
    std::vector<form_item> items;
};

}  // namespace pelkarin

#endif
