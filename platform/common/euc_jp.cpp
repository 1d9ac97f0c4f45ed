// UTF-16 to EUC-JP and back through code page 932: the code page's conversion gives
// Shift_JIS, and the arithmetic mapping of JIS X 0208 turns each double-byte
// character into its EUC-JP pair. This keeps the Microsoft mapping (U+FF0D
// full-width hyphen is 81 7C in Shift_JIS, A1 DD in EUC-JP) on every
// platform.
#include "platform/platform.h"

#include <cstdlib>
#include <vector>

namespace travolen::platform {

namespace {

bool is_sjis_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }
bool is_sjis_trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Shift_JIS to EUC-JP. Rows 1 to 94 of JIS X 0208 (lead bytes 81-9F, E0-EF)
// and half-width katakana have EUC-JP forms; the user-defined and extension
// rows (F0-FC) and stray bytes do not, and give 0.
int sjis_to_eucjp(const char *text, int length, char *out, int out_size) {
    if (text == nullptr || length <= 0) return 0;
    int written = 0;
    for (int i = 0; i < length;) {
        auto b = static_cast<unsigned char>(text[i]);
        unsigned char pair[2];
        int n;
        if (b < 0x80) {
            pair[0] = b;
            n = 1;
            i += 1;
        } else if (b >= 0xA1 && b <= 0xDF) {
            pair[0] = 0x8E;
            pair[1] = b;
            n = 2;
            i += 1;
        } else if (is_sjis_lead(b) && i + 1 < length && is_sjis_trail(static_cast<unsigned char>(text[i + 1]))) {
            auto t = static_cast<unsigned char>(text[i + 1]);
            int row_pair = (b >= 0xE0 ? b - 0xC1 : b - 0x81);  // two JIS rows per lead byte
            int row = 0x21 + 2 * row_pair;
            int cell;
            if (t >= 0x9F) {
                row += 1;
                cell = 0x21 + (t - 0x9F);
            } else {
                cell = 0x21 + (t - 0x40) - (t > 0x7F ? 1 : 0);
            }
            pair[0] = static_cast<unsigned char>(row | 0x80);
            pair[1] = static_cast<unsigned char>(cell | 0x80);
            n = 2;
            i += 2;
        } else {
            return 0;
        }
        if (out != nullptr) {
            if (written + n > out_size) return 0;
            for (int k = 0; k < n; ++k) out[written + k] = static_cast<char>(pair[k]);
        }
        written += n;
    }
    return written;
}

// EUC-JP to Shift_JIS, the inverse of sjis_to_eucjp: JIS X 0208 pairs and
// half-width katakana; single shift 3 and stray bytes give false.
bool eucjp_to_sjis(const char *text, int length, std::vector<char> &out) {
    for (int i = 0; i < length;) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            i += 1;
            continue;
        }
        if (i + 1 >= length) return false;
        auto t = static_cast<unsigned char>(text[i + 1]);
        if (b == 0x8E && t >= 0xA1 && t <= 0xDF) {
            out.push_back(static_cast<char>(t));
        } else if (b >= 0xA1 && b <= 0xFE && t >= 0xA1 && t <= 0xFE) {
            const int row = b & 0x7F, cell = t & 0x7F;  // 0x21 to 0x7E each
            int lead = 0x81 + ((row - 0x21) >> 1);       // two rows per lead byte
            if (lead > 0x9F) lead += 0x40;
            int trail;
            if (row & 1) {
                trail = 0x40 + (cell - 0x21);
                if (trail >= 0x7F) ++trail;  // 0x7F is no trail byte
            } else {
                trail = 0x9F + (cell - 0x21);
            }
            out.push_back(static_cast<char>(lead));
            out.push_back(static_cast<char>(trail));
        } else {
            return false;
        }
        i += 2;
    }
    return true;
}

}  // namespace

int eucjp_to_utf16(const char *text, int length, char16_t *out, int out_units) {
    if (text == nullptr || length <= 0) return 0;
    std::vector<char> sjis;
    sjis.reserve(static_cast<std::size_t>(length));
    if (!eucjp_to_sjis(text, length, sjis)) return 0;
    return cp932_to_utf16(sjis.data(), static_cast<int>(sjis.size()), out, out_units);
}

int utf16_to_eucjp(const char16_t *units, int count, char *out, int out_size) {
    if (units == nullptr || count <= 0) return 0;
    // A code page 932 character takes at most two bytes for each UTF-16 unit.
    // Names fit the stack; a longer text takes the heap, and no memory is a
    // failure, never an empty text.
    constexpr int small = 128;
    char small_buffer[small * 2];
    char *sjis = small_buffer;
    char *heap = nullptr;
    if (count > small) {
        heap = static_cast<char *>(std::malloc(static_cast<std::size_t>(count) * 2));
        if (heap == nullptr) return conversion_failed;
        sjis = heap;
    }
    int length = utf16_to_cp932(units, count, sjis, count * 2);
    int result = length > 0 ? sjis_to_eucjp(sjis, length, out, out_size) : length;
    std::free(heap);
    return result;
}

}  // namespace travolen::platform
