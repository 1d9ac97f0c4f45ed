// The record name as the services deliver it, moved into the name store:
// the three layouts, the four code sets, and names longer than their areas.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "generate/name_transfer.h"
#include "support/form_fixture.h"

namespace {

using services_double::counted_national;
using services_double::counted_single;
using services_double::plain_national;
using services_double::plain_single;

std::vector<unsigned char> u8(std::string_view s) { return {s.begin(), s.end()}; }
std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct layout_case {
    const char *what;
    uint8_t code_set;
    uint8_t name_format;
    std::string delivered;  // raw bytes in the name buffer
    std::string stored;     // leading bytes of the name store afterwards
};

class name_layouts : public form_fixture {};

TEST_F(name_layouts, the_record_name_is_moved_by_its_layout) {
    const layout_case cases[] = {
        // U+4E00 begins with a zero byte (00 4E); only a zero unit ends the name.
        {"plain national", 6, NAME_FORMAT_NATIONAL, plain_national(u"\u4E00\u4E8C"), std::string("\xE4\xB8\x80\xE4\xBA\x8C\0", 7)},
        {"plain national, code set 5", 5, NAME_FORMAT_NATIONAL, plain_national(u"\u4E00"), std::string("\xE4\xB8\x80\0", 4)},
        {"plain national, surrogate pair", 6, NAME_FORMAT_NATIONAL, plain_national(u"\U0001F600"), std::string("\xF0\x9F\x98\x80\0", 5)},
        // A lone high surrogate becomes U+FFFD; the unit after it is kept.
        {"plain national, lone surrogate", 6, NAME_FORMAT_NATIONAL, plain_national(std::u16string{char16_t(0xD83D), u'A'}),
         std::string("\xEF\xBF\xBD" "A\0", 5)},
        {"plain national, empty", 6, NAME_FORMAT_NATIONAL, "", std::string("\0", 1)},
        {"plain single-byte", 6, NAME_FORMAT_SINGLE_BYTE, plain_single("CUST-NAME"), std::string("CUST-NAME\0", 10)},
        // Two hiragana: L = 4 bytes of UTF-16 become 6 bytes of UTF-8.
        {"counted national", 6, NAME_FORMAT_COUNTED, counted_national(u"\u3042\u3044"),
         std::string("\x06\x00\xE3\x81\x82\xE3\x81\x84", 8)},
        {"counted, any other format byte", 6, 0x41, counted_national(u"\u3042"), std::string("\x03\x00\xE3\x81\x82", 5)},
        {"counted single-byte", 6, NAME_FORMAT_COUNTED, counted_single("AB"), std::string("\x02\x01" "AB", 4)},
        {"counted, length 0", 6, NAME_FORMAT_COUNTED, std::string("\x00\x05\x07", 3), std::string("\x00\x05\x07", 3)},
        // An odd length leaves the last byte out.
        {"counted, odd length", 6, NAME_FORMAT_COUNTED, std::string("\x05\x00" "A\0B\0C", 7), std::string("\x02\x00" "AB", 4)},
        // Code set 3 gets EUC-JP; the full-width hyphen is A1 DD.
        {"plain national, EUC-JP", 3, NAME_FORMAT_NATIONAL, plain_national(u"\uFF0D\u3042"), std::string("\xA1\xDD\xA4\xA2\0", 5)},
        {"counted national, EUC-JP", 3, NAME_FORMAT_COUNTED, counted_national(u"\uFF0D\u3042"),
         std::string("\x04\x00\xA1\xDD\xA4\xA2", 6)},
        {"counted single-byte, EUC-JP", 3, NAME_FORMAT_COUNTED, counted_single("AB"), std::string("\x02\x01" "AB", 4)},
        // Code set 4: written straight into the name store, taken unchanged.
        {"plain national, Shift_JIS", 4, NAME_FORMAT_NATIONAL, std::string("\x8E\xF3\x92\x8D\0\0", 6),
         std::string("\x8E\xF3\x92\x8D\0\0", 6)},
        {"counted national, Shift_JIS", 4, NAME_FORMAT_COUNTED, std::string("\x04\x00\x8E\xF3\x92\x8D", 6),
         std::string("\x04\x00\x8E\xF3\x92\x8D", 6)},
    };
    for (const layout_case &c : cases) {
        SCOPED_TRACE(c.what);
        services_double::script &s = services_double::reset();
        s.header.name_format = c.name_format;
        s.record_name = c.delivered;
        ctl.code_set = c.code_set;
        ASSERT_EQ(open(), 0);
        const auto *work = static_cast<const travolen::reccr_work *>(ctl.work);
        EXPECT_EQ(u8(std::string_view(work->name_store, c.stored.size())), u8(c.stored));
        ASSERT_EQ(close(), 0);
    }
}

TEST_F(name_layouts, an_empty_name_on_a_reused_block_empties_the_store) {
    form.header.name_format = NAME_FORMAT_NATIONAL;
    form.record_name = plain_national(u"AB");
    ASSERT_EQ(open(), 0);
    const auto *work = static_cast<const travolen::reccr_work *>(ctl.work);
    ASSERT_EQ(work->name_store[0], 'A');
    form.record_name = "";
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(work->name_store[0], 0);
}

// Names longer than the name store after conversion, moved directly.
class long_names : public ::testing::Test {
protected:
    std::unique_ptr<travolen::reccr_work> work = std::make_unique<travolen::reccr_work>();
    reccr_ctl ctl{};
    char scratch[NAME_BUFFER_SIZE]{};

