// Numbers packed in as few bytes as they take: seven bits a byte, low bits
// first, the high bit set on every byte but the last; a signed number with
// small magnitudes small (0, -1, 1, -2 ... as 0, 1, 2, 3 ...). Places are
// kept so for every item of a form, by the services until the form is
// closed and by the command for its check: most are a small difference
// from the place before them, one byte instead of four.
#ifndef TRAVOLEN_PLATFORM_PACKED_NUMBERS_H
#define TRAVOLEN_PLATFORM_PACKED_NUMBERS_H

#include <bit>
#include <cstddef>
#include <cstdint>

namespace travolen::platform {

// The most bytes one number takes.
constexpr std::size_t packed_number_room = 10;

// Writes v at out; returns the bytes it took.
inline std::size_t put_packed(std::uint64_t v, std::uint8_t *out) {
    std::size_t n = 0;
    for (; v >= 0x80; v >>= 7) out[n++] = static_cast<std::uint8_t>(v | 0x80);
    out[n++] = static_cast<std::uint8_t>(v);
    return n;
}

inline std::size_t put_packed_signed(std::int64_t v, std::uint8_t *out) {
    return put_packed((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63), out);
}

// Reads the number at in and moves in past it.
inline std::uint64_t take_packed(const std::uint8_t *&in) {
    std::uint64_t v = *in++;
    if (v < 0x80) return v;  // most numbers kept take one byte
    v &= 0x7F;
    for (unsigned shift = 7;; shift += 7) {
        const std::uint8_t byte = *in++;
        v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return v;
    }
}

inline std::int64_t take_packed_signed(const std::uint8_t *&in) {
    const std::uint64_t v = take_packed(in);
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// The places (each a line and a column) that `given` names, bit k for the
// place place_at(k), in that order: each as its difference from the one
// before it (the first from 0 0). Returns the bytes written at out.
template <typename PlaceAt>
std::size_t put_packed_places(unsigned given, PlaceAt &&place_at, std::uint8_t *out) {
    std::size_t n = 0;
    std::int64_t line = 0, column = 0;
    for (unsigned left = given; left != 0; left &= left - 1) {
        const auto p = place_at(static_cast<std::size_t>(std::countr_zero(left)));
        n += put_packed_signed(std::int64_t{p.line} - line, out + n);
        n += put_packed_signed(std::int64_t{p.column} - column, out + n);
        line = p.line;
        column = p.column;
    }
    return n;
}

// Reads back the places put_packed_places wrote for `given` and hands each
// to set(k, line, column); moves in past them.
template <typename SetPlace>
void take_packed_places(const std::uint8_t *&in, unsigned given, SetPlace &&set) {
    std::int64_t line = 0, column = 0;
    for (unsigned left = given; left != 0; left &= left - 1) {
        line += take_packed_signed(in);
        column += take_packed_signed(in);
        set(static_cast<std::size_t>(std::countr_zero(left)), line, column);
    }
}

}  // namespace travolen::platform

#endif
