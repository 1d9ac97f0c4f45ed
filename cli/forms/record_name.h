// The record's name that a form file's name gives, and what a name given in
// its place (--record-name) may hold.
#ifndef TRAVOLEN_CLI_FORMS_RECORD_NAME_H
#define TRAVOLEN_CLI_FORMS_RECORD_NAME_H

#include <string>
#include <string_view>

namespace travolen::cli {

// The name the record library gives the record of a form at this path, a
// path as the command was given it (platform/file_base_name.h has the rule).
std::string record_name_of_path(std::string_view path);

// Whether the name is text of the ANSI code page (the locale's encoding on
// Linux), which can be converted to UTF-8.
bool converts_from_ansi(std::string_view name);

// What is wrong with NAME as the name of a record made from a file name, or
// an empty text: it must be non-empty, at most 200 bytes, and hold no
// space, period, control character or character that a file name cannot
// hold (/ \ : * ? " < > |), since the record library cuts a file's name at
// its first period or space.
std::string record_name_problem(std::string_view name);

}  // namespace travolen::cli

#endif
