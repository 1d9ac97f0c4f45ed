/*
 * Joins one line for each of two libraries, handing over the address of a symbol from each library
 * beside its label and DLL name.
 */
#include "options/library_versions.h"

#include "pelkarin.h"
#include "platform/command_platform.h"
#include "travolen.h"

namespace travolen::cli {

std::string library_versions() {
    return loaded_library_line("TRAVOLEN library", L"TRAVOLEN.dll", reinterpret_cast<const void *>(&frreccr)) +
           loaded_library_line("PELKARIN services", L"PELKARIN.dll",
                               reinterpret_cast<const void *>(&pelkarin_last_error));
}

}  // namespace travolen::cli
