// One fault of a written record that the check found: the entry it concerns,
// the key of the form that causes it, and what to tell the user.
#ifndef TRAVOLEN_COPYBOOK_FINDING_H
#define TRAVOLEN_COPYBOOK_FINDING_H

#include <cstddef>
#include <string>
#include <vector>

namespace travolen::copybook {

// The key of the form that a finding points at.
enum class cause_key {
    name,    // the key the data-name comes from ("id" or "name"; "record" or the file's name)
    level,   // "level"
    length,  // "length" ("field_len" in retrieval mode 2)
    occurs,  // "occurs"
    item     // the item as a whole
};

// What is wrong with a data-name, so that a caller who knows how the name was
// put together (a prefix, a suffix, a name cut by a layout) can tell which of
// its parts to change.
enum class name_fault {
    none,         // the finding is not about the data-name
    reserved,     // the whole name is a word the compiler takes for itself
    too_long,     // longer than the dialect allows (allowed_bytes)
    character,    // a character no COBOL word holds, at [at, at + bytes)
    edge_hyphen,  // a hyphen or underscore first or last, at [at, at + bytes)
    number,       // digits only: the compiler reads a number
    unreadable,   // a character whose bytes the compiler cannot read, at [at, at + bytes)
    ambiguous     // another entry has the name and no qualification tells this one apart
};

struct finding {
    std::size_t entry = 0;  // index of the entry in the record
    cause_key key = cause_key::item;
    std::string message;    // the rule broken; the data-name as written
    name_fault fault = name_fault::none;
    std::size_t at = 0;             // for a fault in a part of the name: its first byte
    std::size_t bytes = 0;          // and its length; 0: the fault is the name as a whole
    std::size_t allowed_bytes = 0;  // too_long: the dialect's limit
};

using findings = std::vector<finding>;

}  // namespace travolen::copybook

#endif
