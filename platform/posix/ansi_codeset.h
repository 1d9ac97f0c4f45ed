// The ANSI code page of the posix platform: the codeset of the current
// LC_CTYPE locale (of this thread, when it has one of its own).
#ifndef TRAVOLEN_ANSI_CODESET_H
#define TRAVOLEN_ANSI_CODESET_H

namespace travolen::platform {

enum class ansi_kind { utf8, cp932, other };

// A Shift_JIS locale is read as code page 932, which is what a Japanese
// Windows system has: 0x5C is the backslash (not the yen sign of plain
// Shift_JIS) and lead bytes run 81-9F and E0-FC.
ansi_kind ansi_codeset_kind();
// The codeset's name for iconv.
const char *ansi_iconv_name();

}  // namespace travolen::platform

#endif
