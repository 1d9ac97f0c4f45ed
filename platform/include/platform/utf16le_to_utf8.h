// UTF-16LE to UTF-8 of the whole characters that fit, inline: the national
// names of a record are a few characters each, and a call would cost as much
// as their conversion.
#ifndef TRAVOLEN_PLATFORM_UTF16LE_TO_UTF8_H
#define TRAVOLEN_PLATFORM_UTF16LE_TO_UTF8_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace travolen::platform {

namespace detail {

// utf16le_to_utf8_whole from unit `from` on, a surrogate, with `written`
// bytes written before it: out of line, for the rare characters past U+FFFF
// and lone surrogates.
int utf16le_to_utf8_rest(const char *bytes, int count, int from, char *out, int written, int room);

// The unit whose two bytes, low byte first, are at p.
inline char32_t unit_at(const char *p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t u;
        std::memcpy(&u, p, 2);
        return u;
    } else {
        return static_cast<char32_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
    }
}

// The three bytes of a character from U+0800 to U+FFFF.
inline void put_three(char32_t c, char *out) {
    out[0] = static_cast<char>(0xE0 | c >> 12);
    out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
}

// Sees no unit.
struct ignore_units {
    void operator()(char32_t) const {}
};

// utf16le_to_utf8_whole; with checked false the caller has made sure that
// every character fits, so no character weighs the room left. see is called
// once with every one of the count units, also those past the room.
template <bool checked, typename See = ignore_units>
inline int utf16le_to_utf8_run(const char *bytes, int count, char *out, int room, See see = {}) {
    char *at = out;
    char *const end = out + room;
    const char *p = bytes;
    const char *const stop = bytes + 2 * static_cast<std::ptrdiff_t>(count);
    auto fits = [&](std::ptrdiff_t n) { return !checked || end - at >= n; };
    for (; p != stop; p += 2) {
        const char32_t c = unit_at(p);
        // see is called in each branch, where the range of c is known and
        // tests of see that cannot hold there fall away.
        // Most characters of a national name (kana, ideographs) take three
        // bytes and lie below the surrogates: they are tested first.
        if (c - 0x800 < 0xD800 - 0x800) {
            see(c);
            if (!fits(3)) break;
            put_three(c, at);
            at += 3;
        } else if (c < 0x80) {
            see(c);
            if (!fits(1)) break;
            at[0] = static_cast<char>(c);
            at += 1;
        } else if (c < 0x800) {
            see(c);
            if (!fits(2)) break;
            at[0] = static_cast<char>(0xC0 | c >> 6);
            at[1] = static_cast<char>(0x80 | (c & 0x3F));
            at += 2;
        } else if (c >= 0xE000) {
            see(c);
            if (!fits(3)) break;
            put_three(c, at);
            at += 3;
        } else {
            see(c);
            for (const char *q = p + 2; q != stop; q += 2) see(unit_at(q));
            return utf16le_to_utf8_rest(bytes, count, static_cast<int>((p - bytes) / 2), out,
                                        static_cast<int>(at - out), room);
        }
    }
    // The units that did not fit.
    if constexpr (checked) {
        if (p != stop)
            for (p += 2; p != stop; p += 2) see(unit_at(p));
    }
    return static_cast<int>(at - out);
}

}  // namespace detail

// UTF-16 little-endian as count pairs of bytes (low byte first), to UTF-8
// in one pass: the whole characters that fit in room bytes are written and
// the rest is left out. Surrogate pairs become four-byte characters and a
// lone surrogate U+FFFD. Returns the bytes written; it never fails.
// see, when given, is called once with every unit, converted or not.
template <typename See = detail::ignore_units>
[[gnu::always_inline]] inline int utf16le_to_utf8_whole(const char *bytes, int count, char *out, int room, See see = {}) {
    if (count <= 0) return 0;
    // A unit gives at most three bytes (a surrogate pair four for two):
    // with three bytes of room a unit every character fits.
    if (count <= room / 3) return detail::utf16le_to_utf8_run<false>(bytes, count, out, room, see);
    return detail::utf16le_to_utf8_run<true>(bytes, count, out, room, see);
}

}  // namespace travolen::platform

#endif
