// Reading a form definition file whole into memory.
#ifndef PELKARIN_FORM_FILE_H
#define PELKARIN_FORM_FILE_H

#include <cstdint>
#include <string>

namespace pelkarin {

// Reads the file at path (ANSI code page). Returns result::ok, or
// cannot_open / cannot_read with message set to "PATH: what went wrong"; a
// file larger than 64 MiB is not read (cannot_read).
std::int16_t load_form_file(const char *path, std::string &text, std::string &message);

}  // namespace pelkarin

#endif
