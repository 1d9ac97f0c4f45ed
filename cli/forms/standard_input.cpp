#include "forms/standard_input.h"

#include <cstdio>

#include "platform/command_platform.h"

namespace travolen::cli {

const std::string standard_input_shown = "<stdin>";
const std::string standard_input_record = "stdin";

bool is_standard_input(const std::string &form) { return form == "-"; }

std::string read_standard_input(bool &ok) {
    set_binary_stdin();
    std::string bytes;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) bytes.append(chunk, n);
    ok = !std::ferror(stdin);
    return bytes;
}

}  // namespace travolen::cli
