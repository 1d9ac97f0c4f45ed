// The command's arguments on Windows: taken from the wide command line and
// kept as UTF-8, whatever the ANSI code page.
#include "platform/command_platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include "platform/win32/wide_path.h"

namespace travolen::cli {

std::wstring wide_path(const std::string &path) {
    int n = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
    return wide;
}

Arguments command_arguments(int argc, char **argv) {
    Arguments a;
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        a.texts.assign(argv, argv + argc);
    } else {
        for (int i = 0; i < count; ++i) {
            int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            std::string text(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
            if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), n, nullptr, nullptr);
            a.texts.push_back(std::move(text));
        }
        LocalFree(wide);
    }
    for (std::string &t : a.texts) a.pointers.push_back(t.data());
    a.pointers.push_back(nullptr);
    return a;
}

std::optional<std::u16string> argument_to_utf16(std::string_view text) {
    if (text.empty()) return std::u16string();
    const int length = static_cast<int>(text.size());
    std::u16string wide(text.size(), u'\0');
    int units = platform::utf8_to_utf16(text.data(), length, wide.data(), length);
    if (units <= 0) return std::nullopt;
    wide.resize(static_cast<std::size_t>(units));
    return wide;
}

std::optional<std::string> ansi_path(const std::string &path) {
    std::wstring wide = wide_path(path);
    if (wide.empty()) return path;
    BOOL lost = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr,
                                0, nullptr, &lost);
    if (n <= 0 || lost) return std::nullopt;
    std::string ansi(static_cast<std::size_t>(n), '\0');
    lost = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), ansi.data(), n,
                        nullptr, &lost);
    if (lost) return std::nullopt;
    return ansi;
}

// The arguments are UTF-8 here, where no byte of a multibyte character is a
// separator, a period or a space.
std::size_t path_character_bytes(std::string_view, std::size_t) { return 1; }

void set_binary_stdin() { _setmode(_fileno(stdin), _O_BINARY); }
void set_binary_stdout() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace travolen::cli
