// The form file's base name, which names the record when the form gives no
// name of its own.
#ifndef TRAVOLEN_GENERATE_FILE_BASE_NAME_H
#define TRAVOLEN_GENERATE_FILE_BASE_NAME_H

#include <span>

namespace travolen {

// Puts the base name of path (ANSI code page, platform/file_base_name.h)
// into dest, NUL-terminated. A name longer than dest is cut before the
// character that does not fit.
void file_base_name(std::span<char> dest, const char *path);

// Replaces the first length bytes of text (ANSI code page) by their UTF-8
// form, NUL-terminated and cut at a character boundary to fit the area. Text
// that is empty or invalid in the code page becomes empty. Returns 0, or -1
// (text unchanged) when the conversion could not be made (no memory).
int ansi_to_utf8_in_place(std::span<char> text, int length);

}  // namespace travolen

#endif
