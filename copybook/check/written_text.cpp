#include "copybook/written_text.h"

#include "travolen.h"

namespace travolen::copybook {

namespace {

std::size_t utf8_bytes(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

// Shift_JIS: one byte for ASCII and half-width katakana (0xA1-0xDF), two
// for every other lead byte.
std::size_t shift_jis_bytes(unsigned char lead) {
    if (lead < 0x81 || (lead >= 0xA1 && lead <= 0xDF)) return 1;
    return 2;
}

// EUC-JP: 0x8F starts a three-byte character, every other byte from 0x80 a
// two-byte one.
std::size_t euc_jp_bytes(unsigned char lead) {
    if (lead < 0x80) return 1;
    return lead == 0x8F ? 3 : 2;
}

}  // namespace

std::size_t character_bytes(std::string_view text, std::size_t at, std::uint8_t code_set) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t bytes = code_set == RECCR_SHIFT_JIS ? shift_jis_bytes(lead)
                        : code_set == RECCR_EUC_JP  ? euc_jp_bytes(lead)
                                                    : utf8_bytes(lead);
    std::size_t left = text.size() - at;
    return bytes < left ? bytes : left;
}

std::size_t character_count(std::string_view text, std::uint8_t code_set) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += character_bytes(text, at, code_set)) ++count;
    return count;
}

// Appended, not "\"" + std::string(text): GCC 12 takes that for an
// overlapping copy (a false -Wrestrict).
std::string quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

}  // namespace travolen::copybook
