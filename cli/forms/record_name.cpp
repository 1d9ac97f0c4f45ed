/*
 * Takes a record name from a form's path and judges names given in its place. How a path is cut
 * and how text is converted is left to platform functions; the name check is done here, byte by
 * byte, and answers with the first problem it meets or an empty text.
 */
#include "forms/record_name.h"

#include <cstring>

#include "platform/command_platform.h"
#include "text/one_line.h"
#include "platform/file_base_name.h"

namespace travolen::cli {

namespace {

constexpr std::size_t max_name_bytes = 200;

}  // namespace

std::string record_name_of_path(std::string_view path) {
    return std::string(platform::file_base_name(path, arguments_in_ansi_code_page()));
}

bool converts_from_ansi(std::string_view name) {
    // Answered first, since the test below counts a length of zero as failure.
    if (name.empty()) return true;
    return checked_conversion(platform::ansi_to_utf16(name.data(), static_cast<int>(name.size()), nullptr, 0)) > 0;
}

std::string record_name_problem(std::string_view name) {
    if (name.empty()) return "the record name is empty";
    // The limit counts bytes, not characters: 66 three-byte UTF-8 characters (198 bytes) pass, 67
    // (201) do not.
    if (name.size() > max_name_bytes)
        return "the record name is " + std::to_string(name.size()) + " bytes long; at most " +
               std::to_string(max_name_bytes) + " can be used";
    for (char c : name) {
        if (is_control_character(c)) return "the record name holds a control character";
        if (std::strchr(" ./\\:*?\"<>|", c) != nullptr)
            return std::string("the record name holds '") + c +
                   "', which a record named after a file cannot hold";
    }
    return {};
}

}  // namespace travolen::cli
