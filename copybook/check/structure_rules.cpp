#include "check/structure_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "copybook/written_text.h"

namespace travolen::copybook {

namespace {

// Not "0" + std::to_string(level): GCC 12 takes that for an overlapping copy
// (a false -Wrestrict).
std::string level_text(unsigned level) {
    std::string text = std::to_string(level);
    if (level < 10) text.insert(0, 1, '0');
    return text;
}

// An entry on the path from the record to the entry being looked at.
struct open_entry {
    std::size_t index;
    int occurs_depth;         // OCCURS on the path, this entry included
    std::size_t first_child;  // its children's place in the sibling names
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Data-names compare without regard to the case of ASCII letters.
int compare_names(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        char x = upper(a[i]), y = upper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The named children of the groups on the path, each group's after those of
// the groups above it: when a group is closed its children are the tail.
class sibling_names {
public:
    explicit sibling_names(std::span<const RecordEntry> entries) : entries_(entries) {}

    std::size_t mark() const { return names_.size(); }
    void add(std::size_t entry) { names_.push_back(entry); }

    // The group whose children begin at `mark` is closed: a finding for each
    // child whose data-name an earlier child has.
    void close(std::size_t group, std::size_t mark, findings &out) {
        auto first = names_.begin() + static_cast<std::ptrdiff_t>(mark);
        std::sort(first, names_.end(), [&](std::size_t a, std::size_t b) {
            int order = compare_names(entries_[a].name, entries_[b].name);
            return order != 0 ? order < 0 : a < b;
        });
        for (auto at = first; at != names_.end();) {
            auto same = at + 1;
            while (same != names_.end() && compare_names(entries_[*same].name, entries_[*at].name) == 0) {
                const RecordEntry &e = entries_[*same];
                out.push_back({*same, cause_key::name,
                               "data-name " + quoted(e.name) + " is given to two children of " +
                                   quoted(entries_[group].name) + " (the other on line " +
                                   std::to_string(entries_[*at].first_line) +
                                   " of the record), which no qualification can tell apart"});
                ++same;
            }
            at = same;
        }
        names_.erase(first, names_.end());
    }

private:
    std::span<const RecordEntry> entries_;
    std::vector<std::size_t> names_;
};

}  // namespace

void check_structure(std::span<const RecordEntry> entries, const dialect &d, findings &out) {
    std::vector<open_entry> path;
    sibling_names siblings(entries);
    auto close = [&] {
        siblings.close(path.back().index, path.back().first_child, out);
        path.pop_back();
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RecordEntry &e = entries[i];
        if (e.level > static_cast<unsigned>(d.max_level)) {
            out.push_back({i, cause_key::level,
                           "level number " + level_text(e.level) + " of " + quoted(e.name) + " is above " +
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
                           "level " + level_text(e.level) + " of " + quoted(e.name) +
                               " returns to a level that no entry above it has, so the levels do not nest "
                               "(was the group of these items passed over?); give it the level of a group "
                               "above it"});
        }
        if (i > 0 && path.empty()) {
            out.push_back({i, cause_key::level,
                           quoted(e.name) + " at level " + level_text(e.level) +
                               " stands outside the record; give it a level below the record's"});
        }
        if (!path.empty()) {
            const RecordEntry &parent = entries[path.back().index];
            if (parent.has_picture && path.back().index + 1 == i) {
                out.push_back({i, cause_key::level,
                               quoted(e.name) + " at level " + level_text(e.level) + " is placed under " +
                                   quoted(parent.name) + ", which has a picture (PIC " + parent.picture +
                                   ") and so cannot have children; give it the level of " + quoted(parent.name) +
                                   ", or make that item a group"});
            }
            if (!e.is_filler() && !e.name.empty()) siblings.add(i);
        }
        int depth = (path.empty() ? 0 : path.back().occurs_depth) + (e.occurs > 0 ? 1 : 0);
        if (e.occurs > 0 && depth > d.max_occurs_depth) {
            out.push_back({i, cause_key::occurs,
                           quoted(e.name) + " is the " + std::to_string(depth) + "th OCCURS nested in one "
                               "another; the " + std::string(d.name) + " dialect allows " +
                               std::to_string(d.max_occurs_depth) + "; repeat fewer of its groups"});
        }
        bool has_children = i + 1 < entries.size() && entries[i + 1].level > e.level;
        if (!e.has_picture && !has_children) {
            out.push_back({i, i == 0 ? cause_key::name : cause_key::item,
                           quoted(e.name) + " is a group without items under it; give it items at a deeper "
                               "level, or a class and a length"});
        }
        path.push_back(open_entry{i, depth, siblings.mark()});
    }
    while (!path.empty()) close();
}

}  // namespace travolen::copybook
