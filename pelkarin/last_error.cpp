#include "last_error.h"

#include <cstring>

#include "pelkarin.h"

namespace pelkarin {

namespace {

// A fixed array, not a string: nothing to destroy when a thread ends, which
// keeps the library safe to unload on every platform.
constexpr std::size_t message_size = 2048;
thread_local char last_message[message_size];

}  // namespace

void set_last_error_suffix(std::string_view more) {
    std::size_t used = std::strlen(last_message);
    std::size_t room = message_size - 1 - used;
    std::size_t length = more.size() < room ? more.size() : room;
    // A cut message ends at a character boundary, not inside a UTF-8 sequence.
    if (length < more.size()) {
        while (length > 0 && (static_cast<unsigned char>(more[length]) & 0xC0) == 0x80) --length;
    }
    std::memcpy(last_message + used, more.data(), length);
    last_message[used + length] = '\0';
}

void set_last_error(std::string_view message) {
    last_message[0] = '\0';
    set_last_error_suffix(message);
}

void clear_last_error() { last_message[0] = '\0'; }

}  // namespace pelkarin

extern "C" PELKARIN_API const char *PELKARIN_CALL pelkarin_last_error(void) {
    return pelkarin::last_message;
}
