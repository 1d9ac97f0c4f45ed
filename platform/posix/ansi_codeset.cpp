/*
 * Matches the locale's codeset name, ignoring case, against known spellings; the name for iconv
 * builds on that result.
 */
#include "posix/ansi_codeset.h"

#include <langinfo.h>
#include <strings.h>

#include <initializer_list>

namespace travolen::platform {

namespace {

bool is_one_of(const char *name, std::initializer_list<const char *> names) {
    for (const char *n : names) {
        if (strcasecmp(name, n) == 0) return true;
    }
    return false;
}

}  // namespace

ansi_kind ansi_codeset_kind() {
    // Asked anew at each call, so a later setlocale takes effect.
    const char *codeset = nl_langinfo(CODESET);
    if (codeset == nullptr) return ansi_kind::other;
    if (is_one_of(codeset, {"UTF-8", "UTF8"})) return ansi_kind::utf8;
    if (is_one_of(codeset, {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "CP932", "WINDOWS-31J", "MS_KANJI"})) {
        return ansi_kind::cp932;
    }
    return ansi_kind::other;
}

const char *ansi_iconv_name() {
    // "SJIS", for example, becomes "CP932"; UTF-8 and other names pass unchanged.
    return ansi_codeset_kind() == ansi_kind::cp932 ? "CP932" : nl_langinfo(CODESET);
}

}  // namespace travolen::platform
