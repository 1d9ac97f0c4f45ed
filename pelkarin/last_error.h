// The text of the last failure of a service call, one per thread, read back
// through pelkarin_last_error().
#ifndef PELKARIN_LAST_ERROR_H
#define PELKARIN_LAST_ERROR_H

#include <string_view>

namespace pelkarin {

// These never allocate, so a failure can be reported when memory runs out.
void set_last_error(std::string_view message);
void set_last_error_suffix(std::string_view more);  // appends to the message
void clear_last_error();

}  // namespace pelkarin

#endif
