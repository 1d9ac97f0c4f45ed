// Finding the blanks of a line of a record eight bytes at a time (the
// read-back of the record and the record kept for standard output): such a
// line is mostly blanks (its margin, the indentation of its level, the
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

// The first blank from `at` on; text.size() when none is.
inline std::size_t find_blank(std::string_view text, std::size_t at) {
    constexpr std::uint64_t low_bits = 0x0101010101010101ull;
    constexpr std::uint64_t high_bits = 0x8080808080808080ull;
    for (; text.size() - at >= 8; at += 8) {
        // The lowest byte that is zero sets its high bit here (those above it may be wrong).
        const std::uint64_t x = blanks_of(text.data() + at);
        if (std::uint64_t zero = (x - low_bits) & ~x & high_bits) return at + std::countr_zero(zero) / 8;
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
