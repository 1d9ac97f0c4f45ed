// The command's arguments where they are the bytes given, in the locale's
// encoding (the ANSI code page of this platform).
#include "platform/command_platform.h"

#include <cstdio>
#include <cwchar>

namespace travolen::cli {

Arguments command_arguments(int argc, char **argv) { return Arguments(std::vector<std::string>(argv, argv + argc)); }

std::optional<std::u16string> argument_to_utf16(std::string_view text) {
    if (text.empty()) return std::u16string();
    const int length = static_cast<int>(text.size());
    const int units = checked_conversion(platform::ansi_to_utf16(text.data(), length, nullptr, 0));
    if (units <= 0) return std::nullopt;
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    if (checked_conversion(platform::ansi_to_utf16(text.data(), length, wide.data(), units)) != units)
        return std::nullopt;
    return wide;
}

// The locale's encoding is the ANSI code page here: every path given can be
// handed on as it is.
std::optional<std::string> ansi_path(const std::string &path) { return path; }

bool arguments_in_ansi_code_page() { return true; }

std::size_t shown_character_bytes(std::string_view text, std::size_t i) {
    std::mbstate_t state{};
    wchar_t wide;
    const std::size_t n = std::mbrtowc(&wide, text.data() + i, text.size() - i, &state);
    return n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0 ? 0 : n;
}

// Text and binary are the same here.
void set_binary_stdin() {}
void set_binary_stdout() {}

}  // namespace travolen::cli
