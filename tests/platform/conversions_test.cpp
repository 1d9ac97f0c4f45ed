// The text conversions and the lead-byte test of the platform layer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/code_set_text.h"
#include "platform/file_base_name.h"
#include "platform/platform.h"
#include "platform/utf16le_to_utf8.h"
#include "platform/shown_text.h"
#include "travolen.h"

#if !defined(_WIN32)
#include <clocale>
#include <locale.h>
#endif

namespace {

namespace platform = travolen::platform;

std::string hex(std::string_view s) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

using convert_fn = int (*)(const char16_t *, int, char *, int);

std::string convert(convert_fn fn, std::u16string_view in) {
    char out[64];
    int n = fn(in.data(), static_cast<int>(in.size()), out, sizeof out);
    return std::string(out, n);
}

struct to_bytes_case {
    const char *what;
    std::u16string in;
    std::string out;  // empty: the conversion gives 0
};

TEST(platform_conversion, utf16_to_utf8) {
    const to_bytes_case cases[] = {
        {"ASCII", u"AZ", "AZ"},
        {"two bytes", u"\u00E9", "\xC3\xA9"},
        {"three bytes", u"\u3042", "\xE3\x81\x82"},
        {"surrogate pair to four bytes", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"last character U+10FFFF", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"lone high surrogate", u"\xD83D" u"A", "\xEF\xBF\xBD" "A"},
        {"lone low surrogate", u"A\xDE00", "A\xEF\xBF\xBD"},
        {"high surrogate at the end", u"A\xD83D", "A\xEF\xBF\xBD"},
        {"empty", u"", ""},
    };
    for (const to_bytes_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hex(convert(platform::utf16_to_utf8, c.in)), hex(c.out));
        int size = static_cast<int>(c.in.size());
        EXPECT_EQ(platform::utf16_to_utf8(c.in.data(), size, nullptr, 0), static_cast<int>(c.out.size()));
    }
}

