// The text of the last failure of a service call, one per thread, read back
// through pelkarin_last_error().
#ifndef PELKARIN_LAST_ERROR_H
#define PELKARIN_LAST_ERROR_H

#include <string_view>

namespace pelkarin {

void set_last_error(std::string_view message);
void clear_last_error();

}  // namespace pelkarin

#endif
