#include "format/data_name.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "format/line.h"
#include "format/national_text.h"
#include "platform/code_set_text.h"
#include "format/text.h"

namespace travolen {

namespace {

// Leaves the current line for the continuation of a data-name: a long line
// ends right after its text, the new line carries the hyphen of the
// indicator column and the name resumes at its own column. False when the
// page has no further line.
bool continue_name(line_builder &b, char *&pos) {
    if (!leave_line(b, pos)) return false;
    pos = skip_to(b, b.line, b.name_col);
    b.line[6] = '-';
    return true;
}

bool is_kind_mismatch(const reccr_ctl *ctl, const line_builder &b) {
    if (ctl->national_names != 1) return ctl->prefix_national == 1;
    if (b.name_kind == form_name_kind::national) return ctl->prefix_national == 0;
    if (b.name_kind == form_name_kind::single_byte) return ctl->prefix_national == 1;
    return false;
}

}  // namespace

namespace {

// The room left on the line for text that starts at pos.
size_t room_at(const line_builder &b, const char *pos) {
    return static_cast<size_t>(std::max(0, b.last_col + 1 - offset_of(b, pos)));
}

// put_ascii_run for text that does not fit on the line: whatever fits on a
// line is copied in one run, and the rest continues on the next line.
[[gnu::noinline]] char *put_ascii_continued(line_builder &b, char *pos, std::string_view text) {
    while (!text.empty()) {
        const size_t room = room_at(b, pos);
        if (text.size() <= room) return copy_n(pos, text.data(), static_cast<uint16_t>(text.size()));
        pos = copy_n(pos, text.data(), static_cast<uint16_t>(room));
        text.remove_prefix(room);
        if (!continue_name(b, pos)) return pos;
    }
    return pos;
}

[[gnu::noinline]] char *put_national_continued(line_builder &b, char *pos, std::string_view text, uint8_t code_set) {
    bool fresh_line = false;
    while (!text.empty()) {
        const size_t room = room_at(b, pos);
        if (text.size() <= room) return copy_n(pos, text.data(), static_cast<uint16_t>(text.size()));
        // The whole characters that fit; a character wider than a whole
        // continuation line is written there all the same.
        int fit = national_boundary(text.data(), static_cast<int>(room), code_set);
        if (fit == 0 && fresh_line) fit = std::min<int>(platform::character_bytes(static_cast<unsigned char>(text[0]), code_set), static_cast<int>(text.size()));
        pos = copy_n(pos, text.data(), static_cast<uint16_t>(fit));
        text.remove_prefix(static_cast<size_t>(fit));
        if (text.empty() || !continue_name(b, pos)) return pos;
        fresh_line = true;
    }
    return pos;
}

}  // namespace

// Both write text that fits on the line (nearly every name) with one copy
// here; only text that goes on past the last column takes the loop.
char *put_ascii_run(line_builder &b, char *pos, std::string_view text) {
    if (text.size() <= room_at(b, pos)) return copy_n(pos, text.data(), static_cast<uint16_t>(text.size()));
    return put_ascii_continued(b, pos, text);
}

char *put_national_run(line_builder &b, char *pos, std::string_view text, uint8_t code_set) {
    if (text.size() <= room_at(b, pos)) return copy_n(pos, text.data(), static_cast<uint16_t>(text.size()));
    return put_national_continued(b, pos, text, code_set);
}

char *put_ascii_text(line_builder &b, char *pos, const char *text) {
    return put_ascii_run(b, pos, {text, std::strcspn(text, " ")});
}

char *put_national_text(line_builder &b, char *pos, const char *text, uint8_t code_set) {
    for (std::string_view run; !(run = next_national_run(text, code_set)).empty();)
        pos = put_national_run(b, pos, run, code_set);
    return pos;
}

namespace {

std::string_view ready_prefix(const line_builder &b) { return {b.prefix_text, b.prefix_ready_len}; }

char *put_prefix(reccr_ctl *ctl, line_builder &b, char *pos) {
    if (ctl->prefix_national == 1) return put_national_run(b, pos, ready_prefix(b), ctl->code_set);
    return put_ascii_run(b, pos, ready_prefix(b));
}

char *put_joining_hyphen(reccr_ctl *ctl, line_builder &b, char *pos) {
    if (ctl->prefix_national == 1) return put_national_run(b, pos, national_hyphen(ctl->code_set), ctl->code_set);
    return put_ascii_run(b, pos, "-");
}

}  // namespace

void make_prefix_ready(const reccr_ctl *ctl, line_builder &b) {
    // A prefix given is one of at least one byte, even when nothing of it is
    // written (full-width spaces only): its hyphen is written all the same.
    b.prefix_given = b.prefix_text[0] != '\0' && b.prefix_text[0] != ' ' ? 1 : 0;
    const size_t length = ctl->prefix_national == 1 ? static_cast<size_t>(make_national_ready(b.prefix_text, ctl->code_set))
                                                    : std::strcspn(b.prefix_text, " ");
    b.prefix_ready_len = static_cast<uint8_t>(length);
}

namespace {

// The name and its suffix. Only attribute entries bear a suffix: an item's
// own entry takes no run for it.
char *put_name_and_suffix(const reccr_ctl *ctl, line_builder &b, char *pos, bool national, std::string_view name) {
    if (national) {
        pos = put_national_run(b, pos, name, ctl->code_set);
        if (b.suffix_j.length != 0) pos = put_national_run(b, pos, {b.suffix_j.bytes, b.suffix_j.length}, ctl->code_set);
    } else {
        pos = put_ascii_run(b, pos, name);
        if (b.suffix_a.length != 0) pos = put_ascii_run(b, pos, {b.suffix_a.bytes, b.suffix_a.length});
    }
    return pos;
}

}  // namespace

char *put_data_name(reccr_ctl *ctl, char *pos, line_builder &b) {
    b.name_col = static_cast<uint8_t>(offset_of(b, pos));
    const bool national = ctl->national_names == 1 && b.name_kind == form_name_kind::national;
    // A single-byte name that the form gives stands in the national area.
    const bool form_single_byte = !national && ctl->national_names == 1 && b.name_kind == form_name_kind::single_byte;
    const std::string_view name = national || form_single_byte ? std::string_view(b.national_name, b.national_len)
                                                               : std::string_view(b.ascii_name, b.ascii_len);
    // Most records are written without a prefix: nothing else to weigh.
    if (ctl->prefix_len == 0) return put_name_and_suffix(ctl, b, pos, national, name);

    if (is_kind_mismatch(ctl, b)) {
        ctl->status = -1;
        ctl->detail = RECCR_PREFIX_KIND;
    }
    // A prefix belongs to a name: without one, "WS-" alone would be no COBOL
    // word. A national name the form gives is one even when nothing of it
    // is written (full-width spaces only). A prefix that ends before its
    // first byte (a space or NUL there) adds nothing, not even its hyphen: a
    // data-name never begins or ends with one.
    const bool has_name = national || !name.empty();
    const bool has_prefix = has_name && b.prefix_given == 1;

    // The prefix is written at its real length (it ends at a NUL or space
    // before prefix_len) and is continued like the name when it is long.
    if (has_prefix && ctl->prefix_after == 0) {
        pos = put_prefix(ctl, b, pos);
        pos = put_joining_hyphen(ctl, b, pos);
    }
    pos = put_name_and_suffix(ctl, b, pos, national, name);
    if (has_prefix && ctl->prefix_after == 1) {
        pos = put_joining_hyphen(ctl, b, pos);
        pos = put_prefix(ctl, b, pos);
    }
    return pos;
}

}  // namespace travolen
