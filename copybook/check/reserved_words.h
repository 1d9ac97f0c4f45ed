// The reserved words of each dialect: the words the compiler refuses as a
// data-name, upper case, sorted. The lists are built from the files in
// copybook/check/dialects at build time.
#ifndef TRAVOLEN_COPYBOOK_RESERVED_WORDS_H
#define TRAVOLEN_COPYBOOK_RESERVED_WORDS_H

#include <span>
#include <string_view>

namespace travolen::copybook {

struct reserved_list {
    std::string_view dialect;
    std::span<const std::string_view> words;  // sorted by byte value
};

// Every dialect's list.
const std::span<const reserved_list> reserved_lists();

}  // namespace travolen::copybook

#endif
