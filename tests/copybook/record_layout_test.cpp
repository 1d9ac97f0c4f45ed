// Layout of written records: sizes and offsets worked out by hand from
// COBOL's rules for the pictures the generator writes, and the listings.
#include "copybook/layout_listing.h"
#include "layout/name_utf8.h"
#include "layout/picture_memo.h"
#include "copybook/record_layout.h"
#include "record_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>

namespace {

using namespace travolen::copybook;
using copybook_test::parse_written_record;
using copybook_test::split_lines;

TEST(RecordLayout, PictureBytes) {
    struct Case {
        const char *picture;
        std::int64_t bytes;
    };
    constexpr Case cases[] = {
        {"X", 1},          {"X(10)", 10},    {"X(0)", 0},        {"9(8)", 8},
        {"S9(5)", 5},      {"9(7)V9(2)", 9}, {"S9(9)V9(2)", 11}, {"V9(2)", 2},
        {"SV9(3)", 3},     {"", 0},          {"N(10)", 20},      {"N", 2},
        {"x(3)", 3},       {"Z(3)", -1},     {"X(", -1},         {"X()", -1},
        {"X(1A)", -1},     {"9(5).", -1},
        // A count of nine digits at most, closed by its parenthesis.
        {"X(123456789)", 123456789}, {"X(0123456789)", -1}, {"X(000000012)", 12}, {"X(12", -1}, {"X(1))", -1},
        {"9(2)X(3)N(1)", 7},
    };
    for (const Case &c : cases) EXPECT_EQ(picture_bytes(c.picture), c.bytes) << c.picture;
}

// An example copybook read back and laid out; the layout points into the
// entries, so the three are kept together.
struct LaidOut {
    std::string text;
    WrittenRecord record;
    RecordLayout layout;
};

std::unique_ptr<LaidOut> lay_out_example(const char *file) {
    auto x = std::make_unique<LaidOut>();
    std::ifstream in(std::filesystem::path(EXAMPLES_DIR) / "expected" / file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    x->text = s.str();
    std::vector<std::string_view> lines = split_lines(x->text);
    x->record = parse_written_record(lines, LineMode::fixed);
    x->layout = lay_out_record(x->record.entries);
    return x;
}

struct Place {
    const char *name;
    std::uint64_t offset, end, length;  // 1-based start and end
    unsigned depth_parent;              // index of the parent entry
};

TEST(RecordLayout, OrderEntryWorkedOutByHand) {
    std::unique_ptr<LaidOut> x = lay_out_example("order-entry.fixed.cpy");
    ASSERT_TRUE(x->record.ok());
    const RecordLayout &layout = x->layout;
    ASSERT_TRUE(layout.ok()) << layout.error;
    // ORDHDR: 3 + 8 + 3 + 8 + 3 + 30 + 2 x (3 + 12) = 85; ORDLIN: 5 x 33;
    // then 3 + 11.
    EXPECT_EQ(layout.length, 264u);
    const Place places[] = {
        {"order-entry", 1, 264, 264, 0}, {"ORDHDR", 1, 85, 85, 0},   {"FILLER", 1, 3, 3, 1},
        {"ORDNO", 4, 11, 8, 1},          {"FILLER", 12, 14, 3, 1},   {"ORDDT", 15, 22, 8, 1},
        {"FILLER", 23, 25, 3, 1},        {"CUSTNM", 26, 55, 30, 1},  {"FILLER", 56, 85, 15, 1},
        {"FILLER", 56, 58, 3, 8},        {"CUSTTL", 59, 70, 12, 8},  {"ORDLIN", 86, 250, 33, 0},
        {"FILLER", 86, 88, 3, 11},       {"ITEMCD", 89, 98, 10, 11}, {"FILLER", 99, 101, 3, 11},
        {"QTY", 102, 106, 5, 11},        {"FILLER", 107, 109, 3, 11}, {"PRICE", 110, 118, 9, 11},
        {"FILLER", 251, 253, 3, 0},      {"TOTAL", 254, 264, 11, 0},
    };
    ASSERT_EQ(layout.fields.size(), std::size(places));
    for (std::size_t i = 0; i < std::size(places); ++i) {
        const LayoutField &f = layout.fields[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.entries[i].name(), places[i].name);
        EXPECT_EQ(f.offset + 1, places[i].offset);
        EXPECT_EQ(f.offset + f.size, places[i].end);
        EXPECT_EQ(f.length, places[i].length);
        EXPECT_EQ(f.parent, places[i].depth_parent);
    }
    EXPECT_EQ(layout.fields[2].usage, Usage::display);
    EXPECT_EQ(layout.fields[1].usage, Usage::none);
}

TEST(RecordLayout, NationalItemsTakeTwoBytesACharacter) {
    // Split national items: the group named after the item holds a FILLER
    // PIC N(10) (20 bytes); the attribute FILLERs take 3 bytes each.
    std::unique_ptr<LaidOut> x = lay_out_example("customer-inquiry.split.cpy");
    ASSERT_TRUE(x->record.ok());
    const RecordLayout &layout = x->layout;
    ASSERT_TRUE(layout.ok()) << layout.error;
    // 3+6, 3+20, (3+8+3+40), 3+13, 3+9, 3+40
    EXPECT_EQ(layout.length, 9u + 23 + 54 + 16 + 12 + 43);
    EXPECT_EQ(layout.fields[4].length, 20u);
    EXPECT_EQ(layout.fields[5].usage, Usage::national);
    EXPECT_EQ(layout.fields[5].offset + 1, 13u);
}

// Entries made by hand, with their texts (a deque never moves what it holds).
struct Lines {
    std::vector<RecordEntry> entries;
    std::shared_ptr<std::deque<std::string>> texts = std::make_shared<std::deque<std::string>>();
    Lines &add(unsigned level, const char *name, const char *picture = nullptr, std::uint32_t occurs = 0) {
        RecordEntry e;
        e.level = static_cast<std::uint8_t>(level);
        const std::string &text = texts->emplace_back(std::string(name) + (picture ? picture : ""));
        e.set_texts(text.data(), std::strlen(name), picture ? std::strlen(picture) : 0, 0);
        e.has_picture = picture != nullptr;
        e.occurs = occurs;
        e.first_line = e.last_line = static_cast<std::uint32_t>(entries.size() + 1);
        entries.push_back(e);
        return *this;
    }
};

TEST(RecordLayout, NestedOccursAndEmptyGroups) {
    Lines l;
    l.add(1, "R").add(2, "A", nullptr, 3).add(3, "B", nullptr, 2).add(4, "C", "X(2)").add(4, "D", "9(3)", 4)
        .add(3, "E", "N(1)").add(2, "G").add(2, "H", "SV9(2)");
    RecordLayout layout = lay_out_record(l.entries);
    ASSERT_TRUE(layout.ok()) << layout.error;
    // B = 2 + 4 x 3 = 14; A = 2 x 14 + 2 = 30; R = 3 x 30 + 0 + 2.
    EXPECT_EQ(layout.fields[2].length, 14u);
    EXPECT_EQ(layout.fields[2].size, 28u);
    EXPECT_EQ(layout.fields[1].length, 30u);
    EXPECT_EQ(layout.fields[1].size, 90u);
    EXPECT_EQ(layout.fields[4].offset, 2u);
    EXPECT_EQ(layout.fields[5].offset, 28u);
    EXPECT_EQ(layout.fields[6].length, 0u);  // a group without children
    EXPECT_EQ(layout.fields[7].offset, 90u);
    EXPECT_EQ(layout.length, 92u);
    EXPECT_EQ(layout.length_of(2), 14u);

    // Laid out for a check alone: no fields, the lengths of the entries
    // picked (B, D, G), 0 for the others.
    RecordLayout picked = lay_out_record(l.entries, [](const RecordEntry &e) {
        return e.name() == "B" || e.name() == "D" || e.name() == "G";
    });
    ASSERT_TRUE(picked.ok()) << picked.error;
    EXPECT_TRUE(picked.fields.empty());
    EXPECT_EQ(picked.length, 92u);
    const std::uint64_t lengths[] = {0, 0, 14, 0, 3, 0, 0, 0};
    for (std::size_t i = 0; i < std::size(lengths); ++i) EXPECT_EQ(picked.length_of(i), lengths[i]) << i;
}

// Picks every entry: a layout for a check alone then knows every length.
bool pick_all(const RecordEntry &) { return true; }

// Offsets and sizes are kept in 32 bits: the largest record a compiler
// takes (2^28 bytes) is laid out whole, and a size past it is refused at the
// entry that passes it, 2^32 and more (which 32 bits would wrap to a small
// number) as well.
TEST(RecordLayout, SizesAtTheLimit) {
    Lines whole;
    whole.add(1, "R").add(2, "A", "X(268435455)").add(2, "B", "X").add(2, "G", nullptr, 65535).add(3, "E", "X(0)");
    RecordLayout layout = lay_out_record(whole.entries);
    ASSERT_TRUE(layout.ok()) << layout.error;
    EXPECT_EQ(layout.length, 268435456u);
    EXPECT_EQ(layout.fields[2].offset, 268435455u);
    EXPECT_EQ(layout.fields[3].offset, 268435456u);
    EXPECT_EQ(layout.fields[3].size, 0u);

    struct Case {
        const char *what;
        Lines lines;
        std::size_t line;  // of the entry that passes the limit
    };
    std::vector<Case> cases;
    cases.push_back({"a picture one byte past", Lines().add(1, "R").add(2, "A", "X(268435457)"), 2});
    cases.push_back({"the longest picture count", Lines().add(1, "R").add(2, "A", "X(999999999)"), 2});
    cases.push_back({"an item that occurs to 2^32 + 2^16 bytes", Lines().add(1, "R").add(2, "A", "X(65537)", 65536), 2});
    cases.push_back({"a group that occurs to 2^32 bytes",
                     Lines().add(1, "R").add(2, "G", nullptr, 65536).add(3, "A", "X(65536)"), 2});
    cases.push_back({"the record one byte past", Lines().add(1, "R").add(2, "A", "X(268435456)").add(2, "B", "X"), 1});
    for (const Case &c : cases) {
        for (const RecordLayout &refused : {lay_out_record(c.lines.entries), lay_out_record(c.lines.entries, pick_all)}) {
            EXPECT_TRUE(refused.too_large) << c.what << ": " << refused.error;
            EXPECT_EQ(refused.error_line, c.line) << c.what << ": " << refused.error;
            EXPECT_NE(refused.error.find("is longer than 268435456 bytes"), std::string::npos) << c.what << ": " << refused.error;
        }
    }
    // The largest record, laid out for a check alone.
    RecordLayout picked = lay_out_record(whole.entries, pick_all);
    ASSERT_TRUE(picked.ok()) << picked.error;
    EXPECT_EQ(picked.length, 268435456u);
    EXPECT_EQ(picked.length_of(1), 268435455u);
    EXPECT_EQ(picked.length_of(3), 0u);
}

TEST(RecordLayout, Faults) {
    struct Case {
        const char *what;
        Lines lines;
        std::size_t line;
    };
    std::vector<Case> cases;
    cases.push_back({"no record entry", Lines().add(2, "A", "X"), 1});
    cases.push_back({"second record", Lines().add(1, "R").add(2, "A", "X").add(1, "S"), 3});
    cases.push_back({"under an elementary item", Lines().add(1, "R").add(2, "A", "X").add(3, "B", "X"), 3});
    cases.push_back({"levels that do not nest", Lines().add(1, "R").add(2, "G").add(4, "A", "X").add(3, "B", "X"), 4});
    cases.push_back({"unknown picture", Lines().add(1, "R").add(2, "A", "Z(3)"), 2});
    for (const Case &c : cases) {
        for (const RecordLayout &layout : {lay_out_record(c.lines.entries), lay_out_record(c.lines.entries, pick_all)}) {
            EXPECT_FALSE(layout.ok()) << c.what;
            EXPECT_FALSE(layout.too_large) << c.what;
            EXPECT_EQ(layout.error_line, c.line) << c.what << ": " << layout.error;
        }
    }
    EXPECT_FALSE(lay_out_record({}).ok());
    EXPECT_FALSE(lay_out_record({}, pick_all).ok());
}

// Pictures that share their first and last four bytes, or their bytes but
// not their length, each get their own facts, first time and every time
// after; pictures past eight bytes, and none, are read each time.
TEST(PictureMemo, EveryPictureGetsItsOwnFacts) {
    picture_memo<std::string> memo;
    const std::vector<std::string> pictures = {"X",     "X(3)",     "9(3)",    "ABCD",        "ABCDABCD", "ABCDBCD",
                                               "ABCDCD", "AB",      "BA",      "X(10)",       "X(1)0",    "N(14)",
                                               "N(41)", "S9(3)V9", "",        "S9(10)V9(2)", std::string("X\0", 2),
                                               "X(3)X(3)", "9"};
    int made = 0;
    auto make = [&made](std::string_view picture) {
        ++made;
        return std::string(picture);
    };
    for (int round = 0; round < 3; ++round)
        for (const std::string &p : pictures) EXPECT_EQ(memo.get(p, make), p) << round << ": " << p;
    EXPECT_GE(made, static_cast<int>(pictures.size()));
    // More pictures than the memo keeps, each beside its twin of eight
    // bytes with the same first and last four ("X(12)" and "X(1(12)").
    std::vector<std::string> many;
    for (int n = 1; n <= 3000; ++n) {
        std::string p = n % 2 ? "X(" : "9(";
        p.append(std::to_string(n)).append(1, ')');
        many.push_back(p);
        if (p.size() >= 4 && p.size() < 8) {
            std::string twin(p, 0, 4);
            twin.append(p, p.size() - 4, 4);
            many.push_back(twin);
        }
    }
    for (int round = 0; round < 2; ++round)
        for (const std::string &p : many) ASSERT_EQ(memo.get(p, make), p) << round;
}

TEST(LayoutListing, TextTable) {
    Lines l;
    l.add(1, "R").add(2, "A", nullptr, 3).add(3, "B", "X(2)").add(2, "C", "S9(3)V9(2)");
    RecordLayout layout = lay_out_record(l.entries);
    ASSERT_TRUE(layout.ok());
    std::string text;
    layout_text(layout, text);
    EXPECT_EQ(text,
              "record R, 11 bytes\n"
              "level   start     end  length  occurs  picture     usage     name\n"
              "   01       1      11      11                                R\n"
              "   02       1       6       2       3                          A\n"
              "   03       1       2       2          X(2)        display       B\n"
              "   02       7      11       5          S9(3)V9(2)  display     C\n");
}

TEST(LayoutListing, JsonWithNamesInUtf8) {
    Lines l;
    // 顧客 in Shift_JIS, and a name with a quote to be escaped.
    l.add(1, "\x8C\xDA\x8B\x71").add(2, "A\"B", "N(2)", 2);
    RecordLayout layout = lay_out_record(l.entries);
    ASSERT_TRUE(layout.ok());
    // Appended to what the output holds already.
    std::string json = "[";
    ASSERT_TRUE(layout_json(layout, 4, "shift_jis", {}, json));
    EXPECT_EQ(json,
              "["
              "{\n"
              "  \"record\": {\"name\": \"\xE9\xA1\xA7\xE5\xAE\xA2\", \"length\": 8, \"encoding\": \"shift_jis\"},\n"
              "  \"fields\": [\n"
              "    {\"level\": 1, \"name\": \"\xE9\xA1\xA7\xE5\xAE\xA2\", \"offset\": 1, \"end\": 8, \"length\": 8, "
              "\"occurs\": 0, \"size\": 8, \"picture\": null, \"usage\": null, \"parent\": null, "
              "\"first_line\": 1, \"last_line\": 1},\n"
              "    {\"level\": 2, \"name\": \"A\\\"B\", \"offset\": 1, \"end\": 8, \"length\": 4, "
              "\"occurs\": 2, \"size\": 8, \"picture\": \"N(2)\", \"usage\": \"national\", \"parent\": 0, "
              "\"first_line\": 2, \"last_line\": 2}\n"
              "  ]\n"
              "}\n");
    // The same bytes are no valid UTF-8: nothing is appended.
    std::string failed = "[";
    EXPECT_FALSE(layout_json(layout, 5, "utf-8", {}, failed));
    EXPECT_EQ(failed, "[");
}

TEST(LayoutListing, JsonEscapesQuotesBackslashesAndControlBytes) {
    struct Case {
        const char *name;
        const char *quoted;  // as the JSON holds it
    };
    const Case cases[] = {
        {"PLAIN", "\"PLAIN\""},          {"A\\B", "\"A\\\\B\""},
        {"\"Q\"", "\"\\\"Q\\\"\""},      {"A\x01" "B", "\"A\\u0001B\""},
        // One escaping for every JSON string of the project: upper-case hex,
        // and DEL escaped as well (valid JSON either way).
        {"\x1F", "\"\\u001F\""},       {"\x7F\x20", "\"\\u007F \""},
    };
    for (const Case &c : cases) {
        Lines l;
        l.add(1, c.name, "X");
        RecordLayout layout = lay_out_record(l.entries);
        ASSERT_TRUE(layout.ok()) << c.quoted;
        std::string json;
        ASSERT_TRUE(layout_json(layout, 5, "utf-8", {}, json)) << c.quoted;
        EXPECT_NE(json.find(std::string("{\"name\": ") + c.quoted + ", \"length\""), std::string::npos)
            << c.quoted << " in " << json;
    }
}

TEST(NameUtf8, EachCodeSet) {
    struct Case {
        const char *bytes;
        std::uint8_t code_set;
        const char *utf8;  // nullptr: not valid text of the code set
    };
    const Case cases[] = {
        {"CUSTNO", 3, "CUSTNO"},
        {"\x8C\xDA\x8B\x71\x81\x7C\x95\x5C\x8E\xA6", 4, "\xE9\xA1\xA7\xE5\xAE\xA2\xEF\xBC\x8D\xE8\xA1\xA8\xE7\xA4\xBA"},
        {"\xB8\xDC\xB5\xD2\xA1\xDD\xC9\xBD\xBC\xA8", 3, "\xE9\xA1\xA7\xE5\xAE\xA2\xEF\xBC\x8D\xE8\xA1\xA8\xE7\xA4\xBA"},
        {"\xE9\xA1\xA7", 5, "\xE9\xA1\xA7"},
        {"\xE9\xA1", 6, nullptr},
        {"\x8C", 4, nullptr},
        {"\xB8", 3, nullptr},
        {"\x8F\xB0\xA1", 3, nullptr},
    };
    for (const Case &c : cases) {
        std::optional<std::string> got = name_in_utf8(c.bytes, c.code_set);
        if (c.utf8 == nullptr) {
            EXPECT_FALSE(got) << c.bytes;
        } else {
            ASSERT_TRUE(got) << c.bytes;
            EXPECT_EQ(*got, c.utf8);
        }
    }
}

}  // namespace
