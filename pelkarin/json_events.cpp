/*
 * Turns a stopped JSON reading into a byte offset and a message for the person who wrote the text.
 * describe_stop is the way in: it words the stops that have a kind of their own and hands the rest
 * to syntax_fault, which combines the parser's error code with the byte at the stop and the filler
 * before it. The json_detail functions work earlier, while the outcome is still being made: the
 * reader in the header uses them to find bad UTF-8 and unpaired escapes and to move the offset to
 * an earlier fault. All offsets count from the start of the whole text, a byte order mark
 * included, so the same text must be passed at every step.
 */
#include "json_events.h"

#include <algorithm>

namespace pelkarin {

namespace {

constexpr std::size_t none = std::string_view::npos;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// '_' and '$' count as letters so that an unquoted key such as $id or _name is described as a key
// without quotes.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// What lies between the last token read and the place the reading stopped:
// spaces, commas, colons, brackets and comments. The last mark that is not a
// space or a comment, and a comment that is never closed.
struct filler {
    std::size_t last_mark = none;
    std::size_t open_comment = none;
};

filler scan_filler(std::string_view text, std::size_t from, std::size_t to) {
    filler found;
    std::size_t at = from;
    while (at < to && at < text.size()) {
        if (text.compare(at, 2, "//") == 0) {
            // Stops on the line feed itself, which the next round passes as a space. A line
            // comment without one runs to the end of the text, so nothing is left to scan.
            at = text.find('\n', at);
            if (at == none) break;
            continue;
        }
        if (text.compare(at, 2, "/*") == 0) {
            std::size_t close = text.find("*/", at + 2);
            if (close == none) {
                found.open_comment = at;
                break;
            }
            at = close + 2;
            continue;
        }
        if (!is_space(text[at])) found.last_mark = at;
        ++at;
    }
    return found;
}

// A character of the text as a message shows it.
std::string shown(char c) {
    // The cast keeps bytes from 0x80 up positive where char is signed; otherwise the shift below
    // could give a negative index into hex. A space is written as byte 0x20, since it would hardly
    // be seen between quotes.
    auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    static constexpr char hex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 0x0F];
}

// What stands where a value, a key or a separator was expected, when it is
// one of the usual slips.
const char *usual_slip(char c) {
    if (c == '\'') return "a single quote: JSON strings and keys are written in double quotes (\"...\")";
    return nullptr;
}

// Offsets in the result are not always the parser's: where the cause lies earlier, as with a
// trailing comma or an open string, the fault is moved back to it. Within a case the order of the
// tests matters, because the last line is a fallback that takes whatever the tests above it let
// through.
json_fault syntax_fault(std::string_view text, const json_outcome &o) {
    namespace rj = rapidjson;
    const std::size_t at = o.offset;
    const bool at_end = at >= text.size();
    const char c = at_end ? '\0' : text[at];
    const bool nul = !at_end && c == '\0';
    const filler before = scan_filler(text, o.last_token, at);
    const bool after_comma = before.last_mark != none && text[before.last_mark] == ',';
    auto fault = [&](std::size_t where, std::string what) { return json_fault{where, "invalid JSON: " + what}; };

    switch (o.code) {
    case rj::kParseErrorDocumentEmpty:
        return fault(at, "the file holds no JSON value");
    case rj::kParseErrorDocumentRootNotSingular:
        return fault(at, "text after the end of the form's value: a file holds one JSON value");
    case rj::kParseErrorValueInvalid:
        // The parser stops at the bracket, but the comma before it is what has to go, so the fault
        // is placed there. Without a comma, as in {"a": }, the later tests word the fault at the
        // bracket.
        if ((c == ']' || c == '}') && after_comma) {
            return fault(before.last_mark, std::string("a trailing comma: no value follows this ',' before ") +
                                               shown(c));
        }
        if (const char *slip = usual_slip(c)) return fault(at, slip);
        if (at_end) return fault(at, "the text ends where a value was expected");
        if (nul) return fault(at, "a NUL byte where a value was expected");
        if (is_letter(c)) {
            // The parser stops inside a word that begins like true, false or null.
            std::size_t word = at;
            while (word > 0 && is_letter(text[word - 1])) --word;
            return fault(word, "a word without quotes: text is written in double quotes, and true, false and "
                             "null in lower case");
        }
        if (c == '+' || c == '.') return fault(at, "a number begins with a digit or '-'");
        return fault(at, shown(c) + " where a value was expected");
    case rj::kParseErrorObjectMissName:
        if (c == '}' && after_comma) {
            return fault(before.last_mark, "a trailing comma: no key follows this ',' before '}'");
        }
        if (const char *slip = usual_slip(c)) return fault(at, slip);
        if (at_end) return fault(at, "the text ends inside an object: a '}' is missing");
        if (is_letter(c)) return fault(at, "a key without quotes: a key is written in double quotes (\"...\")");
        if (nul) return fault(at, "a NUL byte where a key was expected");
        return fault(at, shown(c) + " where a key in double quotes was expected");
    case rj::kParseErrorObjectMissColon:
        if (at_end) return fault(at, "the text ends after a key: a ':' and its value are missing");
        return fault(at, "a ':' is missing between the key and its value");
    case rj::kParseErrorObjectMissCommaOrCurlyBracket:
        if (at_end) return fault(at, "the text ends inside an object: a '}' is missing");
        // A quote here is taken for the start of the next key, as in {"a":1 "b":2}.
        if (c == '"') return fault(at, "a missing comma: a ',' must come between two members of an object");
        if (is_letter(c)) return fault(at, "a missing comma, or a key without quotes");
        if (c == ']') return fault(at, "']' where an object ('{') is open: a '}' is missing");
        if (nul) return fault(at, "a NUL byte inside an object");
        return fault(at, "a ',' or '}' is missing before " + shown(c));
    case rj::kParseErrorArrayMissCommaOrSquareBracket:
        if (at_end) return fault(at, "the text ends inside an array: a ']' is missing");
        // These are the characters that can begin a JSON value, so a second value follows the
        // first directly, as in [1 2].
        if (c == '{' || c == '[' || c == '"' || c == '-' || (c >= '0' && c <= '9') || c == 't' || c == 'f' ||
            c == 'n') {
            return fault(at, "a missing comma: a ',' must come between two values of an array");
        }
        if (c == '}') return fault(at, "'}' where an array ('[') is open: a ']' is missing");
        if (nul) return fault(at, "a NUL byte inside an array");
        return fault(at, "a ',' or ']' is missing before " + shown(c));
    case rj::kParseErrorStringMissQuotationMark:
        if (nul) return fault(at, "a NUL byte inside a string");
        // The open string holds no unescaped quote after its own, so the nearest one before the
        // end is where it begins. In {"a": "bc the text ends at 9 and the fault is shown at 6.
        return fault(json_detail::opening_quote(text, at), "a string that is not closed: its '\"' is missing");
    case rj::kParseErrorStringEscapeInvalid:
        // One code covers both a bad escape and a raw control character; the byte at the offset
        // tells them apart.
        if (c == '\\') {
            return fault(at, "an escape that JSON does not know: a backslash is written \\\\, and the escapes are "
                             "\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX");
        }
        if (c == '\n' || c == '\r') {
            return fault(at, "a line break inside a string: a string ends on its line with '\"' (a line break in "
                             "the text is written \\n)");
        }
        return fault(at, "a control character inside a string: write it as an escape (\\t, \\u0001)");
    case rj::kParseErrorStringUnicodeEscapeInvalidHex:
        return fault(at, "\\u takes four hexadecimal digits");
    case rj::kParseErrorStringUnicodeSurrogateInvalid:
        return fault(at, "an escape \\uD800 to \\uDBFF is the first half of a character: its second half "
                         "(\\uDC00 to \\uDFFF) must follow");
    case rj::kParseErrorStringInvalidEncoding:
        return fault(at, "bytes that are not UTF-8: a form file is saved in UTF-8");
    case rj::kParseErrorNumberTooBig:
        return fault(at, "a number too large for any value");
    case rj::kParseErrorNumberMissFraction:
        return fault(at, "a number without digits after its '.'");
    case rj::kParseErrorNumberMissExponent:
        return fault(at, "a number without digits in its exponent");
    case rj::kParseErrorUnspecificSyntaxError:
        // Only a comment stops the parser with this: one never closed, or a
        // '/' that begins none.
        if (before.open_comment != none) {
            return fault(before.open_comment, "a comment that is not closed: its '*/' is missing");
        }
        // The parser has already taken the '/' when it finds no comment after it, so the slash
        // stands one byte back.
        return fault(at > 0 ? at - 1 : at, "a '/' that begins no comment: a comment is // to the end of the line, "
                                           "or /* ... */");
    default:
        return fault(at, "the text cannot be read as JSON");
    }
}

}  // namespace

