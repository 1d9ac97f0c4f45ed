/*
 * Turns arbitrary bytes into text for a single line or for a JSON string. Each function scans for
 * bytes that need an escape, copies the stretches between them unchanged and appends to a string
 * that the caller passes or receives. The overload with a code set walks character by character
 * instead, so that malformed bytes become visible.
 */
#include "platform/shown_text.h"

#include "platform/code_set_text.h"

namespace travolen::platform {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

void append_hex(std::string &out, const char *escape, unsigned char byte) {
    out += escape;
    // The high digit comes first: 0x1B after "\x" gives \x1B.
    out += hex_digits[byte >> 4];
    out += hex_digits[byte & 0x0F];
}

}  // namespace

void append_byte_escape(std::string &out, unsigned char byte) { append_hex(out, "\\x", byte); }

void append_one_line(std::string &out, unsigned char byte) {
    if (byte == '\n') {
        out += "\\n";
    } else if (byte == '\r') {
        out += "\\r";
    } else if (byte == '\t') {
        out += "\\t";
    } else if (is_control_character(static_cast<char>(byte))) {
        append_byte_escape(out, byte);
    } else {
        out += static_cast<char>(byte);
    }
}

namespace {

// Most bytes of a message are shown as they are, and are appended in runs;
// the rest take their escape.
void append_all_one_line(std::string &out, std::string_view text) {
    // The first byte not yet copied; everything before it is already in out.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!is_control_character(text[i])) continue;
        out.append(text, start, i - start);
        append_one_line(out, byte);
        start = i + 1;
    }
    // The tail after the last escape, or the whole text when nothing needed one.
    out.append(text, start, text.size() - start);
}

}  // namespace

std::string one_line(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    append_all_one_line(shown, text);
    return shown;
}

std::string quoted_one_line(std::string_view text) {
    std::string shown;
    shown.reserve(text.size() + 2);
    shown += '"';
    append_all_one_line(shown, text);
    shown += '"';
    return shown;
}

std::string quoted_one_line(std::string_view text, std::uint8_t code_set) {
    std::string shown;
    shown.reserve(text.size() + 2);
    shown += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes below 0x80 skip the code set's check, so control characters reach append_one_line
        // whatever the code set.
        const std::size_t bytes = byte < 0x80 ? 1 : valid_character_bytes(text, i, code_set);
        if (bytes == 0) {
            append_byte_escape(shown, byte);
            // Only the bad byte is consumed, and the next one is judged afresh: 81 20 in Shift_JIS
            // shows as \x81 and a space.
            ++i;
        } else if (bytes == 1) {
            append_one_line(shown, byte);
            ++i;
        } else {
            // A valid multibyte character is copied whole, since its bytes mean nothing
            // separately.
            shown.append(text, i, bytes);
            i += bytes;
        }
    }
    shown += '"';
    return shown;
}

void append_json_string(std::string &out, std::string_view text) {
    // The bytes that need no escape are copied in runs.
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && c != '\\' && !is_control_character(c)) continue;
        out.append(text, run, i - run);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            append_hex(out, "\\u00", static_cast<unsigned char>(c));
        }
        run = i + 1;
    }
    out.append(text, run, text.size() - run);
    out += '"';
}

std::string json_string(std::string_view text) {
    std::string out;
    // Room for the two quotes; escapes may make the string grow further.
    out.reserve(text.size() + 2);
    append_json_string(out, text);
    return out;
}

}  // namespace travolen::platform
