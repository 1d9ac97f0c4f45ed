// JSON text read as a stream of events, each with the byte offset where its
// token starts, so that a fault in a form file can be shown at its line and
// column. The parser is RapidJSON's SAX reader (comments allowed, every
// string checked to be UTF-8); nothing of the text is kept but what the receiver keeps, and a
// string's text lives only while its event lasts.
#ifndef PELKARIN_JSON_EVENTS_H
#define PELKARIN_JSON_EVENTS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>

#include "platform/blanks.h"

namespace pelkarin {

enum class json_kind : unsigned char { null, boolean, integer, real, string, object, array };

// One value as its event gives it: for an object or an array, its start.
struct json_value {
    json_kind kind = json_kind::null;
    std::size_t offset = 0;          // byte offset of the value's first character
    bool boolean = false;
    bool integer_too_large = false;  // a whole number beyond 64 bits signed; integer is clamped
    std::int64_t integer = 0;
    std::string_view text;           // a string's text (UTF-8), valid during the event only,
    bool text_lasts = false;         // or while the text read is, when this is set
};

// Why the text was not read to its end as one value.
enum class json_stop : unsigned char {
    none,            // it was
    syntax,          // the parser's code says what it met
    too_deep,        // arrays and objects nested deeper than the reader takes
    too_long,        // a string longer than max_string_length
    lone_surrogate,  // a \uDC00 to \uDFFF escape without the first half of its pair
    after_value,     // bytes after the value (a NUL, which the parser takes for the end)
};

struct json_outcome {
    json_stop stop = json_stop::none;
    rapidjson::ParseErrorCode code = rapidjson::kParseErrorNone;
    std::size_t offset = 0;      // where it stopped
    std::size_t last_token = 0;  // the end of the last token read: only spaces, commas, colons and comments follow
};

// The longest string, key or value, that is read: no key or value of a
// form comes near it, and a longer one is refused where it begins.
constexpr std::size_t max_string_length = 65536;

namespace json_detail {

// A space between JSON tokens: space, tab, line feed, carriage return.
constexpr bool is_json_space(char c) {
    constexpr std::uint64_t spaces = 1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\r';
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && (spaces >> byte & 1) != 0;
}

// The bytes of eight of a string that end its plain run: its closing quote,
// an escape's backslash, a control character; each as its top bit, the
// lowest exact (travolen::platform::zero_bytes).
constexpr std::uint64_t plain_run_stops(std::uint64_t word) {
    using travolen::platform::zero_bytes;
    constexpr std::uint64_t ones = 0x0101010101010101u;
    return zero_bytes(word ^ ('"' * ones)) | zero_bytes(word ^ ('\\' * ones)) | zero_bytes(word & (0xE0 * ones));
}

// Thrown when a string being read grows past max_string_length.
struct string_too_long {};

// The text as the parser reads it, a byte at a time, up to the NUL that
// follows it. The parser never reads past a NUL, so no byte needs a check of
// where the text ends: a NUL inside the text ends the reading as its end does.
// The parser runs in its in-place mode, which writes each string's decoded
// text through the stream: here into a buffer of the longest string's size
// instead of over the text, which stays as it was for places and messages.
// So the parser keeps nothing of its own, and a string too long for any form
// is refused at the byte that makes it so.
class text_stream {
public:
    typedef char Ch;
    // begin[size] is the NUL that ends the text.
    text_stream(const char *begin, std::size_t size, char *decoded, std::size_t room)
        : begin_(begin), at_(begin), end_(begin + size), decoded_(decoded), decoded_end_(decoded + room) {}

    Ch Peek() const { return *at_; }
    Ch Take() { return *at_++; }
    std::size_t Tell() const { return static_cast<std::size_t>(at_ - begin_); }

    // A string begins: its opening quote has just been read.
    Ch *PutBegin() {
        string_start_ = Tell() - 1;
        put_ = decoded_;
        bytes_ored_ = 0;
        return decoded_;
    }
    void Put(Ch c) {
        if (put_ == decoded_end_) throw string_too_long();
        *put_++ = c;
        bytes_ored_ |= static_cast<unsigned char>(c);
    }
    std::size_t PutEnd(Ch *) { return static_cast<std::size_t>(put_ - decoded_); }
    void Flush() {}

    // Copies the bytes of a string from here that stand for themselves, up
    // to its closing quote, an escape or a control character, eight at a
    // time (most strings of a form end within the first eight). A word is
    // read only where the text holds eight more bytes, and copied only where
    // the buffer has room for eight: the bytes left over go through Take and
    // Put one at a time, so a string too long is refused at the same byte.
    void copy_plain_run() {
        constexpr std::uint64_t high_bits = 0x8080808080808080u;
        const char *at = at_;
        char *put = put_;
        std::uint64_t ored = 0;
        // The bytes that may be taken so: those the text holds and the buffer has room for.
        std::ptrdiff_t left = std::min(end_ - at, decoded_end_ - put);
        for (; left >= 8; left -= 8) {
            std::uint64_t word;
            std::memcpy(&word, at, sizeof word);
            std::memcpy(put, &word, sizeof word);  // bytes past the run are overwritten later or never read
            const std::uint64_t stops = plain_run_stops(word);
            if (stops != 0) {
                // The lowest stop is exact (a borrow only sets bits above a
                // true one). The bits up to it cover the run's bytes and the
                // stop's own, which is ASCII.
                const unsigned run = static_cast<unsigned>(std::countr_zero(stops)) / 8;
                ored |= word & (stops ^ (stops - 1));
                at += run;
                put += run;
                break;
            }
            ored |= word;
            at += 8;
            put += 8;
        }
        at_ = at;
        put_ = put;
        if (ored & high_bits) bytes_ored_ |= 0x80;
    }

