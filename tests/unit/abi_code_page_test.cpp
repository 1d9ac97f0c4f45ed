// The record's name taken from the form file's name follows the ANSI code
// page in effect: its lead bytes decide which 0x5C bytes are separators, and
// code set 6 converts the name from that code page to UTF-8. On Windows the
// code page is the process's (GetACP); one binary serves the runs under code
// pages 932 and 1252 and checks the rows of the one in effect. Elsewhere the
// test sets the C library's LC_CTYPE to each locale it can.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "support/form_fixture.h"

namespace generate_test {
namespace {

using sd::item;

enum class code_page { cp932, cp1252, utf8 };

// Expected data-names as hexadecimal bytes; nullptr: no expectation.
struct row {
    const char *what;
    uint8_t code_set;
    const char *path;
    const char *cp932;
    const char *cp1252;
    const char *utf8;
};

// "6F72646572" is order, "636166" caf.
const row rows[] = {
    {"0x95 0x5C before the name", RECCR_UTF8_BE, "C:\\forms\\\x95\x5Corder.def",  //
     "955C 6F72646572", "6F72646572", "6F72646572"},
    {"0x95 0x5C before the name, in UTF-8", RECCR_UTF8_LE, "C:\\forms\\\x95\x5Corder.def",  //
     "E8A1A8 6F72646572", "6F72646572", "6F72646572"},
    {"the name 0x95 0x5C 0x8E 0xA6, in UTF-8", RECCR_UTF8_LE, "C:\\\x95\x5C\x8E\xA6.def",
     // 表示 under 932; under 1252 the name after the separator is Ž¦;
     // in a UTF-8 locale 8E A6 is no text, and the name is empty.
     "E8A1A8 E7A4BA", "C5BD C2A6", ""},
    {"caf\\xE9, in UTF-8", RECCR_UTF8_LE, "C:\\forms\\caf\xE9.def",  //
     nullptr, "636166 C3A9", ""},
    {"caf\\xE9 as it stands", RECCR_UTF8_BE, "C:\\forms\\caf\xE9.def",  //
     nullptr, "636166 E9", "636166 E9"},
};

const char *expectation(const row &r, code_page cp) {
    switch (cp) {
        case code_page::cp932: return r.cp932;
        case code_page::cp1252: return r.cp1252;
        case code_page::utf8: return r.utf8;
    }
    return nullptr;
}

const char *name_of(code_page cp) {
    switch (cp) {
        case code_page::cp932: return "code page 932";
        case code_page::cp1252: return "code page 1252";
        case code_page::utf8: return "UTF-8";
    }
    return "?";
}

class record_name_by_code_page : public form_test {
protected:
    void check_rows(code_page cp) {
        for (const row &r : rows) {
            const char *want = expectation(r, cp);
            if (want == nullptr) continue;
            sd::reset();
            form.items = {item(1, sd::alphanumeric, 1, "A")};
            ctl.code_set = r.code_set;
            ctl.form_path = r.path;
            outcome o = convert();
            ASSERT_FALSE(o.lines.empty()) << r.what << ", detail " << o.detail;
            EXPECT_EQ(o.lines.front(), fixed({{8, "01"}, {12, hex(want) + "."}})) << r.what << " under " << name_of(cp);
            close();
        }
    }
};

#if defined(_WIN32)

// The Windows test run starts this binary once per code page and says which
// one it meant; a run that did not get it would check the wrong rows.
TEST(ansi_code_page, is_the_one_the_run_asked_for) {
    const char *wanted = std::getenv("TRAVOLEN_EXPECT_ACP");
    if (wanted == nullptr) GTEST_SKIP() << "TRAVOLEN_EXPECT_ACP not set";
    EXPECT_EQ(GetACP(), std::strtoul(wanted, nullptr, 10));
}

TEST_F(record_name_by_code_page, follows_the_ansi_code_page) {
    switch (GetACP()) {
        case 932: check_rows(code_page::cp932); break;
        case 1252: check_rows(code_page::cp1252); break;
        default: GTEST_SKIP() << "ANSI code page " << GetACP() << " has no rows";
    }
}

#else

TEST_F(record_name_by_code_page, follows_the_locale_codeset) {
    struct locale_case { const char *locale; code_page cp; };
    const locale_case cases[] = {{"ja_JP.SJIS", code_page::cp932}, {"C.UTF-8", code_page::utf8}};
    const char *current = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    int checked = 0;
    for (const locale_case &c : cases) {
        if (std::setlocale(LC_CTYPE, c.locale) == nullptr) continue;
        check_rows(c.cp);
        ++checked;
    }
    std::setlocale(LC_CTYPE, previous.c_str());
    if (checked == 0) GTEST_SKIP() << "neither ja_JP.SJIS nor C.UTF-8 is installed";
}

#endif

}  // namespace
}  // namespace generate_test
