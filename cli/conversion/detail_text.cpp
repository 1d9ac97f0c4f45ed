/*
 * Turns a library detail code into a fixed phrase by searching a constant table from the top, with
 * a fallback phrase when no row matches.
 */
#include "conversion/detail_text.h"

#include <array>

#include "travolen.h"

namespace travolen::cli {

namespace {

struct DetailText {
    int detail;
    const char *meaning;
};

// The count must equal the number of rows: a larger one leaves trailing rows with detail 0 and a
// null meaning, a smaller one does not compile.
constexpr std::array<DetailText, 13> texts{{
    {RECCR_END_OF_DATA, "end of data"},
    {RECCR_PREFIX_KIND, "the prefix is of the other kind than a data-name"},
    {RECCR_NO_FORM, "no form is open"},
    {RECCR_BAD_FUNCTION, "invalid function code"},
    {RECCR_READ_FAILED, "the form definition file could not be read"},
    {RECCR_NO_ITEMS, "the form has no items"},
    {RECCR_BAD_LEVEL, "the form's level structure is invalid"},
    {RECCR_ACCESS_FAILED, "the form-definition services could not be used"},
    {RECCR_NO_MEMORY, "out of memory"},
    {RECCR_RELEASE_FAILED, "the form could not be released"},
    {RECCR_SERVICE_FAILED, "the form-definition services failed"},
    {RECCR_FORM_REFUSED, "the form definition file was refused"},
    {RECCR_FORM_UNSUPPORTED, "the form is of a kind that cannot be handled"},
}};

}  // namespace

// The result is a string literal, never null, so callers can append it to a std::string directly
// and must not free it.
const char *detail_meaning(int detail) {
    for (const auto &t : texts) {
        if (t.detail == detail) return t.meaning;
    }
    return "unknown detail code";
}

}  // namespace travolen::cli
