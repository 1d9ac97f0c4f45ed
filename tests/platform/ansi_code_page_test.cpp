// The ANSI code page side of the Windows platform layer: lead bytes and the
// conversion to UTF-16, for the code page the process runs under (932 or
// 1252). A sequence invalid in the code page must fail the conversion. The POSIX layer has
// its own tests with locales.
#include <gtest/gtest.h>

#if defined(_WIN32)

#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

namespace platform = travolen::platform;

struct to_utf16_case {
    const char *what;
    std::string ansi;
    std::u16string utf16;  // empty: the conversion gives 0
};

struct code_page_cases {
    std::string lead_bytes;      // bytes that lead a double-byte character
    std::string no_lead_bytes;   // bytes that do not
    std::vector<to_utf16_case> to_utf16;
};

code_page_cases cases_for(UINT code_page) {
    if (code_page == 932) {
        return {"\x81\x95\x9F\xE0\xE9\xFC",
                std::string("\x5C\x41\x80\xA0\xA1\xDF\xFD", 7),
                {{"0x95 0x5C is one character", "\x95\x5C", u"\u8868"},
                 {"ASCII with a backslash", "a\\b", u"a\\b"},
                 {"half-width katakana", "\xB1", u"\uFF71"},
                 {"a lead byte with nothing behind it", "A\x95", u""}}};
    }
    return {"",
            "\x95\x5C\x81\xE9\xFC",
            {{"e acute", "caf\xE9", u"caf\u00E9"},
             {"the euro sign at 0x80", "\x80", u"\u20AC"},
             {"Z caron at 0x8E", "\x8E", u"\u017D"}}};
}

TEST(ansi_code_page_layer, lead_bytes_and_conversions_follow_the_code_page) {
    const UINT code_page = GetACP();
    if (code_page != 932 && code_page != 1252) GTEST_SKIP() << "ANSI code page " << code_page << " has no rows";
    const code_page_cases c = cases_for(code_page);
    SCOPED_TRACE(code_page);

    for (unsigned char byte : c.lead_bytes) EXPECT_TRUE(platform::is_ansi_lead_byte(byte)) << int(byte);
    for (unsigned char byte : c.no_lead_bytes) EXPECT_FALSE(platform::is_ansi_lead_byte(byte)) << int(byte);

    for (const to_utf16_case &r : c.to_utf16) {
        const int length = static_cast<int>(r.ansi.size());
        const int expected = static_cast<int>(r.utf16.size());
        EXPECT_EQ(platform::ansi_to_utf16(r.ansi.data(), length, nullptr, 0), expected) << r.what << ": size";
        char16_t out[16] = {};
        ASSERT_EQ(platform::ansi_to_utf16(r.ansi.data(), length, out, 16), expected) << r.what;
        EXPECT_EQ(std::u16string(out, static_cast<std::size_t>(expected)), r.utf16) << r.what;
        if (expected > 0) {
            EXPECT_EQ(platform::ansi_to_utf16(r.ansi.data(), length, out, expected - 1), 0) << r.what << ": too small";
        }
    }

    EXPECT_EQ(platform::ansi_to_utf16("A", 0, nullptr, 0), 0) << "empty text";
}

}  // namespace

#endif
