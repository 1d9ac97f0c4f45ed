#include "format/data_name.h"

#include <cstring>
#include <string_view>

#include "format/line.h"
#include "format/national_text.h"

namespace travolen {

namespace {

// Leaves the current line for the continuation of a data-name: a long line
// ends with a NUL right after its text, the new line carries the hyphen of
// the indicator column and the name resumes at its own column. False when
// the page has no further line.
bool continue_name(line_builder &b, char *&pos) {
    if (!leave_line(b, pos)) return false;
    b.line[6] = '-';
    pos = b.line + b.name_col;
    return true;
}

bool is_kind_mismatch(const reccr_ctl *ctl, const line_builder &b) {
    if (ctl->national_names != 1) return ctl->prefix_national == 1;
    if (b.name_kind == form_name_kind::national) return ctl->prefix_national == 0;
    if (b.name_kind == form_name_kind::single_byte) return ctl->prefix_national == 1;
    return false;
}

char *put_prefix(reccr_ctl *ctl, line_builder &b, char *pos) {
    if (ctl->prefix_national == 1) return put_national_text(b, pos, b.prefix_text, ctl->code_set);
    return put_ascii_text(b, pos, b.prefix_text);
}

char *put_joining_hyphen(reccr_ctl *ctl, line_builder &b, char *pos) {
    if (ctl->prefix_national == 1) return put_national_text(b, pos, national_hyphen(ctl->code_set), ctl->code_set);
    return put_ascii_text(b, pos, "-");
}

}  // namespace

char *put_ascii_text(line_builder &b, char *pos, const char *text) {
    for (;;) {
        // The bytes that fit on this line are copied in one run; a name
        // that goes on past the last column continues on the next line.
        const char *end = b.line + b.last_col + 1;
        while (pos < end && *text != '\0' && *text != ' ') *pos++ = *text++;
        if (*text == '\0' || *text == ' ' || !continue_name(b, pos)) return pos;
    }
}

namespace {

// National text in one code set: the length of the character at text (from
// its first byte) and the full-width space, chosen once for a whole name.
template <uint8_t code_set>
char *put_national_in(line_builder &b, char *pos, const char *text) {
    const std::string_view space = full_width_space(code_set);
    while (*text != '\0' && *text != ' ') {
        if (text[0] == space[0]) {
            // The full-width space has no NUL, so the comparison stops at a NUL.
            size_t same = 1;
            while (same < space.size() && text[same] == space[same]) ++same;
            if (same == space.size()) {
                text += space.size();
                continue;
            }
        }
        const int n = national_unit_length(text, code_set);
        // A character cut short by the end of the text is not written.
        for (int i = 1; i < n; ++i)
            if (text[i] == '\0' || text[i] == ' ') return pos;
        if (offset_of(b, pos) + n - 1 > b.last_col && !continue_name(b, pos)) return pos;
        for (int i = 0; i < n; ++i) pos[i] = text[i];
        pos += n;
        text += n;
    }
    return pos;
}

}  // namespace

char *put_national_text(line_builder &b, char *pos, const char *text, uint8_t code_set) {
    switch (code_set) {
    case RECCR_SHIFT_JIS: return put_national_in<RECCR_SHIFT_JIS>(b, pos, text);
    case RECCR_EUC_JP: return put_national_in<RECCR_EUC_JP>(b, pos, text);
    case RECCR_UTF8_BE: return put_national_in<RECCR_UTF8_BE>(b, pos, text);
    case RECCR_UTF8_LE: return put_national_in<RECCR_UTF8_LE>(b, pos, text);
    default: return put_national_in<0>(b, pos, text);
    }
}

char *put_data_name(reccr_ctl *ctl, char *pos, line_builder &b) {
    b.name_col = static_cast<uint8_t>(offset_of(b, pos));
    if (ctl->prefix_len != 0 && is_kind_mismatch(ctl, b)) {
        ctl->status = -1;
        ctl->detail = RECCR_PREFIX_KIND;
    }
    const bool national = ctl->national_names == 1 && b.name_kind == form_name_kind::national;
    // A single-byte name that the form gives stands in the national area.
    if (!national && ctl->national_names == 1 && b.name_kind == form_name_kind::single_byte) b.name_a = b.name_j;
    const char *name = national ? b.name_j : b.name_a;
    // A prefix belongs to a name: without one, "WS-" alone would be no COBOL
    // word. A prefix that ends before its first byte (a space or NUL there)
    // adds nothing, not even its hyphen: a data-name never begins or ends
    // with one.
    const bool has_name = name[0] != '\0' && name[0] != ' ';
    bool has_prefix = has_name && ctl->prefix_len != 0 && b.prefix_text[0] != '\0' && b.prefix_text[0] != ' ';

    // The prefix is written at its real length (it ends at a NUL or space
    // before prefix_len) and is continued like the name when it is long.
    if (has_prefix && ctl->prefix_after == 0) {
        pos = put_prefix(ctl, b, pos);
        pos = put_joining_hyphen(ctl, b, pos);
    }

    if (national) {
        pos = put_national_text(b, pos, b.name_j, ctl->code_set);
        if (b.suffix_j != nullptr) pos = put_national_text(b, pos, b.suffix_j, ctl->code_set);
    } else {
        pos = put_ascii_text(b, pos, b.name_a);
        if (b.suffix_a != nullptr) pos = put_ascii_text(b, pos, b.suffix_a);
    }

    if (has_prefix && ctl->prefix_after == 1) {
        pos = put_joining_hyphen(ctl, b, pos);
        pos = put_prefix(ctl, b, pos);
    }
    return pos;
}

}  // namespace travolen