    // Passes the spaces, tabs and line breaks from here. The parser does so
    // right before every value (after each comment too), so where this
    // stopped last is where the value read last began.
    void skip_spaces() {
        const char *at = at_;
        while (is_json_space(*at)) ++at;
        at_ = at;
        after_spaces_ = at;
    }
    std::size_t after_spaces() const { return static_cast<std::size_t>(after_spaces_ - begin_); }

    std::size_t string_start() const { return string_start_; }  // of the string read last, from begin
    // Whether the string read last decoded to ASCII bytes only (the NUL the
    // parser puts after it is one of them).
    bool decoded_ascii() const { return bytes_ored_ < 0x80; }

private:
    const char *begin_;
    const char *at_;
    const char *end_;  // where the NUL stands
    const char *after_spaces_ = nullptr;
    char *decoded_;
    char *decoded_end_;
    char *put_ = nullptr;
    unsigned char bytes_ored_ = 0;
    std::size_t string_start_ = 0;
};

// The opening quote of the string whose closing quote stands at `closing`:
// the nearest quote before it that is not escaped, that is, not preceded by
// an odd number of backslashes.
inline std::size_t opening_quote(std::string_view text, std::size_t closing) {
    std::size_t at = closing;
    while (at > 0) {
        --at;
        if (text[at] != '"') continue;
        std::size_t slashes = 0;
        while (at > slashes && text[at - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) return at;
    }
    return at;
}

// The offset of the first byte of text that does not begin a whole UTF-8
// character (none: npos). Overlong forms, surrogates and values past
// U+10FFFF are not UTF-8.
std::size_t invalid_utf8_at(std::string_view text);

// A fault inside a string stops the parser; bytes before it in the same
// string that are not UTF-8 are the earlier fault, and the one reported.
void prefer_earlier_encoding_fault(std::string_view text, json_outcome &outcome);

// The offset of the first \uDC00 to \uDFFF escape in the string's source
// text that does not follow a \uD800 to \uDBFF one.
std::size_t lone_surrogate_escape(std::string_view text, std::size_t opening, std::size_t closing);

// The parser's events turned into the receiver's, each with its offset. The
// parser has just read the token it reports, so its start is found from
// where the stream stands (a number's, where the spaces before it end).
template <typename Receiver>
class adapter {
public:
    adapter(std::string_view text, std::size_t base, const text_stream &stream, Receiver &receiver,
            int max_depth)
        : text_(text), base_(base), stream_(stream), receiver_(receiver), max_depth_(max_depth) {}

    bool Null() { return scalar(json_kind::null, end() - 4); }
    bool Bool(bool value) {
        json_value v = starting(json_kind::boolean, end() - (value ? 4 : 5));
        v.boolean = value;
        return deliver(v);
    }
    bool Int(int value) { return integer(value, false); }
    bool Uint(unsigned value) { return integer(value, false); }
    bool Int64(std::int64_t value) { return integer(value, false); }
    bool Uint64(std::uint64_t value) {
        constexpr auto top = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return integer(static_cast<std::int64_t>(value > top ? top : value), value > top);
    }
    bool Double(double) { return scalar(json_kind::real, number_start()); }
    bool RawNumber(const char *, rapidjson::SizeType, bool) { return false; }  // numbers are never read as text
    bool String(const char *text, rapidjson::SizeType length, bool) {
        std::size_t start = string_start();
        if (!whole_characters(text, length, start)) return false;
        json_value v = starting(json_kind::string, start);
        v.text = std::string_view(text, length);
        return deliver(v);
    }
    bool Key(const char *text, rapidjson::SizeType length, bool) {
        std::size_t start = string_start();
        if (!whole_characters(text, length, start)) return false;
        last_end_ = end();
        receiver_.key(std::string_view(text, length), start);
        return true;
    }
    bool StartObject() { return open(json_kind::object); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(json_kind::array); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    json_stop stop = json_stop::none;
    rapidjson::ParseErrorCode stop_code = rapidjson::kParseErrorNone;
    std::size_t stop_offset = 0;
    std::size_t last_end() const { return last_end_; }

private:
    std::size_t end() const { return base_ + stream_.Tell(); }

    bool deliver(const json_value &v) {
        last_end_ = end();
        receiver_.value(v);
        return true;
    }
    bool scalar(json_kind kind, std::size_t offset) { return deliver(starting(kind, offset)); }
    static json_value starting(json_kind kind, std::size_t offset) {
        json_value v;
        v.kind = kind;
        v.offset = offset;
        return v;
    }
    bool integer(std::int64_t value, bool too_large) {
        json_value v = starting(json_kind::integer, number_start());
        v.integer = value;
        v.integer_too_large = too_large;
        return deliver(v);
    }
    bool open(json_kind kind) {
        std::size_t at = end() - 1;
        if (++depth_ > max_depth_) {
            stop = json_stop::too_deep;
            stop_offset = at;
            return false;
        }
        return deliver(starting(kind, at));
    }
    bool close() {
        --depth_;
        last_end_ = end();
        receiver_.close();
        return true;
    }

    std::size_t number_start() const { return base_ + stream_.after_spaces(); }
    std::size_t string_start() const { return base_ + stream_.string_start(); }

    // Every string is UTF-8: its bytes in the file (checked here, on the
    // decoded text, which is faster than the parser's own check of every
    // byte), and the characters its escapes give: the parser makes a lone
    // second half of a surrogate pair into bytes that are no UTF-8.
    bool whole_characters(const char *text, std::size_t length, std::size_t start) {
        if (stream_.decoded_ascii() || invalid_utf8_at(std::string_view(text, length)) == std::string_view::npos) {
            return true;
        }
        std::size_t closing = end() - 1;
        std::size_t raw = invalid_utf8_at(text_.substr(start + 1, closing - start - 1));
        if (raw != std::string_view::npos) {
            stop = json_stop::syntax;
            stop_code = rapidjson::kParseErrorStringInvalidEncoding;
            stop_offset = start + 1 + raw;
        } else {
            stop = json_stop::lone_surrogate;
            stop_offset = lone_surrogate_escape(text_, start, closing);
        }
        return false;
    }

    std::string_view text_;
    std::size_t base_;
    const text_stream &stream_;
    Receiver &receiver_;
    int max_depth_;
    int depth_ = 0;
    std::size_t last_end_ = 0;
};

}  // namespace json_detail
}  // namespace pelkarin

// The parser's scan for the plain bytes of a string, which it leaves to the
// stream type to provide, made for the stream above: without it every byte
// of every string goes through Peek, Take and Put.
template <>
template <>
inline void rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator>::
    ScanCopyUnescapedString<pelkarin::json_detail::text_stream, pelkarin::json_detail::text_stream>(
        pelkarin::json_detail::text_stream &is, pelkarin::json_detail::text_stream &) {
    is.copy_plain_run();
}

// The parser's skipping of spaces, made for the stream above: the byte
// loop with the place kept in a register, one test a byte.
template <>
inline void rapidjson::SkipWhitespace<pelkarin::json_detail::text_stream>(pelkarin::json_detail::text_stream &is) {
    is.skip_spaces();
}

namespace pelkarin {

// Reads text (UTF-8, a byte order mark skipped, comments allowed, one value)
// and hands each value, key and container end to receiver:
//   receiver.value(const json_value &)    a scalar, or the start of an object or array
//   receiver.key(std::string_view, std::size_t offset)
//   receiver.close()                      the end of the innermost object or array
// A NUL byte must follow the text (text.data()[text.size()] == '\0'): the
// parser reads up to it. Arrays and objects nested more than max_depth deep
// stop the reading at the first too deep, and a string longer than
// max_string_length at its start, before anything is read or kept for them.
template <typename Receiver>
json_outcome read_json(std::string_view text, Receiver &receiver, int max_depth) {
    constexpr unsigned flags = rapidjson::kParseCommentsFlag | rapidjson::kParseInsituFlag;
    const std::size_t base = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    // The decoded string and the NUL the parser puts after it.
    std::unique_ptr<char[]> decoded = std::make_unique_for_overwrite<char[]>(max_string_length + 1);
    json_detail::text_stream stream(text.data() + base, text.size() - base, decoded.get(), max_string_length + 1);
    json_detail::adapter<Receiver> events(text, base, stream, receiver, max_depth);
    rapidjson::Reader reader;
    rapidjson::ParseResult parsed;
    json_outcome outcome;
    try {
        parsed = reader.Parse<flags>(stream, events);
    } catch (const json_detail::string_too_long &) {
        outcome.stop = json_stop::too_long;
        outcome.offset = base + stream.string_start();
        return outcome;
    }
    outcome.last_token = events.last_end();
    if (events.stop != json_stop::none) {
        outcome.stop = events.stop;
        outcome.code = events.stop_code;
        outcome.offset = events.stop_offset;
    } else if (parsed.IsError()) {
        outcome.stop = json_stop::syntax;
        outcome.code = parsed.Code();
        outcome.offset = base + parsed.Offset();
        json_detail::prefer_earlier_encoding_fault(text, outcome);
    } else if (base + stream.Tell() != text.size()) {
        outcome.stop = json_stop::after_value;
        outcome.offset = base + stream.Tell();
    }
    return outcome;
}

// What a person did to make the reading stop, and where: "invalid JSON: a
// trailing comma before ']'" at that comma. Built only once it has stopped.
struct json_fault {
    std::size_t offset = 0;
    std::string what;
};
json_fault describe_stop(std::string_view text, const json_outcome &outcome, int max_depth);

}  // namespace pelkarin

#endif
