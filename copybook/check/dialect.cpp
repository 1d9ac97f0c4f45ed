#include "copybook/dialect.h"

#include <algorithm>
#include <array>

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

}  // namespace

const dialect *find_dialect(std::string_view name) {
    for (const dialect &d : dialects()) {
        if (d.name == name) return &d;
    }
    return nullptr;
}

std::string_view dialect_names() { return "default, cobol85, cobol2002, cobol2014, ibm, mf"; }

bool is_reserved(const dialect &d, std::string_view word) {
    // No reserved word is longer than this; the upper-case copy stays on the stack.
    constexpr std::size_t longest_word = 40;
    if (word.size() > longest_word) return false;
    char upper[longest_word];
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return std::binary_search(d.reserved.begin(), d.reserved.end(), std::string_view(upper, word.size()));
}

}  // namespace travolen::copybook