// UTF-16LE bytes into a room of a few bytes: only whole characters are
// written.
TEST(platform_conversion, utf16le_to_utf8_keeps_the_whole_characters_that_fit) {
    struct case_ {
        const char *what;
        std::string in;  // UTF-16LE bytes
        int room;
        std::string out;
    };
    const case_ cases[] = {
        {"all fit", std::string("A\0\x42\x30", 4), 4, "A\xE3\x81\x82"},
        {"three-byte character does not fit", std::string("A\0\x42\x30", 4), 3, "A"},
        // The conversion ends at the first character that does not fit,
        // although the letter after it would.
        {"a letter after a three-byte character that does not fit", std::string("A\0\x42\x30" "B\0", 6), 3, "A"},
        {"surrogate pair does not fit in three", std::string("\x3D\xD8\x00\xDE", 4), 3, ""},
        {"surrogate pair fits in four", std::string("\x3D\xD8\x00\xDE", 4), 4, "\xF0\x9F\x98\x80"},
        {"lone low surrogate", std::string("\x00\xDE\x41\x00", 4), 8, "\xEF\xBF\xBD" "A"},
        {"high surrogate at the end", std::string("\x41\x00\x3D\xD8", 4), 8, "A\xEF\xBF\xBD"},
        {"high surrogate before a letter", std::string("\x3D\xD8\x41\x00", 4), 8, "\xEF\xBF\xBD" "A"},
        {"high surrogate before a letter, room for the replacement only", std::string("\x3D\xD8\x41\x00", 4), 3,
         "\xEF\xBF\xBD"},
        {"no room", std::string("A\0", 2), 0, ""},
        // Rooms that hold every character, with each size of character
        // last.
        {"every size, the pair last", std::string("A\0\xE9\0\x42\x30\x3D\xD8\x00\xDE", 10), 15,
         "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"},
        {"two-byte character last", std::string("\x42\x30\xE9\0", 4), 6, "\xE3\x81\x82\xC3\xA9"},
        {"three-byte character last", std::string("A\0\x42\x30", 4), 6, "A\xE3\x81\x82"},
        {"one-byte characters last", std::string("\xE9\0A\0B\0", 6), 9, "\xC3\xA9" "AB"},
        {"ASCII only", std::string("A\0B\0C\0D\0", 8), 12, "ABCD"},
        {"surrogate pair after a three-byte character", std::string("\x42\x30\x3D\xD8\x00\xDE", 6), 9,
         "\xE3\x81\x82\xF0\x9F\x98\x80"},
        // Rooms below three bytes a unit, the last character just fitting
        // or just not.
        {"room for exactly the last three-byte character", std::string("A\0A\0\x42\x30", 6), 5, "AA\xE3\x81\x82"},
        {"one byte short of the last three-byte character", std::string("A\0A\0\x42\x30", 6), 4, "AA"},
        {"room for exactly the last surrogate pair", std::string("A\0\x3D\xD8\x00\xDE", 6), 5,
         "A\xF0\x9F\x98\x80"},
        {"room for exactly the last two-byte character", std::string("\x42\x30\x42\x30\xE9\0", 6), 8,
         "\xE3\x81\x82\xE3\x81\x82\xC3\xA9"},
        {"one byte short of the last two-byte character", std::string("\x42\x30\x42\x30\xE9\0", 6), 7,
         "\xE3\x81\x82\xE3\x81\x82"},
    };
    for (const case_ &c : cases) {
        SCOPED_TRACE(c.what);
        char out[16];
        std::memset(out, '#', sizeof out);
        int n = platform::utf16le_to_utf8_whole(c.in.data(), static_cast<int>(c.in.size() / 2), out, c.room);
        EXPECT_EQ(hex(std::string(out, static_cast<size_t>(n))), hex(c.out));
        // Every unit is shown to the watcher, in order, also those past the
        // room; the characters written are the same.
        std::u16string seen;
        char watched[16];
        std::memset(watched, '#', sizeof watched);
        int m = platform::utf16le_to_utf8_whole(c.in.data(), static_cast<int>(c.in.size() / 2), watched, c.room,
                                                [&seen](char32_t unit) { seen += static_cast<char16_t>(unit); });
        EXPECT_EQ(std::string(watched, sizeof watched), std::string(out, sizeof out));
        EXPECT_EQ(m, n);
        std::u16string units;
        for (size_t k = 0; k + 1 < c.in.size(); k += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(c.in[k]) | static_cast<unsigned char>(c.in[k + 1]) << 8);
        EXPECT_EQ(seen, units);
        for (size_t k = static_cast<size_t>(n); k < sizeof out; ++k)
            EXPECT_EQ(out[k], '#') << "nothing written past the characters, byte " << k;
    }
}

TEST(platform_conversion, utf8_output_that_does_not_fit_gives_0) {
    char out[3] = {'x', 'x', 'x'};
    EXPECT_EQ(platform::utf16_to_utf8(u"\U0001F600", 2, out, 3), 0);
    char16_t units[1];
    EXPECT_EQ(platform::utf8_to_utf16("\xF0\x9F\x98\x80", 4, units, 1), 0);
}

TEST(platform_conversion, utf8_to_utf16) {
    struct case_ {
        const char *what;
        std::string in;
        std::u16string out;  // empty: refused
    };
    const case_ cases[] = {
        {"ASCII and hiragana", "A\xE3\x81\x82", u"A\u3042"},
        {"four bytes to a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"overlong", "\xC0\x80", u""},
        {"overlong three bytes", "\xE0\x80\xAF", u""},
        {"encoded surrogate", "\xED\xA0\x80", u""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u""},
        {"cut short", "A\xE3\x81", u""},
        {"stray continuation", "\x81", u""},
        {"bad continuation", "\xE3\x41\x82", u""},
    };
    for (const case_ &c : cases) {
        SCOPED_TRACE(c.what);
        char16_t out[8];
        int n = platform::utf8_to_utf16(c.in.data(), static_cast<int>(c.in.size()), out, 8);
        EXPECT_EQ(std::u16string(out, n), c.out);
        EXPECT_EQ(platform::utf8_to_utf16(c.in.data(), static_cast<int>(c.in.size()), nullptr, 0),
                  static_cast<int>(c.out.size()));
    }
}

TEST(platform_conversion, utf16_to_code_page_932) {
    const to_bytes_case cases[] = {
        {"ASCII", u"A", "A"},
        {"hiragana", u"\u3042", "\x82\xA0"},
        {"full-width hyphen", u"\uFF0D", "\x81\x7C"},
        {"full-width question mark", u"\uFF1F", "\x81\x48"},
        {"half-width katakana", u"\uFF71", "\xB1"},
        {"a character code page 932 lacks", u"A\u00E9", ""},
        // Not the backslash: code page 932 has no yen sign of its own.
        {"yen sign", u"\u00A5", ""},
        {"lone surrogate", u"\xD83D", ""},
    };
    for (const to_bytes_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hex(convert(platform::utf16_to_cp932, c.in)), hex(c.out));
    }
}

