// Reading a form definition file whole into memory.
#ifndef PELKARIN_FORM_FILE_H
#define PELKARIN_FORM_FILE_H

#include <cstdint>
#include <string>

namespace pelkarin {

// A form file larger than this is refused rather than read without end
// (a device or a pipe given by mistake).
constexpr std::size_t form_file_limit = 64u << 20;

// Reads the file at path (ANSI code page). Returns result::ok, or
// cannot_open / cannot_read with message set to "PATH: what went wrong".
std::int16_t load_form_file(const char *path, std::string &text, std::string &message);

}  // namespace pelkarin

#endif
