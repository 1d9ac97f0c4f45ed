#include "check/structure_rules.h"

#include <cstdint>
#include <string>
#include <vector>

#include "copybook/written_text.h"
#include "platform/shown_text.h"

namespace travolen::copybook {

namespace {

// Not "0" + std::to_string(level): GCC 12 takes that for an overlapping copy
// (a false -Wrestrict).
std::string level_text(unsigned level) {
    std::string text = std::to_string(level);
    if (level < 10) text.insert(0, 1, '0');
    return text;
}

// An entry as messages show it: its data-name, or what it is without one.
std::string shown(const RecordEntry &e, std::uint8_t code_set) {
    return e.name().empty() ? std::string("the entry without a data-name") : platform::quoted_one_line(e.name(), code_set);
}

// An entry on the path from the record to the entry being looked at.
struct open_entry {
    std::size_t index;
    int occurs_depth;  // OCCURS on the path, this entry included
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Data-names compare without regard to the case of ASCII letters.
bool same_name(const RecordEntry &a, const RecordEntry &b) {
    if (a.name().size() != b.name().size()) return false;
    for (std::size_t i = 0; i < a.name().size(); ++i) {
        if (upper(a.name()[i]) != upper(b.name()[i])) return false;
    }
    return true;
}

// A hash that names equal without regard to ASCII case share (FNV-1a).
std::size_t folded_hash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(upper(c))) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

// Finds the data-names that no reference can reach: a reference names an
// entry by its data-name, qualified by the data-names of groups above it
// (nearest first, any of them left out), and must name one entry alone. The
// fullest qualification of an entry names another entry of the same
// data-name too when every group above the first, in order, is also above
// the other: siblings of one name (both), or G{X, Y{X}} (the first X, as
// "X IN G" is also the second). Of two that name each other the later one is
// reported, so that changing it mends both.
class qualification {
public:
    qualification(std::span<const RecordEntry> entries, std::uint8_t code_set)
        : entries_(entries), code_set_(code_set), parent_(entries.size(), unset) {}

    void set_parent(std::size_t entry, std::size_t parent) { parent_[entry] = static_cast<std::uint32_t>(parent); }

    void check(findings &out) const {
        // Entries of one data-name found by sorting the named entries by the
        // hash of their case-folded name, the entry's index below it: a
        // sort passes over a store a quarter the size of a hash table's in
        // order, where a table would be read at a random place for every
        // entry (a cache miss each, in a large record). The sort is stable
        // (by the hash's bytes, lowest first), so entries of one hash stay
        // in the order of the record. Indices of 32 bits: no record has
        // that many entries (each is tens of bytes in memory).
        std::vector<std::uint64_t> keys;
        keys.reserve(entries_.size());
        for (std::uint32_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].is_filler())
                keys.push_back(std::uint64_t{static_cast<std::uint32_t>(folded_hash(entries_[i].name()))} << 32 | i);
        sort_by_hash(keys);
        std::vector<std::uint32_t> same;  // the entries of one data-name, in the order of the record
        for (std::size_t run = 0; run < keys.size();) {
            std::size_t run_end = run + 1;
            while (run_end < keys.size() && keys[run_end] >> 32 == keys[run] >> 32) ++run_end;
            // Names of one hash are mostly one name; each taken is marked
            // by setting its index to unset.
            for (std::size_t first = run; run_end - run > 1 && first < run_end; ++first) {
                const auto head = static_cast<std::uint32_t>(keys[first]);
                if (head == unset) continue;
                same.assign(1, head);
                for (std::size_t k = first + 1; k < run_end; ++k) {
                    const auto other = static_cast<std::uint32_t>(keys[k]);
                    if (other == unset || !same_name(entries_[head], entries_[other])) continue;
                    same.push_back(other);
                    keys[k] |= unset;
                }
                if (same.size() > 1) report_ambiguous(same, out);
            }
            run = run_end;
        }
    }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    static constexpr std::uint32_t unset = static_cast<std::uint32_t>(-1);

    // Sorts keys by their upper 32 bits (the hash), keeping the order of
    // keys of one hash: one counting pass per byte of the hash, the counts
    // of all four bytes taken in one read of the keys.
    static void sort_by_hash(std::vector<std::uint64_t> &keys) {
        std::size_t count[4][257] = {};
        for (std::uint64_t k : keys)
            for (unsigned b = 0; b < 4; ++b) ++count[b][((k >> (32 + 8 * b)) & 0xFF) + 1];
        std::vector<std::uint64_t> sorted(keys.size());
        for (unsigned b = 0; b < 4; ++b) {
            std::size_t *at = count[b];
            for (std::size_t v = 1; v < 257; ++v) at[v] += at[v - 1];
            const unsigned shift = 32 + 8 * b;
            for (std::uint64_t k : keys) sorted[at[(k >> shift) & 0xFF]++] = k;
            keys.swap(sorted);
        }
    }

    // Of the entries of one data-name, each that no qualification tells
    // apart from another; of two that name each other the later one.
    void report_ambiguous(std::span<const std::uint32_t> same, findings &out) const {
        for (std::uint32_t e : same) {
            for (std::uint32_t other : same) {
                if (e == other || !reaches(e, other)) continue;
                if (reaches(other, e) && other > e) continue;
                out.push_back(ambiguous(e, other));
                break;
            }
        }
    }

    // The entry `entry` is written under; none for the record.
    std::size_t parent_of(std::size_t entry) const { return parent_[entry] == unset ? none : parent_[entry]; }

    // The next group above `entry` that has a data-name a reference can use.
    std::size_t named_parent(std::size_t entry) const {
        std::size_t p = parent_of(entry);
        while (p != none && entries_[p].is_filler()) p = parent_of(p);
        return p;
    }

