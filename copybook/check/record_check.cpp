#include "copybook/record_check.h"

#include <algorithm>
#include <string>

#include "check/picture_rules.h"
#include "check/structure_rules.h"
#include "check/word_rules.h"
#include "copybook/record_layout.h"
#include "copybook/written_text.h"
#include "layout/name_utf8.h"

namespace travolen::copybook {

findings check_record(std::span<const RecordEntry> entries, const dialect &d, std::uint8_t code_set,
                      item_source items) {
    // Laid out once: the size of a record and a data-name rule need it.
    return check_record(entries, lay_out_record(entries, check_needs_length), d, code_set, items);
}

bool check_needs_length(const RecordEntry &e) { return data_name_needs_length(e); }

findings check_record(std::span<const RecordEntry> entries, const RecordLayout &layout, const dialect &d,
                      std::uint8_t code_set, item_source items) {
    findings out;
    std::string utf8;  // one text reused for every name: no allocation per entry
    picture_memo<picture_size> pictures;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint64_t bytes = layout.ok() && data_name_needs_length(entries[i]) ? layout.length_of(i) : 0;
        const bool ascii = is_ascii(entries[i].name());
        check_data_name(entries[i], ascii, bytes, i, d, code_set, out);
        // Bytes that are no text of the record's encoding: a compiler reads
        // other characters than were meant, and no listing can show them.
        // ASCII, as most names are, is text of every encoding.
        utf8.clear();
        if (!ascii && !append_name_in_utf8(utf8, entries[i].name(), code_set))
            out.push_back({i, cause_key::name,
                           "the data-name is not valid text of the record's encoding (-e); name it otherwise"});
        check_picture(entries[i], i, d, items, pictures, out);
    }
    check_structure(entries, d, items, code_set, out);
    // A record no compiler takes: the entry at which the layout passes the
    // limit, at its OCCURS when it repeats.
    if (layout.too_large) {
        const RecordEntry &e = entries[layout.error_entry];
        out.push_back({layout.error_entry, e.occurs > 0 ? cause_key::occurs : cause_key::length,
                       layout.error + "; make it or its OCCURS counts smaller"});
    }
    // In the order of the record, so that the user reads them top down.
    std::stable_sort(out.begin(), out.end(), [](const finding &a, const finding &b) { return a.entry < b.entry; });
    return out;
}

}  // namespace travolen::copybook
