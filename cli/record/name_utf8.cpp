// EUC-JP goes to Shift_JIS by the arithmetic mapping of JIS X 0208 (the
// inverse of the one the library writes EUC-JP with), Shift_JIS through code
// page 932 to UTF-16, UTF-16 to UTF-8.
#include "cli/record/name_utf8.h"

#include <vector>

#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace travolen::cli {
namespace {

bool is_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// EUC-JP (JIS X 0208 pairs and half-width katakana) to Shift_JIS.
std::optional<std::string> eucjp_to_sjis(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            i += 1;
            continue;
        }
        // A lead byte with nothing after it refuses the whole name.
        if (i + 1 >= text.size()) return std::nullopt;
        auto t = static_cast<unsigned char>(text[i + 1]);
        // Shift_JIS has the half-width katakana as single bytes of the same value, so only the
        // 0x8E is dropped: 8E B1 becomes B1.
        if (b == 0x8E && t >= 0xA1 && t <= 0xDF) {
            out.push_back(static_cast<char>(t));
        } else if (b >= 0xA1 && b <= 0xFE && t >= 0xA1 && t <= 0xFE) {
            int row = b - 0x80, cell = t - 0x80;  // 0x21 to 0x7E each
            // Two rows share one lead byte: the odd row takes the trail bytes from 0x40, the even
            // row those from 0x9F. For A4 A2, row 0x24 and cell 0x22 give lead 0x82 and trail
            // 0xA0.
            int lead = ((row - 0x21) >> 1) + 0x81;
            // Leads jump from 0x9F to 0xE0, because the bytes between hold the half-width
            // katakana: row 0x5F gives 0xA0, moved to 0xE0.
            if (lead > 0x9F) lead += 0x40;
            int trail = (row & 1) ? cell - 0x21 + 0x40 : cell - 0x21 + 0x9F;
            // 0x7F is no trail byte in Shift_JIS, so cells from 0x60 on move up by one: 0x60 gives
            // 0x7F, written as 0x80.
            if ((row & 1) && trail >= 0x7F) ++trail;
            out.push_back(static_cast<char>(lead));
            out.push_back(static_cast<char>(trail));
        } else {
            return std::nullopt;  // single shift 3 and stray bytes: no code page 932 form
        }
        i += 2;
    }
    return out;
}

// Bytes that cannot be converted make the whole conversion fail, so a name is never returned in
// part.
std::optional<std::u16string> cp932_to_utf16(std::string_view text) {
#ifdef _WIN32
    const int length = static_cast<int>(text.size());
    // The first call only measures. Without MB_ERR_INVALID_CHARS, invalid bytes would be replaced
    // or dropped silently instead of failing.
    const int units = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (units <= 0) return std::nullopt;
    std::u16string out(static_cast<std::size_t>(units), u'\0');
    if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text.data(), length,
                            reinterpret_cast<wchar_t *>(out.data()), units) != units)
        return std::nullopt;
    return out;
#else
    // Naming the byte order keeps iconv from putting a byte order mark in front of the text.
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string wide(text.size() * 2, '\0');  // two bytes of UTF-16 for each byte at most
    char *in = const_cast<char *>(text.data());
    std::size_t in_left = text.size();
    char *dest = wide.data();
    std::size_t room = wide.size();
    const std::size_t r = iconv(cd, &in, &in_left, &dest, &room);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
    std::u16string out;
    // iconv has moved dest to the end of what it wrote, so the unused rest of the buffer is not
    // read. The pairs are put together low byte first, whatever the machine's own byte order.
    for (char *p = wide.data(); p + 1 < dest; p += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                            (static_cast<unsigned char>(p[1]) << 8)));
    return out;
#endif
}

}  // namespace

// Code set 3 is taken as EUC-JP and 4 as Shift_JIS; with any other value the name must already be
// valid UTF-8. An empty result means that the name could not be converted, while an empty name
// comes back as an empty string.
std::optional<std::string> name_in_utf8(std::string_view name, std::uint8_t code_set) {
    namespace p = travolen::platform;
    // ASCII bytes are returned unchanged whatever the code set, so an unexpected code_set value
    // does no harm to such a name.
    if (name.empty() || is_ascii(name)) return std::string(name);
    std::optional<std::u16string> wide;
    if (code_set == 3 || code_set == 4) {
        std::optional<std::string> sjis = code_set == 3 ? eucjp_to_sjis(name) : std::string(name);
        if (!sjis) return std::nullopt;
        wide = cp932_to_utf16(*sjis);
    } else {
        // Already UTF-8: checked, so that the listing never carries invalid text.
        const int length = static_cast<int>(name.size());
        if (p::utf8_to_utf16(name.data(), length, nullptr, 0) <= 0) return std::nullopt;
        return std::string(name);
    }
    if (!wide || wide->empty()) return std::nullopt;
    const int count = static_cast<int>(wide->size());
    const int size = p::utf16_to_utf8(wide->data(), count, nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    if (p::utf16_to_utf8(wide->data(), count, out.data(), size) != size) return std::nullopt;
    return out;
}

}  // namespace travolen::cli
