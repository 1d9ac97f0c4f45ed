// The code page conversions through the Windows calls (UTF-8 and EUC-JP are
// the portable code in common/). Every function follows the contract of
// platform.h: the number of units written, the number needed when
// out is nullptr, and 0 for empty input, text that cannot be converted, or an
// output area that is too small.
#include <windows.h>

#include "platform/platform.h"

namespace travolen::platform {
namespace {

const wchar_t *wide(const char16_t *units) { return reinterpret_cast<const wchar_t *>(units); }
wchar_t *wide(char16_t *units) { return reinterpret_cast<wchar_t *>(units); }

// UTF-16 to a multi-byte code page that must hold every character exactly:
// no best-fit look-alikes, and a character that would become the default
// character fails the whole conversion.
int to_code_page(UINT code_page, const char16_t *units, int count, char *out, int out_size) {
    if (units == nullptr || count <= 0) return 0;
    // A size of 0 asks the Windows call for the size needed; only a null out
    // means that here.
    if (out == nullptr) out_size = 0;
    else if (out_size <= 0) return 0;
    if (code_page == CP_UTF8) {
        // UTF-8 holds every character; the default-character test is not
        // allowed for it.
        return WideCharToMultiByte(CP_UTF8, 0, wide(units), count, out, out_size, nullptr, nullptr);
    }
    BOOL used_default = FALSE;
    const int n = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide(units), count, out,
                                      out_size, nullptr, &used_default);
    return used_default ? 0 : n;
}

int from_code_page(UINT code_page, const char *text, int length, char16_t *out, int out_units) {
    if (text == nullptr || length <= 0) return 0;
    if (out == nullptr) out_units = 0;
    else if (out_units <= 0) return 0;
    return MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text, length, wide(out), out_units);
}

}  // namespace

int utf16_to_cp932(const char16_t *units, int count, char *out, int out_size) {
    return to_code_page(932, units, count, out, out_size);
}

int cp932_to_utf16(const char *text, int length, char16_t *out, int out_units) {
    return from_code_page(932, text, length, out, out_units);
}

int ansi_to_utf16(const char *text, int length, char16_t *out, int out_units) {
    return from_code_page(CP_ACP, text, length, out, out_units);
}

}  // namespace travolen::platform