TEST(platform_conversion, utf16_to_euc_jp) {
    const to_bytes_case cases[] = {
        {"ASCII", u"A-", "A-"},
        {"full-width hyphen", u"\uFF0D", "\xA1\xDD"},
        {"ideographic space, first cell", u"\u3000", "\xA1\xA1"},
        {"hiragana", u"\u3042\u3044", "\xA4\xA2\xA4\xA4"},
        {"kanji of row 16", u"\u4E00", "\xB0\xEC"},
        {"trail byte above 0x7F", u"\u00F7", "\xA1\xE0"},
        {"trail byte 0x9F, odd row", u"\u2208", "\xA2\xBA"},
        {"lead byte 0xE0", u"\u6F3E", "\xDF\xA1"},
        {"circled digit one, row 13", u"\u2460", "\xAD\xA1"},
        {"half-width katakana", u"\uFF71", "\x8E\xB1"},
        {"an extension character without an EUC-JP form", u"\u2170", ""},
        {"a character code page 932 lacks", u"\u00E9", ""},
    };
    for (const to_bytes_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hex(convert(platform::utf16_to_eucjp, c.in)), hex(c.out));
    }
    char small[1];
    EXPECT_EQ(platform::utf16_to_eucjp(u"\uFF0D", 1, small, 1), 0);
}

#if !defined(_WIN32)

// Switches this thread to a locale for LC_CTYPE, and back when it goes.
class scoped_ctype {
public:
    explicit scoped_ctype(const char *name) : locale_(newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0))) {
        if (locale_ != static_cast<locale_t>(0)) previous_ = uselocale(locale_);
    }
    ~scoped_ctype() {
        if (locale_ == static_cast<locale_t>(0)) return;
        uselocale(previous_);
        freelocale(locale_);
    }
    bool ok() const { return locale_ != static_cast<locale_t>(0); }

private:
    locale_t locale_;
    locale_t previous_ = static_cast<locale_t>(0);
};

// A Shift_JIS locale is read as code page 932, as on a Japanese Windows system.
TEST(platform_locale, shift_jis_locale_lead_bytes_and_conversions) {
    scoped_ctype sjis("ja_JP.SJIS");
    if (!sjis.ok()) GTEST_SKIP() << "locale ja_JP.SJIS is not installed";
    struct lead_case {
        unsigned char byte;
        bool lead;
    };
    constexpr lead_case cases[] = {
        {0x95, true}, {0x81, true}, {0x9F, true}, {0xE0, true}, {0xEA, true}, {0xFA, true}, {0xFC, true},
        {0x5C, false}, {0x41, false}, {0x80, false}, {0xA0, false}, {0xA1, false}, {0xDF, false}, {0xFD, false},
    };
    for (const lead_case &c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(platform::is_ansi_lead_byte(c.byte), c.lead);
    }
    // 0x95 0x5C is one character, U+8868, whose second byte is a backslash.
    char16_t units[4];
    ASSERT_EQ(platform::ansi_to_utf16("\x95\x5C", 2, units, 4), 1);
    EXPECT_EQ(units[0], u'\u8868');
    // 0x5C and 0x7E are the backslash and the tilde, not the yen sign and the overline.
    ASSERT_EQ(platform::ansi_to_utf16("\\~", 2, units, 4), 2);
    EXPECT_EQ(units[0], u'\\');
    EXPECT_EQ(units[1], u'~');
    // An extension character of code page 932.
    ASSERT_EQ(platform::ansi_to_utf16("\xFA\x40", 2, units, 4), 1);
    EXPECT_EQ(units[0], u'\u2170');
    // A lead byte with nothing behind it is not a character.
    EXPECT_EQ(platform::ansi_to_utf16("A\x95", 2, units, 4), 0);
}

