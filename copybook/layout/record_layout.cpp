// Laying out a record: a stack of the open groups, each with the place its
// next child goes; a group's length is known when its last child is done.
#include "copybook/record_layout.h"

#include <algorithm>

#include "layout/picture_memo.h"

namespace travolen::copybook {

namespace {

// Picture symbols are ASCII: upper case without the locale's tables.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The bytes of a picture in display usage, or -1; `national`: it holds N.
std::int64_t picture_storage(std::string_view picture, bool &national) {
    national = false;
    std::int64_t bytes = 0;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char symbol = upper(picture[i++]);
        std::int64_t count = 1;
        if (i < picture.size() && picture[i] == '(') {
            // One to nine digits, then the closing parenthesis.
            std::size_t k = i + 1;
            count = 0;
            for (; k < picture.size() && k - i <= 9 && picture[k] >= '0' && picture[k] <= '9'; ++k)
                count = count * 10 + (picture[k] - '0');
            if (k == i + 1 || k == picture.size() || picture[k] != ')') return -1;
            i = k + 1;
        }
        switch (symbol) {
        case 'X':
        case '9': bytes += count; break;
        case 'N':
            bytes += 2 * count;
            national = true;
            break;
        case 'S':
        case 'V': break;  // no storage in display usage
        default: return -1;
        }
    }
    return bytes;
}

}  // namespace

std::int64_t picture_bytes(std::string_view picture) {
    bool national = false;
    return picture_storage(picture, national);
}

