#include "key_places.h"

#include <algorithm>

namespace pelkarin {

namespace {

// Plain records without destructors: nothing to run when a thread ends.
thread_local pelkarin_form_places last_form{};
thread_local pelkarin_item_places last_item{};

}  // namespace

line_index::line_index(std::string_view text) : text_(text) {
    // A byte order mark is not a column of the first line.
    starts_.push_back(text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') starts_.push_back(i + 1);
    }
}

pelkarin_place line_index::place_of(std::size_t offset) const {
    if (offset > text_.size()) offset = text_.size();
    std::size_t line = 0;
    if (offset >= cursor_offset_ && cursor_.line > 0) {
        // Onwards from the last place: a few lines at most between two keys.
        line = static_cast<std::size_t>(cursor_.line);
        while (line < starts_.size() && starts_[line] <= offset) ++line;
    } else {
        line = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin());
    }
    if (line == 0) line = 1;  // an offset inside the byte order mark
    std::size_t start = starts_[line - 1];
    std::int32_t column = 1;
    if (cursor_.line == static_cast<std::int32_t>(line) && cursor_offset_ >= start && cursor_offset_ <= offset) {
        start = cursor_offset_;
        column = cursor_.column;
    }
    for (std::size_t i = start; i < offset; ++i) {
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
    }
    cursor_offset_ = offset;
    cursor_ = pelkarin_place{static_cast<std::int32_t>(line), column};
    return cursor_;
}

void remember_form(const pelkarin_form_places &places) {
    last_form = places;
    last_item = pelkarin_item_places{};
}

void forget_form() { remember_form(pelkarin_form_places{}); }

void remember_item(const pelkarin_item_places &places) { last_item = places; }

}  // namespace pelkarin

extern "C" PELKARIN_API const pelkarin_form_places *PELKARIN_CALL pelkarin_last_form(void) {
    return &pelkarin::last_form;
}

extern "C" PELKARIN_API const pelkarin_item_places *PELKARIN_CALL pelkarin_last_item(void) {
    return &pelkarin::last_item;
}
