// Reading a form definition file whole into memory.
#ifndef PELKARIN_FORM_FILE_H
#define PELKARIN_FORM_FILE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pelkarin.h"

namespace pelkarin {

// A form file's bytes, in one block of their size and a NUL after them
// (bytes[size]), where the JSON parser stops.
struct form_text {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::string_view view() const { return {bytes.get(), size}; }
};

// The most a form file may hold: a larger one (a device or a pipe given by
// mistake) is refused rather than read without end.
constexpr std::size_t form_file_limit = PELKARIN_FORM_FILE_LIMIT;

// Reads the file at path (ANSI code page). Returns result::ok, or
// cannot_open / cannot_read with fault set to what went wrong ("cannot
// open: REASON"); a file larger than form_file_limit is not read
// (cannot_read).
std::int16_t load_form_file(const char *path, form_text &text, std::string &fault);

}  // namespace pelkarin

#endif
