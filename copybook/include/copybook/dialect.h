// The COBOL dialects a record is checked against, named as cobc -std names
// them, with the limits of each.
#ifndef TRAVOLEN_COPYBOOK_DIALECT_H
#define TRAVOLEN_COPYBOOK_DIALECT_H

#include <cstddef>
#include <span>
#include <string_view>

namespace travolen::copybook {

struct dialect {
    std::string_view name;
    std::size_t word_bytes;    // longest user-defined word, in bytes of the source
    int max_digits;            // digit positions of a numeric item
    int max_occurs_depth;      // OCCURS clauses nested in one another
    int max_level;             // highest level number of an entry in a record
    std::span<const std::string_view> reserved;  // sorted, upper case
};

// The dialect of this name, in any letter case ("COBOL85" is cobol85), or null.
const dialect *find_dialect(std::string_view name);
// The names of every dialect, for help and usage messages: "default, cobol85, ...".
std::string_view dialect_names();

// True when word (ASCII letters in any case) is reserved in the dialect.
bool is_reserved(const dialect &d, std::string_view word);

// What the compiler makes of a word where a data-name stands, in any letter case.
enum class word_use {
    data_name,  // a user-defined word: free for a data-name
    reserved,   // a reserved word of the dialect
    directive,  // a word of the compiler's text directives, which it acts on wherever it stands
    register_   // the name of a register of the compiler: the data-name needs qualifying wherever used
};
word_use use_of_word(const dialect &d, std::string_view word);

}  // namespace travolen::copybook

#endif
