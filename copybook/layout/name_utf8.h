// A data-name as written in the record's code set, turned into UTF-8 for
// listings that must be UTF-8 (the layout in JSON).
#ifndef TRAVOLEN_COPYBOOK_NAME_UTF8_H
#define TRAVOLEN_COPYBOOK_NAME_UTF8_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace travolen::copybook {

// The name in UTF-8 appended to `out`: RECCR_EUC_JP is EUC-JP, RECCR_SHIFT_JIS Shift_JIS
// (code page 932), the UTF-8 code sets are UTF-8 already. False, with `out` as it was, when
// the bytes are not valid text of the code set.
bool append_name_in_utf8(std::string &out, std::string_view name, std::uint8_t code_set);

// The same as a text of its own; nothing when the bytes are not valid text of the code set.
std::optional<std::string> name_in_utf8(std::string_view name, std::uint8_t code_set);

}  // namespace travolen::copybook

#endif
