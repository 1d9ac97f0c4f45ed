// Finding the blanks of a line of a record eight bytes at a time (the
// read-back of the record, the record kept for standard output, the ends of
// names in the record library): such a line is mostly blanks (its margin, the indentation of its level, the
// columns its clauses are aligned to, the padding to column 80).
#ifndef TRAVOLEN_PLATFORM_BLANKS_H
#define TRAVOLEN_PLATFORM_BLANKS_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace travolen::platform {

// A byte of `blanks_of(at)` is zero where the text has a blank. (The targets
// are little-endian: the lowest set bit is in the first byte of the text.)
static_assert(std::endian::native == std::endian::little);
inline constexpr std::uint64_t eight_blanks = 0x2020202020202020ull;

inline std::uint64_t blanks_of(const char *at) {
    std::uint64_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes ^ eight_blanks;
}

// The first byte from `at` on that is no blank; text.size() when none is.
inline std::size_t skip_blanks(std::string_view text, std::size_t at) {
    for (; text.size() - at >= 8; at += 8) {
        if (std::uint64_t other = blanks_of(text.data() + at)) return at + std::countr_zero(other) / 8;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}

// The bytes of word that are zero, as the top bit of each such byte. A bit
// above the lowest may be set wrongly (a borrow), the lowest never is.
constexpr std::uint64_t zero_bytes(std::uint64_t word) {
    return (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
}

// The first blank from `at` on; text.size() when none is.
inline std::size_t find_blank(std::string_view text, std::size_t at) {
    for (; text.size() - at >= 8; at += 8) {
        if (std::uint64_t blank = zero_bytes(blanks_of(text.data() + at))) return at + std::countr_zero(blank) / 8;
    }
    while (at < text.size() && text[at] != ' ') ++at;
    return at;
}

// The text without the blanks that end it.
inline std::string_view without_trailing_blanks(std::string_view text) {
    std::size_t end = text.size();
    while (end >= 8 && blanks_of(text.data() + end - 8) == 0) end -= 8;
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
}

}  // namespace travolen::platform

#endif