namespace json_detail {

std::size_t invalid_utf8_at(std::string_view text) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence, and the range of its second byte.
        std::size_t length = 0;
        // Only the second byte has a range that depends on the first; later ones are tested for
        // the plain 80 to BF.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // overlong below
            if (c == 0xED) high = 0x9F;  // surrogates above
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;   // overlong below
            if (c == 0xF4) high = 0x8F;  // past U+10FFFF above
        } else {
            // A continuation byte with no lead, C0 and C1 (which could only begin overlong forms),
            // and F5 and up.
            return i;
        }
        // The length is tested first, so bytes[i + 1] is read only inside the text. The offset
        // returned is that of the lead byte, also for a character cut short: in 61 C3 28 it is 1,
        // not 2.
        if (i + length > size || bytes[i + 1] < low || bytes[i + 1] > high) return i;
        for (std::size_t k = 2; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

void prefer_earlier_encoding_fault(std::string_view text, json_outcome &outcome) {
    namespace rj = rapidjson;
    // Only these codes arise inside a string; for any other the search for an opening quote would
    // find some unrelated string, so the outcome is left as it is.
    switch (outcome.code) {
    case rj::kParseErrorStringMissQuotationMark:
    case rj::kParseErrorStringEscapeInvalid:
    case rj::kParseErrorStringUnicodeEscapeInvalidHex:
    case rj::kParseErrorStringUnicodeSurrogateInvalid:
        break;
    default:
        return;
    }
    std::size_t end = std::min(outcome.offset, text.size());
    std::size_t opening = opening_quote(text, end);
    // Only the bytes between the opening quote and the stop are checked. If the quote is at 1, an
    // FF byte at 3 and a bad escape at 4, the two bytes from 2 are checked, bad is 1 and the
    // offset becomes 1 + 1 + 1 = 3.
    std::size_t bad = invalid_utf8_at(text.substr(opening + 1, end - opening - 1));
    if (bad == std::string_view::npos) return;
    outcome.code = rj::kParseErrorStringInvalidEncoding;
    outcome.offset = opening + 1 + bad;
}

std::size_t lone_surrogate_escape(std::string_view text, std::size_t opening, std::size_t closing) {
    // The digits are checked before strtol, which by itself would also accept leading spaces, a
    // sign or fewer digits. -1 lies outside both surrogate ranges, so the caller needs no test for
    // it.
    auto hex4 = [&](std::size_t at) -> long {
        if (at + 4 > closing) return -1;
        for (std::size_t i = at; i < at + 4; ++i) {
            if (!is_hex(text[i])) return -1;
        }
        return std::strtol(std::string(text.substr(at, 4)).c_str(), nullptr, 16);
    };
    for (std::size_t at = opening + 1; at < closing; ++at) {
        if (text[at] != '\\') continue;
        if (text[at + 1] != 'u') {
            ++at;  // an escape of one character
            continue;
        }
        long unit = hex4(at + 2);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return at;
        at += 5;
        if (unit >= 0xD800 && unit <= 0xDBFF) at += 6;  // its second half, which the parser checked
    }
    return opening;
}

}  // namespace json_detail

// max_depth must be the limit the reading was given, since it is only repeated in the message.
json_fault describe_stop(std::string_view text, const json_outcome &outcome, int max_depth) {
    switch (outcome.stop) {
    case json_stop::too_deep:
        return {outcome.offset, "arrays and objects nested more than " + std::to_string(max_depth) +
                                    " deep: a form is an object, its \"items\" an array of item objects, and "
                                    "an item's values are neither arrays nor objects"};
    case json_stop::too_long:
        return {outcome.offset, "a string of more than " + std::to_string(max_string_length) +
                                    " bytes: no key or value of a form is that long"};
    case json_stop::lone_surrogate:
        return {outcome.offset, "invalid JSON: an escape \\uDC00 to \\uDFFF is the second half of a character: "
                                "its first half (\\uD800 to \\uDBFF) is missing"};
    case json_stop::after_value:
        // The offset is inside the text here: the reader sets this stop only when it ended before
        // text.size().
        return {outcome.offset, "invalid JSON: " + shown(text[outcome.offset]) +
                                    " after the end of the form's value: a file holds one JSON value"};
    case json_stop::syntax:
    case json_stop::none:
        break;
    }
    return syntax_fault(text, outcome);
}

}  // namespace pelkarin
