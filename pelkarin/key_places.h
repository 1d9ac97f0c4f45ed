// Where the keys of a form file stand, kept with the form when it is read,
// and the places of the form and item delivered last on each thread, read
// back through pelkarin_last_form() and pelkarin_last_item().
#ifndef PELKARIN_KEY_PLACES_H
#define PELKARIN_KEY_PLACES_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

namespace place_detail {

// Text is counted eight bytes at a time, in words read from it.
inline std::uint64_t word_at(const char *at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The continuation bytes (10xxxxxx) among a word's eight: a byte's top bit
// set and the next one clear.
inline std::size_t continuation_bytes(std::uint64_t word) {
    const std::uint64_t marks = word & ~(word << 1) & 0x8080808080808080u;
    return static_cast<std::size_t>(((marks >> 7) * 0x0101010101010101u) >> 56);
}

// The first count (0 to 8) bytes of a word as they lie in memory, the others
// zero (no continuation bytes): the low bytes of a little-endian word, the
// high ones of a big-endian one.
inline std::uint64_t first_bytes(std::uint64_t word, std::size_t count) {
    if (count >= 8) return word;
    const std::uint64_t kept = std::endian::native == std::endian::little
                                   ? (std::uint64_t{1} << (8 * count)) - 1
                                   : ~(~std::uint64_t{0} >> (8 * count));
    return word & kept;
}

// The last count (1 to 7) bytes of a word as they lie in memory, the others
// zero: the high bytes of a little-endian word, the low ones of a big-endian one.
inline std::uint64_t last_bytes(std::uint64_t word, std::size_t count) {
    return std::endian::native == std::endian::little ? word >> (8 * (8 - count))
                                                      : word & ((std::uint64_t{1} << (8 * count)) - 1);
}

}  // namespace place_detail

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

    // Inline, since it runs for every key of a form: a key on the line of
    // the one before and at most near_key bytes after it is counted in a few
    // words, when the text holds that many bytes from there.
    [[gnu::always_inline]] pelkarin_place place_of(std::size_t offset) {
        using namespace place_detail;
        if (offset < offset_ || offset > line_break_ || offset - offset_ > near_key ||
            text_.size() - offset_ < near_key) {
            return place_further(offset);
        }
        const char *at = text_.data() + offset_;
        const std::size_t gap = offset - offset_;
        std::uint64_t ored = 0;
        for (std::size_t word = 0; word < near_key; word += 8) ored |= word_at(at + word);
        std::size_t continuations = 0;
        if (ored & 0x8080808080808080u) {  // some byte near is no ASCII: count those of the gap
            for (std::size_t word = 0; word < near_key; word += 8) {
                continuations += continuation_bytes(first_bytes(word_at(at + word), gap > word ? gap - word : 0));
            }
        }
        place_.column += static_cast<std::int32_t>(gap - continuations);
        offset_ = offset;
        return place_;
    }

private:
    static constexpr std::size_t near_key = 32;  // most keys of a form lie this near the one before
    pelkarin_place place_further(std::size_t offset);  // every other offset

    std::string_view text_;
    std::size_t offset_ = 0;      // place_ is where this offset stands
    std::size_t line_break_ = 0;  // the first line break from offset_ on, or the text's size
    pelkarin_place place_{1, 1};
};

// The thread's records, set by c_fcrmain and c_frmditm.
void remember_form(const pelkarin_form_places &places);  // also clears the item
void forget_form();
// Records the retrieval mode of a c_frmditm call for the form read last and
// returns the thread's item record, for the item it delivers to be written
// in: the thread's records are found once a call.
pelkarin_item_places &remember_retrieval_mode(int mode);

}  // namespace pelkarin

#endif
