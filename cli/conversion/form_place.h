// How the command's messages about a form begin, as editors and compilers
// write them, so that an editor can jump to the key:
//     FORM-FILE:LINE:COLUMN: error: item 3 (id "A1"): ...
//     FORM-FILE: warning: ...        (no place is known)
#ifndef TRAVOLEN_CLI_CONVERSION_FORM_PLACE_H
#define TRAVOLEN_CLI_CONVERSION_FORM_PLACE_H

#include <string>
#include <string_view>

#include "pelkarin.h"

namespace travolen::cli {

// "FORM-FILE:LINE:COLUMN: " or "FORM-FILE: " for a place (none: line 0).
std::string place_prefix(std::string_view form_file, pelkarin_place at);

// The item's "id" as the services keep it (NUL-ended in its field).
std::string_view item_id(const pelkarin_item_places &item);

// "item 3 (id \"A1\")", or "item 3" for an item without an id; "" when no
// item was delivered.
std::string item_subject(const pelkarin_item_places &item);

}  // namespace travolen::cli

#endif
