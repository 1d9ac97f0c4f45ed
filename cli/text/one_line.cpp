#include "text/one_line.h"

#include "platform/command_platform.h"

namespace travolen::cli {

namespace {

void escape_byte(std::string &shown, unsigned char byte) {
    static constexpr char hex[] = "0123456789ABCDEF";
    shown += "\\x";
    shown += hex[byte >> 4];
    shown += hex[byte & 0x0F];
}

}  // namespace

bool holds_control_character(std::string_view text) {
    for (char c : text)
        if (is_control_character(c)) return true;
    return false;
}

std::string one_line(std::string_view text, Escape escape) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && escape == Escape::invalid_bytes) {
            // A character of the encoding messages are shown in stays whole;
            // a byte that begins none is escaped.
            const std::size_t bytes = shown_character_bytes(text, i);
            if (bytes == 0) {
                escape_byte(shown, byte);
                ++i;
            } else {
                shown.append(text.substr(i, bytes));
                i += bytes;
            }
            continue;
        }
        ++i;
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (is_control_character(c)) {
            escape_byte(shown, byte);
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace travolen::cli
