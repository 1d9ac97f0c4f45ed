// JSON text read by a plain loop, for the text that almost every form file
// is: objects, arrays, whole numbers, true, false, null and strings without
// escapes, with spaces and comments between them. It gives the receiver the
// events read_json would give, with the same offsets, in a fraction of the
// instructions: the parser's generic reading costs more per token than the
// form does with it.
//
// Whatever else it meets (an escape, a number with a fraction or an exponent
// or of more than 18 digits, a string longer than max_string_length or not
// UTF-8, nesting deeper than max_depth, and every fault of the text) it
// leaves to read_json: it stops, and the caller reads the text again with
// read_json and a new receiver. Every message about the text is read_json's.
#ifndef PELKARIN_PLAIN_JSON_H
#define PELKARIN_PLAIN_JSON_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "json_events.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelkarin {

namespace plain_detail {

template <typename Receiver>
class plain_reader {
public:
    // text.data()[text.size()] is a NUL, as for read_json.
    plain_reader(std::string_view text, Receiver &receiver, int max_depth)
        : begin_(text.data()), end_(text.data() + text.size()), receiver_(receiver), max_depth_(max_depth) {}

    bool read() {
        at_ = begin_;
        if (end_ - begin_ >= 3 && std::memcmp(begin_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
        if (!skip() || at_ == end_ || !value(0) || !skip()) return false;
        return at_ == end_;  // else a NUL or a second value follows
    }

private:
    std::size_t offset(const char *at) const { return static_cast<std::size_t>(at - begin_); }

    // Passes spaces and comments; false at a comment that is not closed or
    // a '/' that begins none. A NUL inside the text ends it for the parser
    // (it then finds a fault or bytes after the value), so it stops here too.
    // Most tokens of a form follow the one before directly or after one
    // space: those are passed inline.
    bool skip() {
        if (*at_ == ' ') ++at_;
        if (static_cast<unsigned char>(*at_) > ' ' && *at_ != '/') return true;
        return skip_more();
    }
    [[gnu::noinline]] bool skip_more() {
        for (;;) {
            while (json_detail::is_json_space(*at_)) ++at_;
            if (*at_ != '/') return true;
            if (at_[1] == '*') {
                at_ += 2;
                while (!(at_[0] == '*' && at_[1] == '/')) {
                    if (*at_ == '\0') return false;
                    ++at_;
                }
                at_ += 2;
            } else if (at_[1] == '/') {
                at_ += 2;
                while (*at_ != '\n' && *at_ != '\0') ++at_;
                if (*at_ == '\0') return at_ == end_;
                ++at_;
            } else {
                return false;
            }
        }
    }

    // Inline in the loops of objects and arrays, but for the containers
    // within, which are read by a call each.
    [[gnu::always_inline]] bool value(int depth) {
        if (*at_ == '{') return object(depth + 1);
        if (*at_ == '[') return array(depth + 1);
        return scalar();
    }

    [[gnu::always_inline]] bool scalar() {
        json_value v;
        v.offset = offset(at_);
        switch (*at_) {
        case '"':
            if (!string(v.text)) return false;
            v.kind = json_kind::string;
            v.text_lasts = true;  // a view into the text
            break;
        case 't':
            if (!word("true")) return false;
            v.kind = json_kind::boolean;
            v.boolean = true;
            break;
        case 'f':
            if (!word("false")) return false;
            v.kind = json_kind::boolean;
            break;
        case 'n':
            if (!word("null")) return false;
            break;
        default:
            if (!whole_number(v.integer)) return false;
            v.kind = json_kind::integer;
            break;
        }
        receiver_.value(v);
        return true;
    }

    // Compared a byte at a time: the NUL that ends the text stops it.
    bool word(std::string_view w) {
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (at_[i] != w[i]) return false;
        }
        at_ += w.size();
        return true;
    }

    // -?(0|[1-9][0-9]*) of at most 18 digits, which any 64-bit number holds,
    // and no fraction or exponent after it (the parser's real number).
    bool whole_number(std::int64_t &number) {
        const char *at = at_;
        const bool minus = *at == '-';
        if (minus) ++at;
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (!digit(*at)) return false;
        const char *digits = at;
        std::uint64_t n = 0;
        if (*at == '0') {
            ++at;
        } else {
            for (; digit(*at); ++at) {
                if (at - digits == 18) return false;
                n = n * 10 + static_cast<unsigned>(*at - '0');
            }
        }
        if (digit(*at) || *at == '.' || *at == 'e' || *at == 'E') return false;
        number = minus ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n);
        at_ = at;
        return true;
    }