namespace {

// The storage of a picture: picture_storage's bytes, and whether it holds N.
struct storage {
    std::int64_t bytes = 0;
    bool national = false;
};

// An open group: its entry, where it begins, and where its next child goes.
struct OpenGroup {
    std::size_t field;
    std::uint64_t offset;
    std::uint64_t next_offset;
    unsigned child_level;  // the level of its children, 0 until the first one
};

// Lays out the entries, keeping a field per entry (keep_fields) or only the
// lengths of the entries `pick` picks.
template <bool keep_fields>
RecordLayout lay_out(std::span<const RecordEntry> entries, bool (*pick)(const RecordEntry &)) {
    RecordLayout layout;
    layout.entries = entries;
    auto fail = [&layout, entries](const RecordEntry &e, std::string message) {
        layout.error_line = e.first_line;
        layout.error_entry = static_cast<std::size_t>(&e - entries.data());
        layout.error = std::move(message);
        return layout;
    };
    // Every length, size and offset is checked against the limit as soon as
    // it is made from values within it (at most 2^28 times an OCCURS count
    // below 2^32, or 2^28 plus 2^28), so none can wrap.
    auto report_too_large = [&](const RecordEntry &e) {
        fail(e, (e.level == 1 ? std::string("the record ") : "the entry " + std::string(e.name()) + " ") + "is longer than " +
                    std::to_string(max_record_bytes) + " bytes, the most a COBOL compiler takes");
        layout.too_large = true;
        return true;
    };
    // The test inline, the report made only when it fails.
    auto too_large = [&](const RecordEntry &e, std::uint64_t bytes) { return bytes > max_record_bytes && report_too_large(e); };
    if (entries.empty()) {
        layout.error = "the record has no entries";
        return layout;
    }
    if (entries.front().level != 1) return fail(entries.front(), "the record does not begin with a level-01 entry");

    if constexpr (keep_fields) layout.fields.reserve(entries.size());
    std::vector<OpenGroup> open;
    std::uint64_t record_size = 0;
    picture_memo<storage> pictures;
    // Closes the innermost open group: its length is what its children took.
    // False when it passes the limit.
    auto close_group = [&]() {
        OpenGroup g = open.back();
        open.pop_back();
        const RecordEntry &e = entries[g.field];
        const std::uint64_t length = g.next_offset - g.offset;
        const std::uint64_t size = length * (e.occurs == 0 ? 1 : e.occurs);
        if (too_large(e, size)) return false;
        if constexpr (keep_fields) {
            LayoutField &f = layout.fields[g.field];
            f.length = static_cast<std::uint32_t>(length);
            f.size = static_cast<std::uint32_t>(size);
        } else if (pick(e)) {
            layout.picked_lengths.push_back({static_cast<std::uint32_t>(g.field), static_cast<std::uint32_t>(length)});
        }
        if (g.field == 0) record_size = size;
        if (!open.empty()) {
            open.back().next_offset = g.offset + size;
            if (too_large(entries[open.back().field], open.back().next_offset)) return false;
        }
        return true;
    };

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RecordEntry &e = entries[i];
        LayoutField f;
        if (i == 0) {
            f.parent = 0;
        } else {
            if (e.level == 1) return fail(e, "a second level-01 entry in one record");
            while (!open.empty() && entries[open.back().field].level >= e.level)
                if (!close_group()) return layout;
            if (open.empty()) return fail(e, "a second level-01 entry in one record");
            OpenGroup &parent = open.back();
            const RecordEntry &pe = entries[parent.field];
            if (pe.has_picture)
                return fail(e, "level " + std::to_string(e.level) + " under the elementary item " +
                                   std::string(pe.name()));
            if (parent.child_level == 0) parent.child_level = e.level;
            if (e.level != parent.child_level)
                return fail(e, "level " + std::to_string(e.level) + " matches no open group (its siblings are level " +
                                   std::to_string(parent.child_level) + ")");
            f.parent = static_cast<std::uint32_t>(parent.field);
            f.offset = static_cast<std::uint32_t>(parent.next_offset);  // within the limit: checked as it grew
        }

        if (e.has_picture) {
            const storage s = pictures.get(e.picture(), [](std::string_view picture) {
                storage made;
                made.bytes = picture_storage(picture, made.national);
                return made;
            });
            const bool national = s.national;
            const std::int64_t bytes = s.bytes;
            if (bytes < 0) return fail(e, "the picture \"" + std::string(e.picture()) + "\" is not one this listing lays out");
            if (!e.usage().empty() && e.usage() != (national ? "NATIONAL" : "DISPLAY"))
                return fail(e, "USAGE " + std::string(e.usage()) + " is not one this listing lays out");
            f.usage = national ? Usage::national : Usage::display;
            const auto length = static_cast<std::uint64_t>(bytes);
            if (too_large(e, length)) return layout;
            const std::uint64_t size = length * (e.occurs == 0 ? 1 : e.occurs);
            if (too_large(e, size)) return layout;
            f.length = static_cast<std::uint32_t>(length);
            f.size = static_cast<std::uint32_t>(size);
        } else if (!e.usage().empty()) {
            return fail(e, "USAGE on the group " + std::string(e.name()) + " is not one this listing lays out");
        }
        if constexpr (keep_fields) layout.fields.push_back(f);
        // An elementary item also stays open, so that an entry under it is
        // found; it has no children, so its length stays as computed.
        open.push_back({i, f.offset, f.offset, 0});
        if (e.has_picture) open.back().next_offset = std::uint64_t{f.offset} + f.length;
    }
    while (!open.empty())
        if (!close_group()) return layout;
    layout.length = record_size;
    // Groups are closed after their children: in the order of the entries for length_of.
    std::sort(layout.picked_lengths.begin(), layout.picked_lengths.end());
    return layout;
}

}  // namespace

RecordLayout lay_out_record(std::span<const RecordEntry> entries) { return lay_out<true>(entries, nullptr); }

RecordLayout lay_out_record(std::span<const RecordEntry> entries, bool (*pick)(const RecordEntry &)) {
    return lay_out<false>(entries, pick);
}

std::uint64_t RecordLayout::length_of(std::size_t i) const {
    if (!fields.empty()) return fields[i].length;
    const auto at = std::lower_bound(picked_lengths.begin(), picked_lengths.end(), std::pair<std::uint32_t, std::uint32_t>(
                                         static_cast<std::uint32_t>(i), 0));
    return at != picked_lengths.end() && at->first == i ? at->second : 0;
}

}  // namespace travolen::copybook
