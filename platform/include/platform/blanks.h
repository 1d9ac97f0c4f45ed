// Finding the blanks of a line of a record 8 or 16 bytes at a time (the
// words of a line for the read-back of the record and the record kept for
// standard output, the ends of names in the record library): such a line is
// mostly blanks (its margin, the indentation of its level, the columns its
// clauses are aligned to, the padding to column 80).
#ifndef TRAVOLEN_PLATFORM_BLANKS_H
#define TRAVOLEN_PLATFORM_BLANKS_H

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The bytes of word that are zero, as the top bit of each such byte. A bit
// above the lowest may be set wrongly (a borrow), the lowest never is.
constexpr std::uint64_t zero_bytes(std::uint64_t word) {
    return (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
}

// Bit i set where the byte at + i is no blank, for the eight bytes from at.
// (A byte that differs from a blank has a nonzero bit below its top one or
// its top bit set: adding 0x7F to the low seven bits carries into the top.
// The multiplication gathers the top bits, the first byte's lowest.)
inline unsigned text_bits_of(const char *at) {
    const std::uint64_t other = blanks_of(at);
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t top = (((other & low7) + low7) | other) & ~low7;
    return static_cast<unsigned>(((top >> 7) * 0x0102040810204080ull) >> 56);
}

// The same for the sixteen bytes from at (one compare where the target has
// 16-byte registers).
inline unsigned text_bits_of_16(const char *at) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))) & 0xFFFFu;
#else
    return text_bits_of(at) | text_bits_of(at + 8) << 8;
#endif
}

// The words of a line into `words` (which keeps its room from line to
// line): each run of bytes that are no blank, as a Word of its [at, end)
// byte offsets (32-bit: a line has fewer than 4 GiB), in order. The line
// is read once, 16 or 8 bytes at a time, so that every reader of its words
// (the read-back of the record, the record kept for standard output) can
// take them from one cut.
template <typename Word>
void cut_words(std::string_view line, std::vector<Word> &words) {
    words.clear();
    const std::size_t n = line.size();
    std::size_t closing = 0;  // the word the next end closes
    bool in_word = false;     // the byte before the next 64 is no blank
    for (std::size_t at = 0; at < n; at += 64) {
        const std::size_t chunk = std::min<std::size_t>(64, n - at);
        std::uint64_t text = 0;  // bit i: the byte at + i is no blank
        std::size_t k = 0;
        for (; chunk - k >= 16; k += 16) text |= std::uint64_t{text_bits_of_16(line.data() + at + k)} << k;
        if (chunk - k >= 8) {
            text |= std::uint64_t{text_bits_of(line.data() + at + k)} << k;
            k += 8;
        }
        if (k < chunk) {
            // The last bytes of a line of 8 or more are read as the eight
            // that end it; a shorter line byte by byte.
            const std::size_t left = chunk - k;
            std::uint64_t last = 0;
            if (n >= 8) {
                last = text_bits_of(line.data() + n - 8) >> (8 - left);
            } else {
                for (std::size_t b = 0; b < left; ++b) last |= std::uint64_t{line[at + k + b] != ' '} << b;
            }
            text |= last << k;
        }
        // A word starts where text follows a blank and ends where a blank
        // (or the end of a short chunk, whose bits beyond are clear)
        // follows text.
        const std::uint64_t before = text << 1 | std::uint64_t{in_word};
        for (std::uint64_t starts = text & ~before; starts != 0; starts &= starts - 1)
            words.push_back({static_cast<std::uint32_t>(at + std::countr_zero(starts)), 0});
        for (std::uint64_t ends = ~text & before; ends != 0; ends &= ends - 1)
            words[closing++].end = static_cast<std::uint32_t>(at + std::countr_zero(ends));
        in_word = (text >> 63) != 0;
    }
    if (in_word) words[closing].end = static_cast<std::uint32_t>(n);
}

}  // namespace travolen::platform

#endif
