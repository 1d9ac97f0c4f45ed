// Where a library of the command was loaded from, on systems with dladdr.
#include "platform/command_platform.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace travolen::cli {

// The file the symbol was loaded from, with its links followed: the version
// is the part of its name after ".so.".
std::string loaded_library_line(const char *label, const wchar_t *, const void *symbol) {
    Dl_info info{};
    if (dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) return std::string(label) + " unknown\n";
    char resolved[PATH_MAX];
    std::string path = realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
    std::string version = "unknown";
    if (auto at = path.rfind(".so."); at != std::string::npos) version = path.substr(at + 4);
    return std::string(label) + " " + version + " (" + path + ")\n";
}

}  // namespace travolen::cli
