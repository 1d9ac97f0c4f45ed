// Where a DLL of the command was loaded from, and its version resource.
#include "platform/command_platform.h"

#include <windows.h>

#include <vector>

namespace travolen::cli {

namespace {

// The length -1 makes both calls count the terminating null, so n is 0 on failure and 1 for empty
// text, and either gives an empty string.
std::string utf8_of(const wchar_t *text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

// The loaded DLL's file and the file version of its version resource.
std::string loaded_library_line(const char *label, const wchar_t *dll, const void *) {
    // This finds a DLL only if the process has it loaded already. It takes no reference, so there
    // is nothing to free.
    HMODULE module = GetModuleHandleW(dll);
    wchar_t path[MAX_PATH + 1] = {};
    if (module == nullptr || GetModuleFileNameW(module, path, MAX_PATH) == 0) return std::string(label) + " unknown\n";
    std::string version = "unknown";
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    std::vector<unsigned char> info(size);
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixed_size = 0;
    // fixed points into info's bytes, so it may be read only while info lives. If any step fails,
    // the version stays "unknown" but the path is still shown.
    if (size != 0 && GetFileVersionInfoW(path, 0, size, info.data()) &&
        VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixed_size) && fixed != nullptr) {
        // Each half packs two numbers: 0x00030002 and 0x00010004 give "3.2.1", and the fourth
        // number, 4, is left out.
        version = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
                  "." + std::to_string(HIWORD(fixed->dwFileVersionLS));
    }
    return std::string(label) + " " + version + " (" + utf8_of(path) + ")\n";
}

}  // namespace travolen::cli
