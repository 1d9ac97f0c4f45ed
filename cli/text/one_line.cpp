/*
 * Makes text fit for one line of a message by walking it from character to character. ASCII bytes
 * go through the platform's escaping, longer characters are copied whole, and bytes that begin no
 * character are escaped.
 */
#include "text/one_line.h"

#include "platform/command_platform.h"
#include "platform/shown_text.h"

namespace travolen::cli {

bool holds_control_character(std::string_view text) {
    for (char c : text)
        if (is_control_character(c)) return true;
    return false;
}

std::string one_line(std::string_view text, Escape escape) {
    if (escape == Escape::nothing_more) return platform::one_line(text);
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            platform::append_one_line(shown, byte);
            ++i;
            continue;
        }
        // A character of the encoding messages are shown in stays whole; a
        // byte that begins none is escaped.
        const std::size_t bytes = shown_character_bytes(text, i);
        if (bytes == 0) {
            platform::append_byte_escape(shown, byte);
            ++i;
        } else {
            // Copying the whole character keeps a trail byte below 0x80, which some encodings
            // have, from being taken for ASCII.
            shown.append(text.substr(i, bytes));
            i += bytes;
        }
    }
    return shown;
}

}  // namespace travolen::cli
