#include "key_places.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pelkarin {

namespace {

// Plain records without destructors: nothing to run when a thread ends.
thread_local pelkarin_form_places last_form{};
thread_local pelkarin_item_places last_item{};

}  // namespace

namespace {

constexpr std::size_t after_byte_order_mark(std::string_view text) {
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// Moves place from the text's from to its to.
void count_on(std::string_view text, std::size_t from, std::size_t to, pelkarin_place &place) {
    const char *at = text.data() + from;
    const char *end = text.data() + to;
    pelkarin_place moved = place;
    while (const void *line_end = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
        ++moved.line;
        moved.column = 1;
        at = static_cast<const char *>(line_end) + 1;
    }
    moved.column += static_cast<std::int32_t>(utf8_characters(std::string_view(at, static_cast<std::size_t>(end - at))));
    place = moved;
}

}  // namespace

std::size_t utf8_characters(std::string_view text) {
    constexpr std::uint64_t high = 0x8080808080808080u;
    const char *at = text.data();
    const char *end = at + text.size();
    std::size_t continuations = 0;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        // A continuation byte has its top bit set and the next one clear.
        std::uint64_t marks = word & ~(word << 1) & high;
        continuations += static_cast<std::size_t>(((marks >> 7) * 0x0101010101010101u) >> 56);
    }
    for (; at < end; ++at) continuations += (static_cast<unsigned char>(*at) & 0xC0) == 0x80;
    return text.size() - continuations;
}

pelkarin_place place_in(std::string_view text, std::size_t offset) {
    pelkarin_place place{1, 1};
    std::size_t start = after_byte_order_mark(text);
    offset = std::min(offset, text.size());
    if (offset > start) count_on(text, start, offset, place);
    return place;
}

place_cursor::place_cursor(std::string_view text) : text_(text), offset_(after_byte_order_mark(text)) {}

pelkarin_place place_cursor::place_of(std::size_t offset) {
    offset = std::min(offset, text_.size());
    if (offset < offset_) return place_in(text_, offset);  // never when offsets go forward
    count_on(text_, offset_, offset, place_);
    offset_ = offset;
    return place_;
}

void remember_form(const pelkarin_form_places &places) {
    last_form = places;
    last_item = pelkarin_item_places{};
}

void forget_form() { remember_form(pelkarin_form_places{}); }

void remember_item(const pelkarin_item_places &places) { last_item = places; }

void remember_retrieval_mode(int mode) { last_form.retrieval_mode = mode; }

}  // namespace pelkarin

extern "C" PELKARIN_API const pelkarin_form_places *PELKARIN_CALL pelkarin_last_form(void) {
    return &pelkarin::last_form;
}

extern "C" PELKARIN_API const pelkarin_item_places *PELKARIN_CALL pelkarin_last_item(void) {
    return &pelkarin::last_item;
}
