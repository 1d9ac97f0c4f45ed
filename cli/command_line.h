// The command's arguments and the paths it hands on, whatever the ANSI code
// page. On Windows the arguments are taken from the wide command line and
// kept as UTF-8, so that a file name or a prefix in any script arrives whole;
// elsewhere they are the bytes given, in the locale's encoding.
#ifndef TRAVOLEN_CLI_COMMAND_LINE_H
#define TRAVOLEN_CLI_COMMAND_LINE_H

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace travolen::cli {

struct Arguments {
    std::vector<std::string> texts;
    std::vector<char *> pointers;  // argv-style: one per text, then nullptr
    int count() const { return static_cast<int>(texts.size()); }
    char **values() { return pointers.data(); }
};

Arguments command_arguments(int argc, char **argv);

// The result of a platform conversion; one that could not be made at all
// (no memory) throws std::bad_alloc, so that it is reported as out of memory
// and never as text that is not valid.
inline int checked_conversion(int converted) {
    if (converted == travolen::platform::conversion_failed) throw std::bad_alloc();
    return converted;
}

// An argument's text as UTF-16; nothing when it is not valid text in the
// encoding of the arguments.
std::optional<std::u16string> argument_to_utf16(std::string_view text);

// A path given as an argument, in the ANSI code page, as the record library
// and the services open it; nothing when its name cannot be written there.
std::optional<std::string> ansi_path(const std::string &path);

#if defined(_WIN32)
// A path given as an argument, for the wide file functions of Windows.
std::wstring wide_path(const std::string &path);
#endif

}  // namespace travolen::cli

#endif
