#include "check/word_rules.h"

#include <string>

#include "copybook/written_text.h"

namespace travolen::copybook {

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// A hyphen or an underscore joins the parts of a word; neither may stand at
// its start or end.
bool is_joiner(char c) { return c == '-' || c == '_'; }

void add(findings &out, std::size_t entry, std::string message) {
    out.push_back(finding{entry, cause_key::name, std::move(message)});
}

// The first character that no COBOL word may hold, or an empty text.
std::string_view first_foreign_character(std::string_view name, std::uint8_t code_set) {
    for (std::size_t at = 0; at < name.size();) {
        std::size_t bytes = character_bytes(name, at, code_set);
        char c = name[at];
        bool national = static_cast<unsigned char>(c) >= 0x80;
        if (!national && !is_ascii_letter(c) && !is_digit(c) && !is_joiner(c)) return name.substr(at, bytes);
        at += bytes;
    }
    return {};
}

bool has_letter(std::string_view name) {
    for (char c : name) {
        if (is_ascii_letter(c) || static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

bool is_ascii(std::string_view name) {
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

void check_data_name(std::string_view name, std::size_t entry, const dialect &d, std::uint8_t code_set,
                     findings &out) {
    if (name == "FILLER" || name.empty()) return;
    if (is_ascii(name) && is_reserved(d, name)) {
        add(out, entry, "data-name " + quoted(name) + " is a reserved word of the " + std::string(d.name) +
                            " dialect");
    }
    if (name.size() > d.word_bytes) {
        add(out, entry, "data-name " + quoted(name) + " is " + std::to_string(name.size()) +
                            " bytes long; the " + std::string(d.name) + " dialect allows " +
                            std::to_string(d.word_bytes) + " bytes");
    }
    std::string_view foreign = first_foreign_character(name, code_set);
    if (!foreign.empty()) {
        add(out, entry, "data-name " + quoted(name) + " holds " + quoted(foreign) +
                            ", which a COBOL word cannot hold (letters, digits and hyphens only)");
    } else if (is_joiner(name.front()) || is_joiner(name.back())) {
        add(out, entry, "data-name " + quoted(name) + " " + (is_joiner(name.front()) ? "begins" : "ends") +
                            " with " + quoted(is_joiner(name.front()) ? name.substr(0, 1) : name.substr(name.size() - 1)) +
                            ", which a COBOL word cannot");
    } else if (!has_letter(name)) {
        add(out, entry, "data-name " + quoted(name) + " has no letter, so it is no COBOL word");
    }
}

}  // namespace travolen::copybook
