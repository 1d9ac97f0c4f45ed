// The small layer in place of the Windows calls: text conversions, the
// lead-byte test of the ANSI code page, the process heap and its pages. The
// win32 form calls the real functions; the posix form is our own, with the
// codeset of the current LC_CTYPE locale as the ANSI code page.
#ifndef TRAVOLEN_PLATFORM_H
#define TRAVOLEN_PLATFORM_H

#include <cstddef>

namespace travolen::platform {

// Process heap. heap_alloc returns a zero-filled block, or nullptr.
void *heap_alloc(std::size_t size);
void heap_free(void *block);

// Asks the system to back the 2 MiB stretches that lie whole in a block
// with large pages, where it has them: a block written whole at once then
// takes one page fault for each such stretch rather than one for each small
// page. What the block holds is not changed; nothing where there are none.
void advise_large_pages(void *block, std::size_t size);

// Each conversion returns the number of units written to out (bytes, or
// UTF-16 units), or with out == nullptr the number it would write. It
// returns 0 when the input is empty or cannot be converted, or when out is
// too small, and conversion_failed when the conversion could not be made at
// all (no memory, or the system could not set up its converter): a caller
// must not take that for text without a form in the target. No terminator
// is written.
constexpr int conversion_failed = -1;

// UTF-16 little-endian to UTF-8; surrogate pairs become four-byte characters.
int utf16_to_utf8(const char16_t *units, int count, char *out, int out_size);
// UTF-16 little-endian as pairs of bytes to UTF-8, the whole characters
// that fit: utf16le_to_utf8_whole in platform/utf16le_to_utf8.h.
// UTF-8 to UTF-16; invalid UTF-8 gives 0.
int utf8_to_utf16(const char *text, int length, char16_t *out, int out_units);
// The UTF-8 character that begins text (of `available` bytes, at least 1):
// its bytes, with its code point in `character`; 0 when the bytes are no
// valid UTF-8 there (a byte no character begins with, an overlong form, an
// encoded surrogate, a value past U+10FFFF, a sequence cut short).
int decode_utf8(const char *text, std::size_t available, char32_t &character);
// UTF-16 to code page 932 (Shift_JIS with the Microsoft mapping). A
// character that code page 932 lacks gives 0.
int utf16_to_cp932(const char16_t *units, int count, char *out, int out_size);
// UTF-16 to EUC-JP (through code page 932 and the arithmetic mapping of
// JIS X 0208). A character that has no EUC-JP form gives 0.
int utf16_to_eucjp(const char16_t *units, int count, char *out, int out_size);
// Code page 932 to UTF-16; a sequence invalid in the code page gives 0.
int cp932_to_utf16(const char *text, int length, char16_t *out, int out_units);
// EUC-JP (JIS X 0208 and half-width katakana, the forms utf16_to_eucjp
// writes) to UTF-16, through code page 932; anything else gives 0.
int eucjp_to_utf16(const char *text, int length, char16_t *out, int out_units);
// ANSI code page to UTF-16; a sequence invalid in the code page gives 0.
int ansi_to_utf16(const char *text, int length, char16_t *out, int out_units);

// What a system error number (errno) means, in English, as a text that
// lives as long as the program. It allocates nothing, so it serves when
// memory has run out (strerror may translate, and allocate, on the way).
const char *error_text(int error);

// True when the byte is the lead byte of a double-byte character in the
// ANSI code page in effect.
bool is_ansi_lead_byte(unsigned char byte);

}  // namespace travolen::platform

#endif
