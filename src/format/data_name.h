// Data-names: the caller's prefix, the form's name and an attribute suffix,
// in single-byte or national text, continued on further lines in the manner
// of the reference format.
#ifndef TRAVOLEN_FORMAT_DATA_NAME_H
#define TRAVOLEN_FORMAT_DATA_NAME_H

#include <cstdint>
#include <string_view>

#include "state/work_block.h"
#include "travolen.h"

namespace travolen {

// Writes the data-name of an entry from pos (where place_level left off) and
// returns the position after it, possibly on a later line. Sets name_col.
// A prefix of the other kind than the name sets status -1 and detail -8; the
// name is written all the same.
char *put_data_name(reccr_ctl *ctl, char *pos, line_builder &b);

// Writes single-byte text, continuing at name_col of a new line when it
// passes the last column: whatever fits on a line is copied in one run.
char *put_ascii_run(line_builder &b, char *pos, std::string_view text);

// Writes national text of whole characters and no full-width space (as
// make_national_ready leaves it) in the same manner, never splitting a
// character.
char *put_national_run(line_builder &b, char *pos, std::string_view text, uint8_t code_set);

// Writes single-byte text up to its NUL or first space, as put_ascii_run.
char *put_ascii_text(line_builder &b, char *pos, const char *text);

// Writes national text up to a NUL or single-byte space where a character
// would begin, dropping full-width spaces and never splitting a character.
char *put_national_text(line_builder &b, char *pos, const char *text, uint8_t code_set);

// Makes the prefix in prefix_text ready to be written: its length known,
// national text as make_national_ready leaves it. Done at every refill: the
// caller may change the prefix between requests.
void make_prefix_ready(const reccr_ctl *ctl, line_builder &b);

}  // namespace travolen

#endif