    void deliver(uint8_t code_set, uint8_t name_format, const std::string &raw,
                 travolen::name_target target = travolen::name_target::store) {
        ctl.code_set = code_set;
        work->header.name_format = name_format;
        std::memset(work->name_store, 0x55, sizeof work->name_store);
        work->page_fill = 0x1234;  // the field behind the name store
        ASSERT_LE(raw.size(), sizeof scratch);
        std::memcpy(scratch, raw.data(), raw.size());
        travolen::transfer_name(&ctl, work.get(), scratch, target);
        EXPECT_EQ(work->page_fill, 0x1234);
    }
    std::string store(std::size_t n) const { return std::string(work->name_store, n); }
};

const std::string hiragana_a = "\xE3\x81\x82";  // U+3042 in UTF-8

TEST_F(long_names, plain_national_is_cut_at_a_character_and_keeps_its_nul) {
    // 46 characters fill the whole buffer without a terminator: 138 UTF-8
    // bytes, of which 32 whole characters (96 bytes) fit before the NUL.
    deliver(6, NAME_FORMAT_NATIONAL, services_double::utf16le(std::u16string(46, u'\u3042')));
    EXPECT_EQ(store(97), repeat(hiragana_a, 32) + std::string(1, '\0'));
    EXPECT_EQ(work->name_store[97], 0x55);
    EXPECT_EQ(work->name_store[98], 0x55);
}

TEST_F(long_names, plain_national_in_euc_jp_fits_whole) {
    deliver(3, NAME_FORMAT_NATIONAL, services_double::utf16le(std::u16string(46, u'\u3042')));
    EXPECT_EQ(store(93), repeat("\xA4\xA2", 46) + std::string(1, '\0'));
}

TEST_F(long_names, counted_national_keeps_its_length_byte_right) {
    struct counted_case {
        const char *what;
        std::u16string text;
        std::size_t kept;  // UTF-8 bytes kept
    };
    const counted_case cases[] = {
        // 45 characters (the longest the buffer holds) give 135 bytes; 97 fit, cut to 96.
        {"45 three-byte characters", std::u16string(45, u'\u3042'), 96},
        // 93 + 4 = 97 bytes: exactly the room.
        {"a four-byte character at the end, fitting", std::u16string(31, u'\u3042') + u"\U0001F600", 97},
        // 96 + 4 = 100 bytes: the four-byte character is left out whole.
        {"a four-byte character at the end, not fitting", std::u16string(32, u'\u3042') + u"\U0001F600", 96},
    };
    for (const counted_case &c : cases) {
        SCOPED_TRACE(c.what);
        deliver(6, NAME_FORMAT_COUNTED, counted_national(c.text));
        EXPECT_EQ(static_cast<unsigned char>(work->name_store[0]), c.kept);
        EXPECT_EQ(work->name_store[1], 0);
        // Three-byte characters, and a four-byte one when the count says so.
        bool four = c.kept % 3 == 1;
        std::string expected = repeat(hiragana_a, static_cast<int>((c.kept - (four ? 4 : 0)) / 3));
        if (four) expected += "\xF0\x9F\x98\x80";
        EXPECT_EQ(store(2 + c.kept).substr(2), expected);
        if (c.kept < 97) {
            EXPECT_EQ(work->name_store[2 + c.kept], 0x55);
        }
    }
}

TEST_F(long_names, a_declared_length_past_the_buffer_is_bounded_by_it) {
    // Length byte 200 with single-byte text: only the 91 bytes of text that
    // the buffer holds are taken, and the length byte says so.
    deliver(6, NAME_FORMAT_COUNTED, std::string("\xC8\x01", 2) + std::string(91, 'A'));
    EXPECT_EQ(static_cast<unsigned char>(work->name_store[0]), 91);
    EXPECT_EQ(store(93).substr(2), std::string(91, 'A'));

    deliver(6, NAME_FORMAT_COUNTED, std::string("\xC8\x00", 2) + services_double::utf16le(std::u16string(45, u'B')) + "B");
    EXPECT_EQ(static_cast<unsigned char>(work->name_store[0]), 45);
    EXPECT_EQ(store(47).substr(2), std::string(45, 'B'));
}

TEST_F(long_names, a_name_is_not_taken_whole_for_a_break_past_the_room) {
    // 33 characters and more are cut to 32 (96 bytes); a NUL, space or
    // full-width space after the cut still makes the name one to clean.
    using travolen::name_readiness;
    const std::u16string cut(35, u'\u3042');
    struct whole_case {
        const char *what;
        uint8_t name_format;
        std::u16string text;
        name_readiness ready;
    };
    const whole_case cases[] = {
        {"plain, no break", NAME_FORMAT_NATIONAL, cut + u"\u3042", name_readiness::in_store},
        {"plain, full-width space past the room", NAME_FORMAT_NATIONAL, cut + u"\u3000", name_readiness::none},
        {"plain, space past the room", NAME_FORMAT_NATIONAL, cut + u" \u3042", name_readiness::none},
        {"counted, no break", NAME_FORMAT_COUNTED, cut + u"\u3042", name_readiness::in_store},
        {"counted, full-width space past the room", NAME_FORMAT_COUNTED, cut + u"\u3000\u3042", name_readiness::none},
        {"counted, NUL past the room", NAME_FORMAT_COUNTED, cut + std::u16string(1, u'\0') + u"\u3042",
         name_readiness::none},
        {"counted, space as the last unit", NAME_FORMAT_COUNTED, cut + u"\u3042 ", name_readiness::none},
    };
    for (const whole_case &c : cases) {
        SCOPED_TRACE(c.what);
        deliver(6, c.name_format,
                c.name_format == NAME_FORMAT_COUNTED ? counted_national(c.text) : services_double::utf16le(c.text));
        EXPECT_EQ(work->name_ready, c.ready);
        if (c.ready == name_readiness::in_store) {
            EXPECT_EQ(work->ready_name_len, 96);
        }
        const std::size_t text_at = c.name_format == NAME_FORMAT_COUNTED ? 2 : 0;
        EXPECT_EQ(store(text_at + 96).substr(text_at), repeat(hiragana_a, 32));
    }
}

TEST_F(long_names, a_name_with_a_break_offered_to_the_builder_stays_in_the_store) {
    // U+53D7 is E5 8F 97, U+3000 E3 80 80, U+6CE8 E6 B3 A8.
    deliver(6, NAME_FORMAT_NATIONAL, services_double::utf16le(u"\u53D7\u3000\u6CE8"), travolen::name_target::builder);
    EXPECT_EQ(work->name_ready, travolen::name_readiness::none);
    EXPECT_EQ(store(10), std::string("\xE5\x8F\x97\xE3\x80\x80\xE6\xB3\xA8\0", 10));
}

TEST_F(long_names, plain_names_without_a_terminator_end_at_the_buffer) {
    deliver(6, NAME_FORMAT_SINGLE_BYTE, std::string(93, 'B'));
    EXPECT_EQ(store(94), std::string(93, 'B') + std::string(1, '\0'));

    deliver(6, NAME_FORMAT_NATIONAL, services_double::utf16le(std::u16string(46, u'A')) + "Z");
    EXPECT_EQ(store(47), std::string(46, 'A') + std::string(1, '\0'));
}

}  // namespace
