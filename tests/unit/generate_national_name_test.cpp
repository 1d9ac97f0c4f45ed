// The form's name taken from the name store: its kind, and the bytes every
// entry then writes for it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "generate/national_name.h"
#include "state/work_block.h"

namespace {

using travolen::form_name_kind;

TEST(load_national_name, kind_and_written_bytes_of_plain_national_names) {
    struct row { const char *what; std::string stored; form_name_kind kind; std::string written; };
    // UTF-8: U+4F4F is E4 BD 8F, U+6240 is E6 89 80, the full-width space
    // U+3000 is E3 80 80.
    const row rows[] = {
        {"a whole name", "\xE4\xBD\x8F\xE6\x89\x80", form_name_kind::national, "\xE4\xBD\x8F\xE6\x89\x80"},
        {"full-width space inside dropped", "\xE4\xBD\x8F\xE3\x80\x80\xE6\x89\x80", form_name_kind::national,
         "\xE4\xBD\x8F\xE6\x89\x80"},
        {"full-width spaces only: a name, nothing written", "\xE3\x80\x80\xE3\x80\x80", form_name_kind::national, ""},
        {"first character cut by the NUL: no name", "\xE4\xBD", form_name_kind::none, ""},
        {"last character cut by the NUL", "\xE4\xBD\x8F\xE6\x89", form_name_kind::national, "\xE4\xBD\x8F"},
        {"ends at a single-byte space", "\xE4\xBD\x8F \xE6\x89\x80", form_name_kind::national, "\xE4\xBD\x8F"},
        // 'A' and eight 3-byte characters are 25 bytes; the 24-byte limit
        // falls inside the eighth, which is dropped.
        {"cut at the limit inside a character",
         "A\xE4\xBD\x8F\xE4\xBD\x8F\xE4\xBD\x8F\xE4\xBD\x8F\xE4\xBD\x8F\xE4\xBD\x8F\xE4\xBD\x8F\xE6\x89\x80",
         form_name_kind::national,
         "A\xE4\xBD\x8F\xE4\xBD\x8F\xE4\xBD\x8F\xE4\xBD\x8F\xE4\xBD\x8F\xE4\xBD\x8F\xE4\xBD\x8F"},
        {"empty", "", form_name_kind::none, ""},
    };
    for (const row &r : rows) {
        auto work = std::make_unique<travolen::reccr_work>();
        reccr_ctl ctl{};
        ctl.work = work.get();
        ctl.code_set = RECCR_UTF8_LE;
        work->header.name_format = NAME_FORMAT_NATIONAL;
        std::memcpy(work->name_store, r.stored.data(), r.stored.size());
        travolen::load_national_name(&ctl);
        const travolen::line_builder &b = work->builder;
        EXPECT_EQ(b.name_kind, r.kind) << r.what;
        EXPECT_EQ(std::string(b.national_name, b.national_len), r.written) << r.what;
    }
}

}  // namespace
