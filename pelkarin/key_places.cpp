#include "key_places.h"

#include <algorithm>

namespace pelkarin {

namespace {

// Plain records without destructors: nothing to run when a thread ends.
// Both in one, found by one look-up of the thread's storage.
struct thread_places {
    pelkarin_form_places form;
    pelkarin_item_places item;
};
thread_local thread_places last_places{};

}  // namespace

namespace {

using namespace place_detail;

constexpr std::size_t after_byte_order_mark(std::string_view text) {
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// The characters in [at, end), which lie in text. Eight bytes at a time; the
// last few in one word as well: the eight from there when text holds them,
// else the eight that end at end (when there are eight), the bytes counted
// already or past end left out (zero bytes are no continuation bytes).
std::size_t characters_in(std::string_view text, const char *at, const char *end) {
    const std::size_t count = static_cast<std::size_t>(end - at);
    std::size_t continuations = 0;
    for (; end - at >= 8; at += 8) continuations += continuation_bytes(word_at(at));
    if (at == end) return count - continuations;
    const auto rest = static_cast<unsigned>(end - at);
    if (text.data() + text.size() - at >= 8) {
        continuations += continuation_bytes(first_bytes(word_at(at), rest));
    } else if (count >= 8) {
        continuations += continuation_bytes(last_bytes(word_at(end - 8), rest));
    } else {
        for (; at < end; ++at) continuations += (static_cast<unsigned char>(*at) & 0xC0) == 0x80;
    }
    return count - continuations;
}

// The offset of the first line break at or after from, or the text's size.
std::size_t line_break_from(std::string_view text, std::size_t from) {
    const void *found = std::memchr(text.data() + from, '\n', text.size() - from);
    return found ? static_cast<std::size_t>(static_cast<const char *>(found) - text.data()) : text.size();
}

}  // namespace

std::size_t utf8_characters(std::string_view text) {
    return characters_in(text, text.data(), text.data() + text.size());
}

pelkarin_place place_in(std::string_view text, std::size_t offset) {
    if (offset <= after_byte_order_mark(text)) return pelkarin_place{1, 1};
    place_cursor cursor(text);
    return cursor.place_of(offset);
}

place_cursor::place_cursor(std::string_view text)
    : text_(text), offset_(after_byte_order_mark(text)), line_break_(line_break_from(text, offset_)) {}

pelkarin_place place_cursor::place_further(std::size_t offset) {
    offset = std::min(offset, text_.size());
    if (offset < offset_) return place_in(text_, offset);  // never when offsets go forward
    while (line_break_ < offset) {
        ++place_.line;
        place_.column = 1;
        offset_ = line_break_ + 1;
        line_break_ = line_break_from(text_, offset_);
    }
    place_.column += static_cast<std::int32_t>(characters_in(text_, text_.data() + offset_, text_.data() + offset));
    offset_ = offset;
    return place_;
}

void remember_form(const pelkarin_form_places &places) {
    thread_places &records = last_places;
    records.form = places;
    records.item = pelkarin_item_places{};
}

void forget_form() { remember_form(pelkarin_form_places{}); }

// Not inlined: where its callers write through the reference returned, an
// inlined look-up was made again for every field written.
[[gnu::noinline]] pelkarin_item_places &remember_retrieval_mode(int mode) {
    thread_places &records = last_places;
    records.form.retrieval_mode = mode;
    return records.item;
}

}  // namespace pelkarin

extern "C" PELKARIN_API const pelkarin_form_places *PELKARIN_CALL pelkarin_last_form(void) {
    return &pelkarin::last_places.form;
}

extern "C" PELKARIN_API const pelkarin_item_places *PELKARIN_CALL pelkarin_last_item(void) {
    return &pelkarin::last_places.item;
}
