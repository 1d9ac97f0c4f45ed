// UTF-16 <-> UTF-8, the same on every platform. Surrogate pairs become
// four-byte characters and a lone surrogate becomes U+FFFD, as the Windows
// conversion does; invalid UTF-8 is refused whole.
#include "platform/platform.h"
#include "platform/utf16le_to_utf8.h"

namespace travolen::platform {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_high_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// There is no upper limit here: any value from 0x10000 gives 4, so decode_utf8 tests for 0x10FFFF
// itself.
int utf8_size(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

void put_utf8(char32_t c, char *out) {
    int n = utf8_size(c);
    if (n == 1) {
        out[0] = static_cast<char>(c);
        return;
    }
    // Indexed by the length in bytes; lengths 0 and 1 never reach it.
    static constexpr unsigned char lead_mark[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Filled from the last byte back, six bits at a time, so that what remains of c fits the lead
    // byte: U+3042 gives 82, then 81, then E3.
    for (int i = n - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = static_cast<char>(lead_mark[n] | c);
}

// The code point that begins at unit i of count units, given by unit(k);
// i moves past a surrogate pair's second unit.
template <typename Unit>
char32_t next_code_point(Unit unit, int &i, int count) {
    char32_t c = unit(i);
    // The bound is tested before the next unit is read, so a high surrogate at the end counts as
    // lone.
    if (is_high_surrogate(c) && i + 1 < count && is_low_surrogate(unit(i + 1))) {
        // Ten bits from each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
        // The caller's loop adds the other step.
        ++i;
    } else if (is_high_surrogate(c) || is_low_surrogate(c)) {
        c = replacement;
    }
    return c;
}

}  // namespace

int utf16_to_utf8(const char16_t *units, int count, char *out, int out_size) {
    if (units == nullptr || count <= 0) return 0;
    auto unit = [units](int k) { return static_cast<char32_t>(units[k]); };
    int written = 0;
    for (int i = 0; i < count; ++i) {
        char32_t c = next_code_point(unit, i, count);
        int n = utf8_size(c);
        if (out != nullptr) {
            // The result is 0 even though earlier characters are already in out.
            if (written + n > out_size) return 0;
            put_utf8(c, out + written);
        }
        written += n;
    }
    return written;
}

namespace detail {

// Resumes at unit `from` with `written` bytes already in out. Here count is in units of two bytes,
// and room is measured from the start of out, not from the current position.
int utf16le_to_utf8_rest(const char *bytes, int count, int from, char *out, int written, int room) {
    auto unit = [bytes](int k) {
        // The casts to unsigned char keep a byte from 0x80 up from spreading its sign into the
        // other bits.
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     static_cast<unsigned char>(bytes[2 * k + 1]) << 8);
    };
    for (int i = from; i < count; ++i) {
        const char32_t c = next_code_point(unit, i, count);
        const int n = utf8_size(c);
        // Stops at the first character that does not fit, without trying later shorter ones, so
        // out holds an unbroken run of whole characters.
        if (written + n > room) break;
        put_utf8(c, out + written);
        written += n;
    }
    return written;
}

}  // namespace detail

int decode_utf8(const char *text, std::size_t available, char32_t &character) {
    auto lead = static_cast<unsigned char>(text[0]);
    std::size_t n;
    char32_t c;
    if (lead < 0x80) {
        character = lead;
        // C0 and C1 are left out of the two-byte leads because they could only begin overlong
        // forms of values below 0x80.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the available bytes.
    if (n > available) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        auto trail = static_cast<unsigned char>(text[k]);
        if ((trail & 0xC0) != 0x80) return 0;
        c = (c << 6) | (trail & 0x3F);
    }
    // Overlong forms, encoded surrogates and values past U+10FFFF are invalid.
    if (utf8_size(c) != static_cast<int>(n) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    // Set only on success; after a result of 0 the caller's variable is unchanged.
    character = c;
    return static_cast<int>(n);
}

int utf8_to_utf16(const char *text, int length, char16_t *out, int out_units) {
    if (text == nullptr || length <= 0) return 0;
    int written = 0;
    int i = 0;
    while (i < length) {
        char32_t c;
        const int n = decode_utf8(text + i, static_cast<std::size_t>(length - i), c);
        // One bad sequence refuses the whole text, whatever has been written so far.
        if (n == 0) return 0;
        int units_needed = c >= 0x10000 ? 2 : 1;
        if (out != nullptr) {
            // Both halves of a pair must fit, so a surrogate is never written alone.
            if (written + units_needed > out_units) return 0;
            if (units_needed == 2) {
                // The inverse of next_code_point: 0x1F600 less 0x10000 is 0xF600, whose top bits
                // 0x3D give D83D and low ten bits 0x200 give DE00.
                out[written] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                out[written + 1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                out[written] = static_cast<char16_t>(c);
            }
        }
        // Counted without a buffer too, so a first call with a null out gives the size needed.
        written += units_needed;
        i += n;
    }
    return written;
}

}  // namespace travolen::platform
