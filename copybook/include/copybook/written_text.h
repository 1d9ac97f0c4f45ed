// Characters of data-names as written, in the encoding of the code set
// (travolen.h): UTF-8 (RECCR_UTF8_BE, RECCR_UTF8_LE), Shift_JIS or EUC-JP,
// counted as the record library counts them (platform/code_set_text.h).
#ifndef TRAVOLEN_COPYBOOK_WRITTEN_TEXT_H
#define TRAVOLEN_COPYBOOK_WRITTEN_TEXT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace travolen::copybook {

// Bytes of the character that starts at text[at] (at least 1, at most what is left).
std::size_t character_bytes(std::string_view text, std::size_t at, std::uint8_t code_set);

// Characters in text.
std::size_t character_count(std::string_view text, std::uint8_t code_set);

// True when text is ASCII alone: the same bytes, and valid text, in every
// code set. (Eight bytes at a time, the last eight or four read over the
// bytes before them: every data-name is asked, and most are short.)
inline bool is_ascii(std::string_view text) {
    const char *const p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
        std::uint64_t high = 0, eight = 0;
        for (std::size_t at = 0; n - at >= 8; at += 8) {
            std::memcpy(&eight, p + at, 8);
            high |= eight;
        }
        std::memcpy(&eight, p + n - 8, 8);
        return ((high | eight) & 0x8080808080808080u) == 0;
    }
    if (n >= 4) {
        std::uint32_t first = 0, last = 0;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return ((first | last) & 0x80808080u) == 0;
    }
    unsigned high = 0;
    for (std::size_t at = 0; at < n; ++at) high |= static_cast<unsigned char>(p[at]);
    return (high & 0x80u) == 0;
}

}  // namespace travolen::copybook

#endif
