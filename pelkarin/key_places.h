// Where the keys of a form file stand, kept with the form when it is read,
// and the places of the form and item delivered last on each thread, read
// back through pelkarin_last_form() and pelkarin_last_item().
#ifndef PELKARIN_KEY_PLACES_H
#define PELKARIN_KEY_PLACES_H

#include <cstddef>
#include <string_view>

#include "pelkarin.h"

namespace pelkarin {

static_assert(sizeof(pelkarin_place) == 8, "pelkarin_place is two 32-bit numbers");
static_assert(offsetof(pelkarin_form_places, items) == 40 && offsetof(pelkarin_form_places, retrieval_mode) == 48 &&
                  sizeof(pelkarin_form_places) == 52,
              "pelkarin_form_places holds six places and the retrieval mode on every platform");
static_assert(offsetof(pelkarin_item_places, id) == 4 && offsetof(pelkarin_item_places, name_characters) == 12 &&
                  offsetof(pelkarin_item_places, item) == 16 && offsetof(pelkarin_item_places, occurs) == 80 &&
                  offsetof(pelkarin_item_places, signed_key) == 88 && offsetof(pelkarin_item_places, type) == 96 &&
                  offsetof(pelkarin_item_places, type_detail) == 104 && sizeof(pelkarin_item_places) == 112,
              "pelkarin_item_places has the same layout on every platform");

// The characters of UTF-8 text: its bytes but the continuation bytes
// (10xxxxxx) of its sequences.
std::size_t utf8_characters(std::string_view text);

// Line and column (both from 1) of a byte offset; columns count characters
// (UTF-8 sequences), so that a column matches what an editor shows. A byte
// order mark is not a column of the first line.
pelkarin_place place_in(std::string_view text, std::size_t offset);

// The same for offsets that never go back, as the keys of a form come while
// it is read: each counts on from the one before, so that placing every key
// of a large form stays linear, a form written on one long line too. The
// next line break is looked for once a line, not once a key.
class place_cursor {
public:
    explicit place_cursor(std::string_view text);
    pelkarin_place place_of(std::size_t offset);

private:
    std::string_view text_;
    std::size_t offset_ = 0;      // place_ is where this offset stands
    std::size_t line_break_ = 0;  // the first line break from offset_ on, or the text's size
    pelkarin_place place_{1, 1};
};

// The thread's records, set by c_fcrmain and c_frmditm.
void remember_form(const pelkarin_form_places &places);  // also clears the item
void forget_form();
void remember_item(const pelkarin_item_places &places);
void remember_retrieval_mode(int mode);  // of the form read last

}  // namespace pelkarin

#endif
