// Writing the finished record: to standard output, or to a file that is
// replaced only once the whole text is on disk.
#ifndef TRAVOLEN_CLI_OUTPUT_FILE_H
#define TRAVOLEN_CLI_OUTPUT_FILE_H

#include <string>
#include <string_view>

namespace travolen::cli {

// Puts standard output into binary mode where the platform would otherwise
// turn "\n" into "\r\n".
void set_binary_stdout();

// Writes text to standard output. Returns an empty string on success, else
// what went wrong.
std::string write_stdout(std::string_view text);

// Writes text to a new temporary file beside path and renames it to path.
// On any failure the temporary file is removed and path is left as it was.
// Returns an empty string on success, else what went wrong.
std::string write_file_replacing(const std::string &path, std::string_view text);

}  // namespace travolen::cli

#endif
