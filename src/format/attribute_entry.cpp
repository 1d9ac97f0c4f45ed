#include "format/attribute_entry.h"

#include <string_view>

#include "format/data_name.h"
#include "format/line.h"
#include "format/text.h"
#include "state/work_block.h"

namespace travolen {

namespace {

constexpr int pic_offset = 52;

constexpr std::string_view ascii_suffixes[3] = {"-MODE", "-OPTION", "-COLOR"};

// A full-width hyphen and the words for display, emphasis and colour.
constexpr std::string_view euc_suffixes[3] = {"\xA1\xDD\xC9\xBD\xBC\xA8", "\xA1\xDD\xB6\xAF\xC4\xB4",
                                         "\xA1\xDD\xBF\xA7"};
constexpr std::string_view sjis_suffixes[3] = {"\x81\x7C\x95\x5C\x8E\xA6", "\x81\x7C\x8B\xAD\x92\xB2",
                                          "\x81\x7C\x90\x46"};
constexpr std::string_view utf8_suffixes[3] = {"\xEF\xBC\x8D\xE8\xA1\xA8\xE7\xA4\xBA",
                                          "\xEF\xBC\x8D\xE5\xBC\xB7\xE8\xAA\xBF",
                                          "\xEF\xBC\x8D\xE8\x89\xB2"};

// Index of a named attribute entry in the suffix tables.
int suffix_index(attribute_step step) { return static_cast<int>(step) - static_cast<int>(attribute_step::mode); }

std::string_view national_suffix_text(attribute_step step, uint8_t code_set) {
    switch (code_set) {
    case RECCR_EUC_JP: return euc_suffixes[suffix_index(step)];
    case RECCR_SHIFT_JIS: return sjis_suffixes[suffix_index(step)];
    case RECCR_UTF8_BE:
    case RECCR_UTF8_LE: return utf8_suffixes[suffix_index(step)];
    default: return {};
    }
}

text_run run_of(std::string_view text) { return {text.data(), static_cast<uint16_t>(text.size())}; }

attribute_step next_named_step(attribute_step step) {
    switch (step) {
    case attribute_step::mode: return attribute_step::option;
    case attribute_step::option: return attribute_step::color;
    default: return attribute_step::none;
    }
}

}  // namespace

uint16_t emit_attribute_entry(reccr_ctl *ctl) {
    line_builder &b = work_of(ctl)->builder;
    // The clause is placed at its column, or the data-name runs past it.
    char *pos = place_level(b, b.level, pic_offset);
    if (b.attr_pending == attribute_step::filler3 || b.attr_pending == attribute_step::filler5) {
        pos = copy_n(pos, "FILLER", 6);
        // The clause in one run: the blank in it is a blank of the line.
        pos = copy_n(skip_to(b, pos, pic_offset), b.attr_pending == attribute_step::filler3 ? "PIC X(3)." : "PIC X(5).", 9);
        if (b.long_lines) end_long_line(b, pos);
        b.attr_pending = attribute_step::none;
        return b.lines_used;
    }

    b.suffix_a = run_of(ascii_suffixes[suffix_index(b.attr_pending)]);
    // Without national text in the code set the suffix stays as the item
    // entry before left it: none.
    if (std::string_view national = national_suffix_text(b.attr_pending, ctl->code_set); !national.empty())
        b.suffix_j = run_of(national);
    pos = put_data_name(ctl, pos, b);
    pos = copy_n(clause_column(b, pos, pic_offset), "PIC X.", 6);
    if (b.long_lines) end_long_line(b, pos);
    b.attr_pending = next_named_step(b.attr_pending);
    return b.lines_used;
}

}  // namespace travolen
