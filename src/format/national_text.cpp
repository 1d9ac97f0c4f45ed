#include "format/national_text.h"
#include "platform/code_set_text.h"

#include <cstring>

#include "travolen.h"

namespace travolen {

namespace {

// Whether text begins with the full-width space. The space holds no NUL, so
// the comparison never reads past the end of text.
bool at_full_width_space(const char *text, std::string_view space) {
    for (char c : space)
        if (*text++ != c) return false;
    return true;
}

bool ends_text(char c) { return c == '\0' || c == ' '; }

// The code set is a constant here, so that each character's length comes
// from the comparisons of that code set alone.
template <uint8_t code_set>
std::string_view next_run_in(const char *&text) {
    const std::string_view space = full_width_space(code_set);
    while (at_full_width_space(text, space)) text += space.size();
    const char *start = text;
    while (!ends_text(*text) && !at_full_width_space(text, space)) {
        const int n = platform::character_bytes(static_cast<unsigned char>(*text), code_set);
        // A character cut short by the end of the text is not written, and
        // the text ends there.
        for (int i = 1; i < n; ++i)
            if (ends_text(text[i])) return {start, static_cast<size_t>(text - start)};
        text += n;
    }
    return {start, static_cast<size_t>(text - start)};
}

}  // namespace

std::string_view next_national_run(const char *&text, uint8_t code_set) {
    switch (code_set) {
    case RECCR_SHIFT_JIS: return next_run_in<RECCR_SHIFT_JIS>(text);
    case RECCR_EUC_JP: return next_run_in<RECCR_EUC_JP>(text);
    case RECCR_UTF8_BE: return next_run_in<RECCR_UTF8_BE>(text);
    case RECCR_UTF8_LE: return next_run_in<RECCR_UTF8_LE>(text);
    default: return next_run_in<0>(text);
    }
}

int make_national_ready(char *text, uint8_t code_set) {
    const char *read = text;
    char *write = text;
    // Every run lies at or after the place it moves to.
    for (std::string_view run; !(run = next_national_run(read, code_set)).empty(); write += run.size())
        if (run.data() != write) std::memmove(write, run.data(), run.size());
    *write = '\0';
    return static_cast<int>(write - text);
}

std::string_view national_hyphen(uint8_t code_set) {
    switch (code_set) {
    case RECCR_SHIFT_JIS: return "\x81\x7C";
    case RECCR_EUC_JP: return "\xA1\xDD";
    case RECCR_UTF8_BE:
    case RECCR_UTF8_LE: return "\xEF\xBC\x8D";
    default: return "";
    }
}

int national_boundary(const char *text, int length, uint8_t code_set) {
    int end = 0;
    while (end < length) {
        int n = platform::character_bytes(static_cast<unsigned char>(text[end]), code_set);
        if (end + n > length) break;
        end += n;
    }
    return end;
}

}  // namespace travolen
