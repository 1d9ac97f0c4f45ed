#include "copybook/record_check.h"

#include <algorithm>

#include "check/picture_rules.h"
#include "check/structure_rules.h"
#include "check/word_rules.h"

namespace travolen::copybook {

findings check_record(std::span<const RecordEntry> entries, const dialect &d, std::uint8_t code_set) {
    findings out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        check_data_name(entries[i].name, i, d, code_set, out);
        check_picture(entries[i], i, d, out);
    }
    check_structure(entries, d, out);
    // In the order of the record, so that the user reads them top down.
    std::stable_sort(out.begin(), out.end(), [](const finding &a, const finding &b) { return a.entry < b.entry; });
    return out;
}

}  // namespace travolen::copybook