TEST(platform_locale, utf8_locale_has_no_lead_bytes) {
    scoped_ctype utf8("ja_JP.UTF-8");
    if (!utf8.ok()) GTEST_SKIP() << "locale ja_JP.UTF-8 is not installed";
    for (unsigned char byte : {0xE3, 0xC3, 0x95, 0x41}) {
        SCOPED_TRACE(int(byte));
        EXPECT_FALSE(platform::is_ansi_lead_byte(byte));
    }
    char16_t units[4];
    ASSERT_EQ(platform::ansi_to_utf16("\xE8\xA1\xA8", 3, units, 4), 1);
    EXPECT_EQ(units[0], u'\u8868');
}

TEST(platform_locale, the_thread_locale_is_restored) {
    // The C locale's codeset is ASCII: the SJIS locale above must not linger.
    scoped_ctype c("C");
    ASSERT_TRUE(c.ok());
    EXPECT_FALSE(platform::is_ansi_lead_byte(0x95));
    char16_t units[4];
    EXPECT_EQ(platform::ansi_to_utf16("\x95\x5C", 2, units, 4), 0);
}

#endif


// The bytes of a character by its first byte, at every boundary of each code
// set. Shift_JIS follows code page 932's own table: lead bytes 81-9F and
// E0-FC; 80, A0 and FD-FF stand alone.
TEST(platform_text, character_bytes_at_each_boundary) {
    struct row {
        std::uint8_t code_set;
        unsigned char lead;
        int bytes;
    };
    constexpr row rows[] = {
        {RECCR_SHIFT_JIS, 0x41, 1}, {RECCR_SHIFT_JIS, 0x7F, 1}, {RECCR_SHIFT_JIS, 0x80, 1},
        {RECCR_SHIFT_JIS, 0x81, 2}, {RECCR_SHIFT_JIS, 0x9F, 2}, {RECCR_SHIFT_JIS, 0xA0, 1},
        {RECCR_SHIFT_JIS, 0xA1, 1}, {RECCR_SHIFT_JIS, 0xDF, 1}, {RECCR_SHIFT_JIS, 0xE0, 2},
        {RECCR_SHIFT_JIS, 0xEF, 2}, {RECCR_SHIFT_JIS, 0xF0, 2}, {RECCR_SHIFT_JIS, 0xFA, 2},
        {RECCR_SHIFT_JIS, 0xFC, 2}, {RECCR_SHIFT_JIS, 0xFD, 1}, {RECCR_SHIFT_JIS, 0xFF, 1},
        {RECCR_EUC_JP, 0x7F, 1},    {RECCR_EUC_JP, 0x80, 2},    {RECCR_EUC_JP, 0x8E, 2},
        {RECCR_EUC_JP, 0x8F, 3},    {RECCR_EUC_JP, 0xA1, 2},    {RECCR_EUC_JP, 0xFE, 2},
        {RECCR_UTF8_BE, 0x7F, 1},   {RECCR_UTF8_BE, 0x80, 1},   {RECCR_UTF8_BE, 0xBF, 1},
        {RECCR_UTF8_BE, 0xC0, 2},   {RECCR_UTF8_BE, 0xDF, 2},   {RECCR_UTF8_BE, 0xE0, 3},
        {RECCR_UTF8_BE, 0xEF, 3},   {RECCR_UTF8_BE, 0xF0, 4},   {RECCR_UTF8_BE, 0xF7, 4},
        {RECCR_UTF8_BE, 0xF8, 1},   {RECCR_UTF8_LE, 0xE3, 3},   {RECCR_UTF8_LE, 0xF8, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "code set " << int(r.code_set) << ", byte " << std::hex << int(r.lead));
        EXPECT_EQ(platform::character_bytes(r.lead, r.code_set), r.bytes);
    }
}

