// The command's arguments on Windows: taken from the wide command line and
// kept as UTF-8, whatever the ANSI code page, with wildcards expanded.
#include "platform/command_platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/code_set_text.h"
#include "platform/win32/wide_path.h"

namespace travolen::cli {

namespace {

// Which arguments of the command line stood in quotes, wholly or in part,
// split by the rules CommandLineToArgvW follows: blanks part arguments
// outside quotes; backslashes are literal unless they come before a quote;
// the program's name, the first argument, ends at its closing quote or at
// a blank. Only whether a quote opened matters here, not the texts.
std::vector<bool> quoted_arguments(const wchar_t *line) {
    std::vector<bool> quoted;
    const wchar_t *p = line;
    if (*p == L'"') {
        ++p;
        while (*p != L'\0' && *p != L'"') ++p;
        if (*p == L'"') ++p;
        quoted.push_back(true);
    } else {
        while (*p != L'\0' && *p != L' ' && *p != L'\t') ++p;
        quoted.push_back(false);
    }
    for (;;) {
        while (*p == L' ' || *p == L'\t') ++p;
        if (*p == L'\0') break;
        bool in_quotes = false;
        bool any_quote = false;
        while (*p != L'\0' && (in_quotes || (*p != L' ' && *p != L'\t'))) {
            if (*p == L'\\') {
                std::size_t n = 0;
                while (*p == L'\\') ++n, ++p;
                // An odd number escapes the quote that follows.
                if (*p == L'"' && n % 2 == 1) ++p;
            } else if (*p == L'"') {
                any_quote = true;
                if (in_quotes && p[1] == L'"') p += 2;  // "" within quotes: one quote
                else in_quotes = !in_quotes, ++p;
            } else {
                ++p;
            }
        }
        quoted.push_back(any_quote);
    }
    return quoted;
}

bool has_wildcard(std::wstring_view text) { return text.find_first_of(L"*?") != std::wstring_view::npos; }

// The files and folders that a pattern with * or ? in its last part names,
// each with the pattern's folder part in front, in alphabetical order
// (letter case aside); none when nothing matches. Names that begin with a
// period are left out unless the pattern's last part begins with one.
std::vector<std::wstring> expand_pattern(const std::wstring &pattern) {
    const std::size_t cut = pattern.find_last_of(L"\\/:");
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : pattern.substr(0, cut + 1);
    const bool dot_files = pattern.size() > folder.size() && pattern[folder.size()] == L'.';
    std::vector<std::wstring> names;
    if (has_wildcard(folder)) return names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (name.front() == L'.' && !dot_files) continue;
        names.push_back(folder + std::wstring(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(), [](const std::wstring &a, const std::wstring &b) {
        return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                    TRUE) == CSTR_LESS_THAN;
    });
    return names;
}

std::string utf8_of(const std::wstring &wide) {
    const int length = static_cast<int>(wide.size());
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), n, nullptr, nullptr);
    return text;
}

}  // namespace

std::wstring wide_path(const std::string &path) {
    int n = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
    return wide;
}

Arguments command_arguments(int argc, char **argv) {
    std::vector<std::string> texts;
    int count = 0;
    const wchar_t *line = GetCommandLineW();
    wchar_t **wide = CommandLineToArgvW(line, &count);
    if (wide == nullptr) {
        texts.assign(argv, argv + argc);
    } else {
        // An argument with * or ? that stood in no quotes names files, as
        // the C run-time of MinGW console programs expands it: it is
        // replaced by the names it matches, or kept when it matches none.
        // cmd hands the pattern over as typed.
        const std::vector<bool> quoted = quoted_arguments(line);
        const bool known = quoted.size() == static_cast<std::size_t>(count);
        for (int i = 0; i < count; ++i) {
            const std::wstring text = wide[i];
            std::vector<std::wstring> names;
            if (i > 0 && known && !quoted[static_cast<std::size_t>(i)] && has_wildcard(text))
                names = expand_pattern(text);
            if (names.empty()) names.push_back(text);
            for (const std::wstring &name : names) texts.push_back(utf8_of(name));
        }
        LocalFree(wide);
    }
    return Arguments(std::move(texts));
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

bool arguments_in_ansi_code_page() { return false; }

// Messages are shown in UTF-8 here.
std::size_t shown_character_bytes(std::string_view text, std::size_t i) {
    return platform::valid_character_bytes(text, i, RECCR_UTF8_LE);
}

void set_binary_stdin() { _setmode(_fileno(stdin), _O_BINARY); }
void set_binary_stdout() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace travolen::cli
