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

struct finding {
    std::size_t entry = 0;  // index of the entry in the record
    cause_key key = cause_key::item;
    std::string message;    // the rule broken and what to change; the data-name as written
};

using findings = std::vector<finding>;

}  // namespace travolen::copybook

#endif
