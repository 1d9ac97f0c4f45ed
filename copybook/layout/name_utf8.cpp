#include "layout/name_utf8.h"

#include <iterator>
#include <new>

#include "copybook/written_text.h"
#include "platform/platform.h"
#include "travolen.h"

namespace travolen::copybook {

bool append_name_in_utf8(std::string &out, std::string_view name, std::uint8_t code_set) {
    namespace p = travolen::platform;
    const int length = static_cast<int>(name.size());
    // Single-byte text is the same bytes in UTF-8 in every code set; most
    // names are, and need no conversion.
    if (is_ascii(name)) {
        out += name;
        return true;
    }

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
    if (units <= 0) return false;
    // The UTF-16 form of a name of a line or two fits on the stack.
    char16_t on_stack[512];
    std::u16string longer;
    char16_t *wide = on_stack;
    if (static_cast<std::size_t>(units) > std::size(on_stack)) {
        longer.resize(static_cast<std::size_t>(units));
        wide = longer.data();
    }
    if (checked(decode(name.data(), length, wide, units)) != units) return false;

    const int size = checked(p::utf16_to_utf8(wide, units, nullptr, 0));
    if (size <= 0) return false;
    const std::size_t before = out.size();
    out.resize(before + static_cast<std::size_t>(size));
    const int written = p::utf16_to_utf8(wide, units, out.data() + before, size);
    if (written != size) {
        out.resize(before);
        checked(written);
        return false;
    }
    return true;
}

std::optional<std::string> name_in_utf8(std::string_view name, std::uint8_t code_set) {
    std::string out;
    if (!append_name_in_utf8(out, name, code_set)) return std::nullopt;
    return out;
}

}  // namespace travolen::copybook
