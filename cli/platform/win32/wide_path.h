// A path as the command holds it (UTF-8 on Windows) for the wide file
// functions, which take any name whatever the ANSI code page.
#ifndef TRAVOLEN_CLI_PLATFORM_WIN32_WIDE_PATH_H
#define TRAVOLEN_CLI_PLATFORM_WIN32_WIDE_PATH_H

#include <string>

namespace travolen::cli {

std::wstring wide_path(const std::string &path);

}  // namespace travolen::cli

#endif
