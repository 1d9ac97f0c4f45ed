#include "forms/standard_input.h"

#include <cstdio>

#include "pelkarin.h"
#include "platform/command_platform.h"

namespace travolen::cli {

const std::string standard_input_shown = "<stdin>";
const std::string standard_input_record = "stdin";

bool is_standard_input(const std::string &form) { return form == "-"; }

std::string read_standard_input(bool &ok, bool &too_large) {
    set_binary_stdin();
    std::string bytes;
    char chunk[65536];
    // Room for all it may hold and the chunk that passes it, at once: pages
    // never written take no memory.
    bytes.reserve(PELKARIN_FORM_FILE_LIMIT + sizeof chunk);
    std::size_t n;
    too_large = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
        bytes.append(chunk, n);
        if (bytes.size() > PELKARIN_FORM_FILE_LIMIT) {
            too_large = true;
            break;
        }
    }
    ok = !too_large && !std::ferror(stdin);
    return bytes;
}

}  // namespace travolen::cli