// Without the lead bytes of an ANSI code page every byte counts alone (the
// command's UTF-8 arguments on Windows): 0x5C separates, the name ends at
// the first space, period or NUL.
TEST(platform_text, file_base_name_of_bytes) {
    struct row {
        std::string_view path;
        std::string_view base;
    };
    using namespace std::string_view_literals;
    const row rows[] = {
        {"C:\\forms\\order entry.json", "order"}, {"forms/a\\b:c/d.e", "d"},
        {"\x95\x5C.def", ""},                   {"\xE5\x8F\x97/\xE6\xB3\xA8.json", "\xE6\xB3\xA8"},
        {"a\0b.json"sv, "a"},                    {"", ""},
    };
    for (const row &r : rows) EXPECT_EQ(platform::file_base_name(r.path, false), r.base) << hex(r.path);
}

// One escaping a kind of output: a message is one line, a JSON string is
// valid JSON.
TEST(platform_text, escaped_for_messages_and_json) {
    struct row {
        std::string_view text;
        std::string_view one_line;
        std::string_view json;
    };
    const row rows[] = {
        {"plain", "plain", "\"plain\""},
        {"a\nb", "a\\nb", "\"a\\nb\""},
        {"a\rb", "a\\rb", "\"a\\u000Db\""},
        {"a\tb", "a\\tb", "\"a\\tb\""},
        {"\x01\x1F\x7F", "\\x01\\x1F\\x7F", "\"\\u0001\\u001F\\u007F\""},
        {"q\"\\", "q\"\\", "\"q\\\"\\\\\""},
        {"\xE5\x8F\x97", "\xE5\x8F\x97", "\"\xE5\x8F\x97\""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(hex(r.text));
        EXPECT_EQ(platform::one_line(r.text), r.one_line);
        // Built by appending: GCC 12 takes "\"" + std::string(...) for an
        // overlapping copy (a false -Wrestrict).
        std::string quoted = "\"";
        quoted += r.one_line;
        quoted += '"';
        EXPECT_EQ(platform::quoted_one_line(r.text), quoted);
        EXPECT_EQ(platform::json_string(r.text), r.json);
    }
}

// A name quoted in a message is valid text of its code set: each byte that
// is part of no valid character is written "\xHH", a control character as
// always; valid characters stay as they are, whatever bytes they hold.
TEST(platform_text, quoted_names_escape_bytes_of_no_character) {
    struct row {
        std::uint8_t code_set;
        std::string_view text;
        std::string_view shown;  // without the quotes
    };
    constexpr std::uint8_t single_byte = 0;  // a code set without national text
    const row rows[] = {
        // Shift_JIS: 00-7F and A1-DF alone, lead 81-9F/E0-FC with trail
        // 40-7E/80-FC; 80, A0, FD-FF alone are none.
        {RECCR_SHIFT_JIS, "\x7F", "\\x7F"},
        {RECCR_SHIFT_JIS, "\x80", "\\x80"},
        {RECCR_SHIFT_JIS, "\x81\x40", "\x81\x40"},
        {RECCR_SHIFT_JIS, "\x9F\xFC", "\x9F\xFC"},
        {RECCR_SHIFT_JIS, "\xA0", "\\xA0"},
        {RECCR_SHIFT_JIS, "\xA1\xDF", "\xA1\xDF"},
        {RECCR_SHIFT_JIS, "\xE0\x7E", "\xE0\x7E"},
        {RECCR_SHIFT_JIS, "\xFC\x80", "\xFC\x80"},
        {RECCR_SHIFT_JIS, "\xFD\xFE\xFF", "\\xFD\\xFE\\xFF"},
        {RECCR_SHIFT_JIS, "\x81\x3F", "\\x81?"},
        {RECCR_SHIFT_JIS, "\x81\x7F", "\\x81\\x7F"},
        {RECCR_SHIFT_JIS, "\x81\xFD", "\\x81\\xFD"},
        {RECCR_SHIFT_JIS, "\x81\x81\x40", "\x81\x81@"},
        {RECCR_SHIFT_JIS, "\x95\x5C\x8E\xA6", "\x95\x5C\x8E\xA6"},
        {RECCR_SHIFT_JIS, "A\x81", "A\\x81"},
        {RECCR_SHIFT_JIS, "a\xFF" "b", "a\\xFF" "b"},
        // EUC-JP: 8E + A1-DF, 8F + two of A1-FE, A1-FE + A1-FE.
        {RECCR_EUC_JP, "\x7F", "\\x7F"},
        {RECCR_EUC_JP, "\x8E\xA1\x8E\xDF", "\x8E\xA1\x8E\xDF"},
        {RECCR_EUC_JP, "\x8E\xA0", "\\x8E\\xA0"},
        {RECCR_EUC_JP, "\x8E\xE0", "\\x8E\\xE0"},
        {RECCR_EUC_JP, "\x8F\xA1\xFE", "\x8F\xA1\xFE"},
        {RECCR_EUC_JP, "\x8F\xA1", "\\x8F\\xA1"},
        {RECCR_EUC_JP, "\x8F\xA1\xFF", "\\x8F\\xA1\\xFF"},
        {RECCR_EUC_JP, "\xA1\xA1\xFE\xFE", "\xA1\xA1\xFE\xFE"},
        {RECCR_EUC_JP, "\xA1\xA0", "\\xA1\\xA0"},
        {RECCR_EUC_JP, "\xA1" "A", "\\xA1" "A"},
        {RECCR_EUC_JP, "\x80\xA1", "\\x80\\xA1"},
        {RECCR_EUC_JP, "\xA0\xA1\xA1", "\\xA0\xA1\xA1"},
        {RECCR_EUC_JP, "\xFF\xA1", "\\xFF\\xA1"},
        {RECCR_EUC_JP, "\xB8\xDC\xB5\xD2", "\xB8\xDC\xB5\xD2"},
        // UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
        {RECCR_UTF8_BE, "\x7F\x80", "\\x7F\\x80"},
        {RECCR_UTF8_BE, "\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF"},
        {RECCR_UTF8_BE, "\xC0\x80", "\\xC0\\x80"},
        {RECCR_UTF8_BE, "\xC1\xBF", "\\xC1\\xBF"},
        {RECCR_UTF8_BE, "\xE0\x9F\xBF", "\\xE0\\x9F\\xBF"},
        {RECCR_UTF8_BE, "\xE0\xA0\x80", "\xE0\xA0\x80"},
        {RECCR_UTF8_BE, "\xED\x9F\xBF", "\xED\x9F\xBF"},
        {RECCR_UTF8_BE, "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {RECCR_UTF8_BE, "\xED\xBF\xBF", "\\xED\\xBF\\xBF"},
        {RECCR_UTF8_BE, "\xEE\x80\x80\xEF\xBF\xBF", "\xEE\x80\x80\xEF\xBF\xBF"},
        {RECCR_UTF8_BE, "\xF0\x8F\xBF\xBF", "\\xF0\\x8F\\xBF\\xBF"},
        {RECCR_UTF8_BE, "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
        {RECCR_UTF8_BE, "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {RECCR_UTF8_BE, "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {RECCR_UTF8_BE, "\xF5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
        {RECCR_UTF8_BE, "\xE3\x81" "A", "\\xE3\\x81" "A"},
        {RECCR_UTF8_BE, "a\xE3\x81", "a\\xE3\\x81"},
        {RECCR_UTF8_LE, "\xE5\x8F\x97\n\xFF", "\xE5\x8F\x97\\n\\xFF"},
        {RECCR_UTF8_LE, "a\xFF" "b", "a\\xFF" "b"},
        // A code set without national text: every byte is a character.
        {single_byte, "\x80\xA0\xFF", "\x80\xA0\xFF"},
        {single_byte, "\x1F\x7F", "\\x1F\\x7F"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "code set " << int(r.code_set) << ", " << hex(r.text));
        std::string quoted = "\"";
        quoted += r.shown;
        quoted += '"';
        EXPECT_EQ(platform::quoted_one_line(r.text, r.code_set), quoted);
    }
}

}  // namespace
