#include "copybook/dialect.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "check/reserved_words.h"

namespace travolen::copybook {

namespace {

// The limits, as cobc 3 enforces them with each -std: words of 63 bytes by
// default and in the ibm and mf dialects, 31 in COBOL 2002 and 2014, 30 in
// COBOL 85; 38 digits and 16 nested OCCURS everywhere; level numbers up to 49.
struct dialect_limits {
    std::string_view name;
    std::size_t word_bytes;
};
constexpr std::array<dialect_limits, 6> limits{{
    {"default", 63},
    {"cobol85", 30},
    {"cobol2002", 31},
    {"cobol2014", 31},
    {"ibm", 63},
    {"mf", 63},
}};

constexpr int max_digits = 38;
constexpr int max_occurs_depth = 16;
constexpr int max_level = 49;

std::array<dialect, limits.size()> make_dialects() {
    std::array<dialect, limits.size()> out{};
    for (std::size_t i = 0; i < limits.size(); ++i) {
        out[i] = dialect{limits[i].name, limits[i].word_bytes, max_digits, max_occurs_depth, max_level, {}};
        for (const reserved_list &list : reserved_lists()) {
            if (list.dialect == limits[i].name) out[i].reserved = list.words;
        }
    }
    return out;
}

const std::array<dialect, limits.size()> &dialects() {
    static const std::array<dialect, limits.size()> all = make_dialects();
    return all;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// Words that cobc takes for itself although --list-reserved does not list
// them: the text directives PROCESS (except under -std=mf, whose list has it)
// and INCLUDE (it copies a file, as COPY does), the listing directive TITLE
// of the default dialect (an item of that name is accepted, but no statement
// can name it; the ibm and mf lists have the word), the register
// COB-CRT-STATUS (cobc refuses an item of that name that is not 4
// characters long), and the registers that the default, ibm and mf dialects
// define, which a data-name then shadows: every plain reference to it is
// ambiguous.
struct compiler_word {
    std::string_view word;
    word_use use;
    bool all_dialects;  // false: default, ibm and mf only
    std::string_view except;  // a dialect whose word list has it already
};
constexpr std::array<compiler_word, 11> compiler_words{{
    {"PROCESS", word_use::directive, true, "mf"},
    {"INCLUDE", word_use::directive, true, ""},
    {"TITLE", word_use::directive, false, ""},
    {"COB-CRT-STATUS", word_use::register_, true, ""},
    {"RETURN-CODE", word_use::register_, false, ""},
    {"SORT-RETURN", word_use::register_, false, ""},
    {"TALLY", word_use::register_, false, ""},
    {"WHEN-COMPILED", word_use::register_, false, ""},
    {"XML-CODE", word_use::register_, false, ""},
    {"JSON-CODE", word_use::register_, false, ""},
    {"NUMBER-OF-CALL-PARAMETERS", word_use::register_, false, ""},
}};

bool defines_registers(const dialect &d) { return d.name == "default" || d.name == "ibm" || d.name == "mf"; }

}  // namespace

const dialect *find_dialect(std::string_view name) {
    for (const dialect &d : dialects()) {
        if (same_word(d.name, name)) return &d;
    }
    return nullptr;
}

std::string_view dialect_names() { return "default, cobol85, cobol2002, cobol2014, ibm, mf"; }

namespace {

// A hash of a word in capitals (FNV-1a).
std::uint32_t word_hash(std::string_view capitals) {
    std::uint32_t h = 2166136261u;
    for (char c : capitals) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// The reserved words of one dialect in an open-addressed table keyed by
// their hash: every data-name of a record is looked up, and a word is found
// (or not) with one or two compares where a binary search takes nine. Of a
// fixed size, so that making it allocates nothing.
class word_table {
public:
    static constexpr std::size_t slots = 2048;  // at least twice the longest list's words

    explicit word_table(std::span<const std::string_view> words) : words_(words) {
        slots_.fill(empty);
        for (std::size_t i = 0; i < words.size(); ++i) {
            std::size_t at = word_hash(words[i]) & (slots - 1);
            while (slots_[at] != empty) at = (at + 1) & (slots - 1);
            slots_[at] = static_cast<std::uint16_t>(i);
        }
    }

    // capitals: the word in capitals; hash: its word_hash.
    bool contains(std::string_view capitals, std::uint32_t hash) const {
        for (std::size_t at = hash & (slots - 1); slots_[at] != empty; at = (at + 1) & (slots - 1)) {
            if (words_[slots_[at]] == capitals) return true;
        }
        return false;
    }

private:
    static constexpr std::uint16_t empty = 0xFFFF;
    std::span<const std::string_view> words_;
    std::array<std::uint16_t, slots> slots_;  // index into words_, or empty
};

// The table of one of the dialects above, made when a record is first
// checked against it; null for a dialect made elsewhere or a list too long
// for the table (looked up by binary search then).
const word_table *table_of(const dialect &d) {
    const auto &all = dialects();
    if (&d < all.data() || &d >= all.data() + all.size() || 2 * d.reserved.size() > word_table::slots) return nullptr;
    const std::size_t i = static_cast<std::size_t>(&d - all.data());
    static std::array<std::once_flag, limits.size()> made;
    static std::array<std::optional<word_table>, limits.size()> tables;
    // Once made, a table is found with one load: every data-name asks.
    static std::array<std::atomic<const word_table *>, limits.size()> made_tables{};
    if (const word_table *table = made_tables[i].load(std::memory_order_acquire)) return table;
    std::call_once(made[i], [&] {
        tables[i].emplace(all[i].reserved);
        made_tables[i].store(&*tables[i], std::memory_order_release);
    });
    return &*tables[i];
}

}  // namespace

bool is_reserved(const dialect &d, std::string_view word) {
    // No reserved word is longer than this; the upper-case copy stays on the stack.
    constexpr std::size_t longest_word = 40;
    if (word.size() > longest_word) return false;
    char capitals[longest_word];
    // Upper-cased and hashed in one pass (word_hash of the capitals).
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < word.size(); ++i) {
        capitals[i] = upper(word[i]);
        hash = (hash ^ static_cast<unsigned char>(capitals[i])) * 16777619u;
    }
    const std::string_view key(capitals, word.size());
    if (const word_table *table = table_of(d)) return table->contains(key, hash);
    return std::binary_search(d.reserved.begin(), d.reserved.end(), key);
}

word_use use_of_word(const dialect &d, std::string_view word) {
    if (is_reserved(d, word)) return word_use::reserved;
    // Most data-names have a length that no compiler word has.
    constexpr std::uint64_t compiler_word_lengths = [] {
        std::uint64_t lengths = 0;
        for (const compiler_word &w : compiler_words) lengths |= std::uint64_t{1} << w.word.size();
        return lengths;
    }();
    if (word.size() >= 64 || (compiler_word_lengths >> word.size() & 1) == 0) return word_use::data_name;
    for (const compiler_word &w : compiler_words) {
        if (!same_word(w.word, word) || w.except == d.name) continue;
        if (w.all_dialects || defines_registers(d)) return w.use;
    }
    return word_use::data_name;
}

}  // namespace travolen::copybook
