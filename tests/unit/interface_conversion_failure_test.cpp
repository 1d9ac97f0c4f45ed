// A text conversion that cannot be made (iconv_open fails: no memory, or no
// converter module could be loaded) is a failure with detail -36. It never
// becomes an empty name, which would name the record after the file, or
// leave it with no name at all.
#if !defined(_WIN32)
#include <dlfcn.h>
#include <iconv.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "support/form_fixture.h"

namespace {

bool iconv_refused = false;

}  // namespace

// Stands in front of the C library's iconv_open for this test binary, and
// refuses while a test asks it to.
extern "C" iconv_t iconv_open(const char *to, const char *from) {
    if (iconv_refused) {
        errno = ENOMEM;
        return reinterpret_cast<iconv_t>(-1);
    }
    using open_fn = iconv_t (*)(const char *, const char *);
    static const auto next = reinterpret_cast<open_fn>(dlsym(RTLD_NEXT, "iconv_open"));
    return next(to, from);
}

namespace generate_test {
namespace {

using sd::item;

class conversion_failure : public form_test {
protected:
    ~conversion_failure() override { iconv_refused = false; }
};

// The record's EUC-JP name is converted at open.
TEST_F(conversion_failure, of_the_record_name_fails_the_open) {
    form.header.name_format = NAME_FORMAT_NATIONAL;
    form.record_name = sd::plain_national(u"受注");
    form.items = {item(1, sd::alphanumeric, 2, "A")};
    ctl.code_set = RECCR_EUC_JP;
    ctl.national_names = 1;
    iconv_refused = true;
    ctl.function = RECCR_OPEN;
    EXPECT_EQ(frreccr(&ctl), -1);
    EXPECT_EQ(ctl.status, -1);
    EXPECT_EQ(ctl.detail, RECCR_NO_MEMORY);
    EXPECT_EQ(ctl.work, nullptr);
}

// An item's EUC-JP name, and (code set 6) the form file's base name, are
// converted while lines are made: no line, and the failure again on the next
// request.
TEST_F(conversion_failure, of_an_item_name_or_the_file_name_ends_the_record) {
    struct row { const char *what; uint8_t code_set; bool form_names; };
    const row rows[] = {
        {"an item's national name in EUC-JP", RECCR_EUC_JP, true},
        {"the file's base name in UTF-8", RECCR_UTF8_LE, false},
    };
    for (const row &r : rows) {
        close();
        sd::reset();
        form.header.name_format = NAME_FORMAT_NATIONAL;
        form.items = {item(1, sd::alphanumeric, 2, "A").name(sd::plain_national(u"品名"))};
        ctl.code_set = r.code_set;
        ctl.national_names = r.form_names ? 1 : 0;
        open();
        iconv_refused = true;
        for (int request = 1; request <= 2; ++request) {
            EXPECT_EQ(next(), -1) << r.what << ", request " << request;
            EXPECT_EQ(ctl.detail, RECCR_NO_MEMORY) << r.what << ", request " << request;
            EXPECT_EQ(ctl.line_len, 0xFFFF) << r.what << ": a line was delivered";
        }
        iconv_refused = false;
    }
}

}  // namespace
}  // namespace generate_test
#endif
