#include "layout/name_utf8.h"

#include <new>

#include "platform/platform.h"
#include "travolen.h"

namespace travolen::copybook {

std::optional<std::string> name_in_utf8(std::string_view name, std::uint8_t code_set) {
    namespace p = travolen::platform;
    const int length = static_cast<int>(name.size());
    if (name.empty()) return std::string();
    // Single-byte text is the same bytes in UTF-8 in every code set; most
    // names are, and need no conversion.
    bool single_byte = true;
    for (char c : name) single_byte = single_byte && static_cast<unsigned char>(c) < 0x80;
    if (single_byte) return std::string(name);

    using Decode = int (*)(const char *, int, char16_t *, int);
    Decode decode = code_set == RECCR_EUC_JP      ? p::eucjp_to_utf16
                    : code_set == RECCR_SHIFT_JIS ? p::cp932_to_utf16
                                                  : p::utf8_to_utf16;  // checked, so that a listing never holds invalid text
    // No memory to convert with says nothing about the name: at every step
    // it is out of memory, never text that is not valid.
    auto checked = [](int converted) {
        if (converted == p::conversion_failed) throw std::bad_alloc();
        return converted;
    };
    const int units = checked(decode(name.data(), length, nullptr, 0));
    if (units <= 0) return std::nullopt;
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    if (checked(decode(name.data(), length, wide.data(), units)) != units) return std::nullopt;

    const int size = checked(p::utf16_to_utf8(wide.data(), units, nullptr, 0));
    if (size <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    if (checked(p::utf16_to_utf8(wide.data(), units, out.data(), size)) != size) return std::nullopt;
    return out;
}

}  // namespace travolen::copybook