    // True when the fullest qualification of `entry` also names `other`.
    bool reaches(std::size_t entry, std::size_t other) const {
        std::size_t theirs = named_parent(other);
        for (std::size_t mine = named_parent(entry); mine != none; mine = named_parent(mine)) {
            while (theirs != none && !same_name(entries_[theirs], entries_[mine])) theirs = named_parent(theirs);
            if (theirs == none) return false;
            theirs = named_parent(theirs);
        }
        return true;
    }

    finding ambiguous(std::size_t e, std::size_t other) const {
        const RecordEntry &entry = entries_[e];
        std::string where = "(the other on line " + std::to_string(entries_[other].first_line) + " of the record)";
        finding f{e, cause_key::name, {}, name_fault::ambiguous};
        std::size_t parent = parent_of(e);
        if (parent != none && parent == parent_of(other)) {
            f.message = "data-name " + platform::quoted_one_line(entry.name(), code_set_) + " is given to two children of " +
                        shown(entries_[parent], code_set_) + " " + where + ", which no qualification can tell apart";
            return f;
        }
        std::string reference(entry.name());
        for (std::size_t p = named_parent(e); p != none; p = named_parent(p)) (reference += " IN ") += entries_[p].name();
        f.message = "data-name " + platform::quoted_one_line(entry.name(), code_set_) + " is also given to another entry " +
                    where + ", which " + platform::quoted_one_line(reference, code_set_) + " names too, so no qualification can tell this one apart";
        return f;
    }

    std::span<const RecordEntry> entries_;
    std::uint8_t code_set_;
    std::vector<std::uint32_t> parent_;  // the entry each is written under; unset for the record
};

}  // namespace

void check_structure(std::span<const RecordEntry> entries, const dialect &d, item_source items, std::uint8_t code_set,
                     findings &out) {
    std::vector<open_entry> path;
    qualification names(entries, code_set);
    auto shown = [code_set](const RecordEntry &e) { return copybook::shown(e, code_set); };
    auto close = [&] { path.pop_back(); };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RecordEntry &e = entries[i];
        if (e.level > static_cast<unsigned>(d.max_level)) {
            out.push_back({i, cause_key::level,
                           "level number " + level_text(e.level) + " of " + shown(e) + " is above " +
                               std::to_string(d.max_level) + "; the form nests too deep here (an OCCURS wrapper "
                               "or a split national item adds a level), so use fewer levels"});
        }
        bool popped = false;
        while (!path.empty() && entries[path.back().index].level > e.level) {
            close();
            popped = true;
        }
        if (!path.empty() && entries[path.back().index].level == e.level) {
            close();
        } else if (popped && !path.empty()) {
            out.push_back({i, cause_key::level,
                           "level " + level_text(e.level) + " of " + shown(e) +
                               " returns to a level that no entry above it has, so the levels do not nest "
                               "(was the group of these items passed over?); give it the level of a group "
                               "above it"});
        }
        if (i > 0 && path.empty()) {
            out.push_back({i, cause_key::level,
                           shown(e) + " at level " + level_text(e.level) +
                               " stands outside the record; give it a level below the record's"});
        }
        if (!path.empty()) {
            const RecordEntry &parent = entries[path.back().index];
            if (parent.has_picture && path.back().index + 1 == i) {
                std::string what = "give it the level of " + shown(parent);
                std::string other_way = ", or make that item a group";
                if (items == item_source::type_and_field_len) {
                    // Only this item given that level would leave the items
                    // after it under the same item returning to a level that
                    // no item on the way has: they all take it.
                    what = "give it, and every item written under " + shown(parent) + " after it, the level of " +
                           shown(parent);
                    // Retrieval mode 2 writes no item as a group: the item
                    // above can only be passed over, and then the items
                    // under it take its place. An entry after them at its
                    // level or above would then return to a level that no
                    // item on the way has, which the form reader refuses.
                    std::size_t after = i;
                    while (after < entries.size() && entries[after].level > parent.level) ++after;
                    other_way = after < entries.size()
                                    ? std::string(": retrieval mode 2 writes no group")
                                    : ", or, if " + shown(parent) + " is meant as a group, give it a \"type\" "
                                          "that is not written (such as 0, a group's own), as retrieval mode 2 "
                                          "writes no group";
                }
                out.push_back({i, cause_key::level,
                               shown(e) + " at level " + level_text(e.level) + " is placed under " +
                                   shown(parent) + ", which has a picture (PIC " + std::string(parent.picture()) +
                                   ") and so cannot have children; " + what + other_way});
            }
            names.set_parent(i, path.back().index);
        }
        int depth = (path.empty() ? 0 : path.back().occurs_depth) + (e.occurs > 0 ? 1 : 0);
        if (e.occurs > 0 && depth > d.max_occurs_depth) {
            out.push_back({i, cause_key::occurs,
                           shown(e) + " is the " + std::to_string(depth) + "th OCCURS nested in one "
                               "another; the " + std::string(d.name) + " dialect allows " +
                               std::to_string(d.max_occurs_depth) + "; repeat fewer of its groups"});
        }
        bool has_children = i + 1 < entries.size() && entries[i + 1].level > e.level;
        if (!e.has_picture && !has_children) {
            out.push_back({i, i == 0 ? cause_key::name : cause_key::item,
                           shown(e) + " is a group without items under it; give it items at a deeper "
                               "level, or a class and a length"});
        }
        path.push_back(open_entry{i, depth});
    }
    names.check(out);
}

}  // namespace travolen::copybook
