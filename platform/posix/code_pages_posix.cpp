// Code page conversions through iconv: code page 932 is iconv's "CP932", the
// ANSI code page is the codeset of the current LC_CTYPE locale (code page 932
// for a Shift_JIS locale). No transliteration: a character that the target
// lacks fails the whole text, as the Windows conversions with a checked
// default character do.
#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "posix/ansi_codeset.h"

namespace travolen::platform {

namespace {

constexpr const char *utf16 = "UTF-16LE";

// What convert returns when iconv could not be set up (out of memory, or no
// converter module could be loaded).
constexpr std::size_t not_made = static_cast<std::size_t>(-1);

// Converts length bytes of text; returns the bytes written to out (or, with
// out == nullptr, the bytes it would write), 0 when the text cannot be
// converted, not_made when the converter cannot be opened.
std::size_t convert(const char *to, const char *from, const char *text, std::size_t length, char *out,
                    std::size_t out_size) {
    if (text == nullptr || length == 0) return 0;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return not_made;
    char *in = const_cast<char *>(text);
    std::size_t in_left = length;
    std::size_t written = 0;
    bool ok = true;
    char chunk[256];  // counting only: longer than any one character
    // Passes of the input, then one to write the shift state back to initial.
    for (bool flush = false; ok; flush = true) {
        char *dest = out != nullptr ? out + written : chunk;
        std::size_t room = out != nullptr ? out_size - written : sizeof chunk;
        char *dest_start = dest;
        std::size_t r = flush ? iconv(cd, nullptr, nullptr, &dest, &room) : iconv(cd, &in, &in_left, &dest, &room);
        written += static_cast<std::size_t>(dest - dest_start);
        if (r == static_cast<std::size_t>(-1)) {
            // Counting goes on with the next chunk; anything else (invalid
            // input, an unmappable character, out too small) fails.
            if (errno == E2BIG && out == nullptr) continue;
            ok = false;
        } else if (flush) {
            break;
        }
    }
    iconv_close(cd);
    return ok ? written : 0;
}

int to_int(std::size_t n) {
    if (n == not_made) return conversion_failed;
    return n > 0x7fffffff ? 0 : static_cast<int>(n);
}

// Names and prefixes are short: their conversions use the stack. A longer
// text takes its work areas from the heap, and no memory is a failure.
constexpr std::size_t stack_units = 256;

// UTF-16 to a code page, refusing a character that has no exact form there:
// iconv maps a few characters one way only (U+00A5 to the backslash in code
// page 932), where Windows, without best-fit mapping, reports them as missing.
// The text converted back must give the same units.
int from_utf16(const char *code_page, const char16_t *units, int count, char *out, int out_size) {
    if (units == nullptr || count <= 0) return 0;
    auto in_bytes = static_cast<std::size_t>(count) * 2;
    // No codeset takes more than four bytes for one UTF-16 unit; the text
    // converted back takes as many bytes as the units.
    char on_stack[stack_units * 4 + stack_units * 2];
    char *bytes = on_stack;
    char *heap = nullptr;
    if (static_cast<std::size_t>(count) > stack_units) {
        heap = static_cast<char *>(std::malloc(in_bytes * 2 + in_bytes));
        if (heap == nullptr) return conversion_failed;
        bytes = heap;
    }
    char *back = bytes + in_bytes * 2;
    int result = 0;
    std::size_t n = convert(code_page, utf16, reinterpret_cast<const char *>(units), in_bytes, bytes, in_bytes * 2);
    if (n == not_made || n == 0) {
        result = to_int(n);
    } else {
        std::size_t returned = convert(utf16, code_page, bytes, n, back, in_bytes);
        if (returned == not_made) {
            result = conversion_failed;
        } else if (returned == in_bytes && std::memcmp(back, units, in_bytes) == 0 &&
                   (out == nullptr || n <= static_cast<std::size_t>(out_size))) {
            if (out != nullptr) std::memcpy(out, bytes, n);
            result = to_int(n);
        }
    }
    std::free(heap);
    return result;
}

}  // namespace

int utf16_to_cp932(const char16_t *units, int count, char *out, int out_size) {
    return from_utf16("CP932", units, count, out, out_size);
}

int cp932_to_utf16(const char *text, int length, char16_t *out, int out_units) {
    if (length <= 0) return 0;
    std::size_t bytes = convert(utf16, "CP932", text, static_cast<std::size_t>(length),
                                reinterpret_cast<char *>(out), out != nullptr ? static_cast<std::size_t>(out_units) * 2 : 0);
    return bytes == not_made ? conversion_failed : to_int(bytes / 2);
}

int ansi_to_utf16(const char *text, int length, char16_t *out, int out_units) {
    if (length <= 0) return 0;
    std::size_t bytes = convert(utf16, ansi_iconv_name(), text, static_cast<std::size_t>(length),
                                reinterpret_cast<char *>(out), out != nullptr ? static_cast<std::size_t>(out_units) * 2 : 0);
    return bytes == not_made ? conversion_failed : to_int(bytes / 2);
}

}  // namespace travolen::platform
