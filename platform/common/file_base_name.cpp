/*
 * Cuts a name out of a path in two passes, one to find the last separator and one to find the
 * name's end. Both advance by the same step, so a trail byte is never tested.
 */
#include "platform/file_base_name.h"

#include "platform/platform.h"

namespace travolen::platform {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\' || c == ':'; }
bool ends_name(char c) { return c == ' ' || c == '.' || c == '\0'; }

}  // namespace

std::size_t ansi_character_bytes(std::string_view text, std::size_t at) {
    // A lead byte at the very end counts 1, so a step never passes the end.
    return is_ansi_lead_byte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

std::string_view file_base_name(std::string_view path, bool ansi_lead_bytes) {
    auto step = [&](std::size_t at) { return ansi_lead_bytes ? ansi_character_bytes(path, at) : 1; };
    std::size_t start = 0;
    for (std::size_t at = 0; at < path.size(); at += step(at))
        if (is_separator(path[at])) start = at + 1;
    std::size_t end = start;
    while (end < path.size() && !ends_name(path[end])) end += step(end);
    if (end > path.size()) end = path.size();
    return path.substr(start, end - start);
}

}  // namespace travolen::platform
