/*
 * Steps through text by the character lengths of its code set, judging each length from the
 * character's first byte.
 */
#include "copybook/written_text.h"

#include "platform/code_set_text.h"

namespace travolen::copybook {

std::size_t character_bytes(std::string_view text, std::size_t at, std::uint8_t code_set) {
    auto bytes = static_cast<std::size_t>(platform::character_bytes(static_cast<unsigned char>(text[at]), code_set));
    std::size_t left = text.size() - at;
    // Capped at the bytes left: a two-byte character cut off after its first byte gives 1, so a
    // walk ends exactly at text.size().
    return bytes < left ? bytes : left;
}

std::size_t character_count(std::string_view text, std::uint8_t code_set) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += character_bytes(text, at, code_set)) ++count;
    return count;
}

}  // namespace travolen::copybook