    // A string from its opening quote here to its closing quote, without
    // escapes or control characters, UTF-8, at most max_string_length
    // bytes. Its bytes are looked at 16 (or 8) at a time where the text
    // holds that many more: most keys and values of a form end within the
    // first 16 bytes.
    bool string(std::string_view &text) {
        const char *from = at_ + 1;
        const char *at = from;
        bool ascii = true;
        for (;;) {
#if defined(__SSE2__)
            if (end_ - at >= 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
                const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
                const auto stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
                    controls)));
                // Bytes up to the first stop, which is ASCII.
                const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes)) & (stops ^ (stops - 1));
                ascii = ascii && high == 0;
                if (stops != 0) {
                    at += std::countr_zero(stops);
                    break;
                }
                at += 16;
                continue;
            }
#endif
            if (end_ - at >= 8) {
                std::uint64_t word;
                std::memcpy(&word, at, sizeof word);
                const std::uint64_t stops = json_detail::plain_run_stops(word);
                // The lowest stop is exact; the bits up to it cover the
                // string's bytes and the stop's own, which is ASCII.
                ascii = ascii && (word & (stops ^ (stops - 1)) & 0x8080808080808080u) == 0;
                if (stops != 0) {
                    at += std::countr_zero(stops) / 8;
                    break;
                }
                at += 8;
                continue;
            }
            // The NUL at the end stops this as a control character.
            while (*at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20) {
                ascii = ascii && static_cast<unsigned char>(*at) < 0x80;
                ++at;
            }
            break;
        }
        if (*at != '"') return false;
        text = std::string_view(from, static_cast<std::size_t>(at - from));
        if (text.size() > max_string_length) return false;
        if (!ascii && json_detail::invalid_utf8_at(text) != std::string_view::npos) return false;
        at_ = at + 1;
        return true;
    }

    bool open(int depth) {
        if (depth > max_depth_) return false;
        json_value v;
        v.offset = offset(at_);
        v.kind = *at_ == '{' ? json_kind::object : json_kind::array;
        receiver_.value(v);
        ++at_;
        return skip();
    }

    // Passes spaces and comments up to the mark expected here, when it does
    // not follow at once: most marks of a form do.
    bool skip_to(char mark) { return *at_ == mark || skip(); }

    [[gnu::noinline]] bool object(int depth) {
        if (!open(depth)) return false;
        if (*at_ != '}') {
            for (;;) {
                if (*at_ != '"') return false;
                const std::size_t key_at = offset(at_);
                std::string_view key;
                if (!string(key)) return false;
                receiver_.key(key, key_at);
                if (!skip_to(':') || *at_ != ':') return false;
                ++at_;
                if (!skip() || !value(depth) || !skip_to(',')) return false;
                if (*at_ != ',') break;
                ++at_;
                if (!skip()) return false;
            }
            if (*at_ != '}') return false;
        }
        ++at_;
        receiver_.close();
        return true;
    }

    [[gnu::noinline]] bool array(int depth) {
        if (!open(depth)) return false;
        if (*at_ != ']') {
            for (;;) {
                if (!value(depth) || !skip_to(',')) return false;
                if (*at_ != ',') break;
                ++at_;
                if (!skip()) return false;
            }
            if (*at_ != ']') return false;
        }
        ++at_;
        receiver_.close();
        return true;
    }

    const char *begin_;
    const char *end_;  // where the NUL stands
    const char *at_ = nullptr;
    Receiver &receiver_;
    int max_depth_;
};

}  // namespace plain_detail

// Reads text (followed by a NUL) as read_json does, when it is plain JSON as
// above, and returns true; else returns false at the first thing it leaves
// to read_json, the receiver given the events before it only: the caller
// then reads the whole text again with read_json and a new receiver.
template <typename Receiver>
bool read_plain_json(std::string_view text, Receiver &receiver, int max_depth) {
    return plain_detail::plain_reader<Receiver>(text, receiver, max_depth).read();
}

}  // namespace pelkarin

#endif
