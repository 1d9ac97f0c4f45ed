#include "check/word_rules.h"

#include <cstdio>
#include <string>

#include "copybook/written_text.h"
#include "platform/code_set_text.h"
#include "platform/shown_text.h"
#include "travolen.h"

namespace travolen::copybook {

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// A hyphen or an underscore joins the parts of a word; neither may stand at
// its start or end.
bool is_joiner(char c) { return c == '-' || c == '_'; }

void add(findings &out, std::size_t entry, name_fault fault, std::string message, std::size_t at = 0,
         std::size_t bytes = 0) {
    finding f{entry, cause_key::name, std::move(message), fault};
    f.at = at;
    f.bytes = bytes;
    out.push_back(std::move(f));
}

// Where the first character that no COBOL word may hold starts; npos: none.
std::size_t first_foreign_character(std::string_view name, std::uint8_t code_set, bool one_byte_characters) {
    if (one_byte_characters) {
        for (std::size_t at = 0; at < name.size(); ++at)
            if (!is_ascii_letter(name[at]) && !is_digit(name[at]) && !is_joiner(name[at])) return at;
        return std::string_view::npos;
    }
    for (std::size_t at = 0; at < name.size();) {
        char c = name[at];
        bool national = static_cast<unsigned char>(c) >= 0x80;
        if (!national && !is_ascii_letter(c) && !is_digit(c) && !is_joiner(c)) return at;
        at += character_bytes(name, at, code_set);
    }
    return std::string_view::npos;
}

// GnuCOBOL's scanner takes the second byte of a Shift_JIS character for the
// ASCII character of that value, and stops at "@", "[", "\", "]", "^", "`",
// "{", "|", "}" and "~": a name holding one cannot be compiled. Where such a
// character starts, or npos.
std::size_t first_unreadable_character(std::string_view name, std::uint8_t code_set) {
    if (code_set != RECCR_SHIFT_JIS) return std::string_view::npos;
    for (std::size_t at = 0; at < name.size();) {
        std::size_t bytes = character_bytes(name, at, code_set);
        if (bytes == 2) {
            unsigned char second = static_cast<unsigned char>(name[at + 1]);
            if (second == 0x40 || (second >= 0x5B && second <= 0x5E) || second == 0x60 ||
                (second >= 0x7B && second <= 0x7E))
                return at;
        }
        at += bytes;
    }
    return std::string_view::npos;
}

// Where the last character starts.
std::size_t last_character(std::string_view name, std::uint8_t code_set) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < name.size(); at += character_bytes(name, at, code_set)) last = at;
    return last;
}

bool has_letter_or_hyphen(std::string_view name) {
    for (char c : name) {
        if (is_ascii_letter(c) || is_joiner(c) || static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

std::string byte_values(std::string_view character) {
    std::string text;
    for (char c : character) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%s0x%02X", text.empty() ? "" : " ", static_cast<unsigned char>(c));
        text += hex;
    }
    return text;
}

// COB-CRT-STATUS may name a numeric item of 4 digits or more, or another
// item of 4 bytes (a group too): cobc then takes it for the CRT STATUS item.
bool is_crt_status_item(const RecordEntry &e, std::uint64_t bytes) {
    bool numeric = e.has_picture && e.picture().find_first_of("XxNn") == std::string_view::npos &&
                   e.picture().find('9') != std::string_view::npos;
    return numeric ? bytes >= 4 : bytes == 4;
}

}  // namespace

void check_data_name(const RecordEntry &e, bool ascii, std::uint64_t bytes, std::size_t entry, const dialect &d,
                     std::uint8_t code_set, findings &out) {
    std::string_view name = e.name();
    if (e.is_filler()) return;
    // How the findings name it, made only for a name that has a fault.
    auto shown = [name, code_set] { return "data-name " + platform::quoted_one_line(name, code_set); };
    // ASCII of one byte a character (every code set that has national
    // text): the rules below need no walk through its characters.
    const bool one_byte_characters = ascii && platform::character_bytes('A', code_set) == 1;
    if (ascii) {
        switch (use_of_word(d, name)) {
        case word_use::data_name: break;
        case word_use::reserved:
            add(out, entry, name_fault::reserved, shown() + " is a reserved word of the " + std::string(d.name) + " dialect");
            break;
        case word_use::directive:
            add(out, entry, name_fault::reserved,
                shown() + " is a word of the compiler's text directives, which cobc acts on wherever it stands");
            break;
        case word_use::register_:
            if (is_crt_status_item(e, bytes) && same_letters(name, crt_status_register)) break;
            add(out, entry, name_fault::reserved,
                shown() + " is the name of a register of the compiler in the " + std::string(d.name) +
                    " dialect, so no plain reference can use it");
            break;
        }
    }
    if (name.size() > d.word_bytes) {
        finding f{entry, cause_key::name,
                  shown() + " is " + std::to_string(name.size()) + " bytes long; the " + std::string(d.name) +
                      " dialect allows " + std::to_string(d.word_bytes) + " bytes",
                  name_fault::too_long};
        f.allowed_bytes = d.word_bytes;
        out.push_back(std::move(f));
    }
    if (std::size_t at = one_byte_characters ? std::string_view::npos : first_unreadable_character(name, code_set);
        at != std::string_view::npos) {
        std::string_view character = name.substr(at, 2);
        add(out, entry, name_fault::unreadable,
            shown() + " holds " + platform::quoted_one_line(character, code_set) + " (" + byte_values(character) +
                "), whose second byte GnuCOBOL cannot read in Shift_JIS source, so cobc cannot compile it",
            at, character.size());
    }
    const std::size_t last = one_byte_characters ? name.size() - 1 : last_character(name, code_set);
    if (std::size_t at = first_foreign_character(name, code_set, one_byte_characters); at != std::string_view::npos) {
        std::size_t bytes = character_bytes(name, at, code_set);
        add(out, entry, name_fault::character,
            shown() + " holds " + platform::quoted_one_line(name.substr(at, bytes), code_set) +
                ", which a COBOL word cannot hold (letters, digits and hyphens only)",
            at, bytes);
    } else if (is_joiner(name.front())) {
        add(out, entry, name_fault::edge_hyphen,
            shown() + " begins with " + platform::quoted_one_line(name.substr(0, 1), code_set) + ", which a COBOL word cannot", 0, 1);
    } else if (last + 1 == name.size() && is_joiner(name[last])) {
        add(out, entry, name_fault::edge_hyphen,
            shown() + " ends with " + platform::quoted_one_line(name.substr(last), code_set) + ", which a COBOL word cannot", last, 1);
    } else if (!has_letter_or_hyphen(name)) {
        add(out, entry, name_fault::number, shown() + " has no letter or hyphen, so cobc reads a number there");
    }
}

}  // namespace travolen::copybook
