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
// code set. (Eight bytes at a time: every data-name is asked.)
inline bool is_ascii(std::string_view text) {
    std::uint64_t high = 0;
    std::size_t at = 0;
    for (; text.size() - at >= 8; at += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, text.data() + at, 8);
        high |= eight;
    }
    for (; at < text.size(); ++at) high |= static_cast<unsigned char>(text[at]);
    return (high & 0x8080808080808080u) == 0;
}

}  // namespace travolen::copybook

#endif
