/*
 * Builds the two library lines of the version output, asking the running process which library
 * files it really loaded. Windows finds a library by its DLL name and reads the version resource;
 * elsewhere the address of one of its functions leads to the file, whose name carries the version.
 * Each variant ignores the argument meant for the other, and what cannot be found out is printed
 * as "unknown".
 */
#include "library_versions.h"

#include "pelkarin.h"
#include "travolen.h"

#if defined(_WIN32)
#include <windows.h>

#include <vector>
#else
#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#endif

namespace travolen::cli {

namespace {

#if defined(_WIN32)
std::string utf8_of(const wchar_t *text) {
    // The length -1 makes the count include the final zero: "abc" gives 4, and the string gets 3.
    // A count of 0 is a failure and 1 an empty text, so both return nothing.
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// The loaded DLL's file and the file version of its version resource.
std::string library_line(const char *label, const wchar_t *dll, const void *) {
    HMODULE module = GetModuleHandleW(dll);
    // One element more than the call is told of, so the zeroed last one ends the path even when it
    // is cut off.
    wchar_t path[MAX_PATH + 1] = {};
    if (module == nullptr || GetModuleFileNameW(module, path, MAX_PATH) == 0) return std::string(label) + " unknown\n";
    std::string version = "unknown";
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    std::vector<unsigned char> info(size);
    // Will point into info, so it can be used only while info lives.
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixed_size = 0;
    if (size != 0 && GetFileVersionInfoW(path, 0, size, info.data()) &&
        VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixed_size) && fixed != nullptr) {
        version = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
                  "." + std::to_string(HIWORD(fixed->dwFileVersionLS));
    }
    return std::string(label) + " " + version + " (" + utf8_of(path) + ")\n";
}
#else
// The file the symbol was loaded from, with its links followed: the
// version is the part of its name after ".so.".
std::string library_line(const char *label, const wchar_t *, const void *symbol) {
    Dl_info info{};
    if (dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) return std::string(label) + " unknown\n";
    char resolved[PATH_MAX];
    std::string path = realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
    std::string version = "unknown";
    // Skips the four characters of ".so.": libname.so.1.4.2 gives 1.4.2. A file name without that
    // part leaves the version unknown.
    if (auto at = path.rfind(".so."); at != std::string::npos) version = path.substr(at + 4);
    return std::string(label) + " " + version + " (" + path + ")\n";
}
#endif

}  // namespace

std::string library_versions() {
    return library_line("TRAVOLEN library", L"TRAVOLEN.dll", reinterpret_cast<const void *>(&frreccr)) +
           library_line("PELKARIN services", L"PELKARIN.dll", reinterpret_cast<const void *>(&pelkarin_last_error));
}

}  // namespace travolen::cli
