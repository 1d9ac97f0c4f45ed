// Names in each layout of header byte 14, in the encoding of the code set:
// Shift_JIS for code set 4, UTF-16LE for the others. The services write the
// layout's bytes and nothing beyond them.
#include <gtest/gtest.h>

#include "services_session.h"

namespace pelkarin_test {
namespace {

// あ U+3042, い U+3044, 一 U+4E00, 𠮷 U+20BB7 (outside the BMP, not in Shift_JIS).
constexpr const char *a_i = "\xE3\x81\x82\xE3\x81\x84";
// In UTF-16LE this is 00 4E, so its first byte is zero: a name must not be taken to end at a
// single zero byte.
constexpr const char *ichi = "\xE4\xB8\x80";
// Takes two UTF-16 units, D842 and DFB7, written low byte first as 42 D8 B7 DF.
constexpr const char *yoshi = "\xF0\xA0\xAE\xB7";

// One layout to check. The record and the item get the same name and kind, so one list of expected
// bytes serves both.
struct name_case {
    const char *label;
    const char *format;     // value of "name_format"
    std::string name;       // the record's and the item's name
    const char *kind;       // "name_kind"/"record_kind", or nullptr
    std::uint8_t code_set;
    bytes expected;
};

// Builds a form with one item from a case. A null kind leaves both kind keys out, so the kind has
// to follow from the name and the format. The name goes into the JSON as it is, so it must hold no
// quote or backslash.
std::string form_json(const name_case &c) {
    std::string kind = c.kind ? std::string(R"(, "record_kind": ")") + c.kind + "\"" : "";
    std::string item_kind = c.kind ? std::string(R"(, "name_kind": ")") + c.kind + "\"" : "";
    return std::string(R"({"name_format": ")") + c.format + R"(", "record": ")" + c.name + "\"" + kind +
           R"(, "items": [{"level": 1, "length": 2, "name": ")" + c.name + "\"" + item_kind + "}]}";
}

TEST(NameLayout, RecordAndItemNamesPerLayoutAndCodeSet) {
    // Plain names end with a zero: two bytes in UTF-16LE, one in Shift_JIS or single-byte, but two
    // bytes in each layout when the name is empty. Counted names have no terminator but a header:
    // the length in bytes, not characters, then 0 for national or 1 for single-byte. Two hiragana
    // thus give 04 00 and four bytes. An empty counted name has one zero byte after its header,
    // and counts as single-byte unless national is asked for.
    const name_case cases[] = {
        {"plain national, UTF-16LE", "national", a_i, nullptr, 5, {0x42, 0x30, 0x44, 0x30, 0x00, 0x00}},
        {"plain national, code set 6", "national", a_i, nullptr, 6, {0x42, 0x30, 0x44, 0x30, 0x00, 0x00}},
        {"plain national, code set 3", "national", a_i, nullptr, 3, {0x42, 0x30, 0x44, 0x30, 0x00, 0x00}},
        {"plain national, Shift_JIS", "national", a_i, nullptr, 4, {0x82, 0xA0, 0x82, 0xA2, 0x00}},
        {"plain national, zero low byte", "national", ichi, nullptr, 5, {0x00, 0x4E, 0x00, 0x00}},
        {"plain national, surrogate pair", "national", yoshi, nullptr, 5, {0x42, 0xD8, 0xB7, 0xDF, 0x00, 0x00}},
        {"plain national, ASCII asked national", "national", "AB", "national", 5, {0x41, 0x00, 0x42, 0x00, 0x00, 0x00}},
        {"plain national, ASCII asked national, Shift_JIS", "national", "AB", "national", 4, {0x41, 0x42, 0x00}},
        {"plain national, empty", "national", "", nullptr, 5, {0x00, 0x00}},
        {"plain national, empty, Shift_JIS", "national", "", nullptr, 4, {0x00, 0x00}},
        {"plain single-byte", "single-byte", "CUST-1", nullptr, 5, {'C', 'U', 'S', 'T', '-', '1', 0x00}},
        {"plain single-byte, Shift_JIS", "single-byte", "CUST-1", nullptr, 4, {'C', 'U', 'S', 'T', '-', '1', 0x00}},
        {"plain single-byte, empty", "single-byte", "", nullptr, 5, {0x00, 0x00}},
        {"counted national", "counted", a_i, nullptr, 5, {0x04, 0x00, 0x42, 0x30, 0x44, 0x30}},
        {"counted national, Shift_JIS", "counted", a_i, nullptr, 4, {0x04, 0x00, 0x82, 0xA0, 0x82, 0xA2}},
        {"counted national, kind given", "counted", a_i, "national", 6, {0x04, 0x00, 0x42, 0x30, 0x44, 0x30}},
        {"counted single-byte", "counted", "CUST", nullptr, 5, {0x04, 0x01, 'C', 'U', 'S', 'T'}},
        {"counted single-byte, Shift_JIS", "counted", "CUST", nullptr, 4, {0x04, 0x01, 'C', 'U', 'S', 'T'}},
        {"counted ASCII asked national", "counted", "AB", "national", 5, {0x04, 0x00, 0x41, 0x00, 0x42, 0x00}},
        {"counted empty", "counted", "", nullptr, 5, {0x00, 0x01, 0x00}},
        {"counted empty, national", "counted", "", "national", 4, {0x00, 0x00, 0x00}},
    };
    for (const name_case &c : cases) {
        form_file file(form_json(c));
        services_session s;
        s.open(file.path(), c.code_set);
        // A fatal failure inside open() returns from open() only. Without this test the loop would
        // go on with a session that has no form, and the label would not be told.
        if (HasFatalFailure()) {
            ADD_FAILURE() << c.label;
            return;
        }
        // The record's name has to be read before next(), which writes the item's name to the same
        // buffer.
        EXPECT_EQ(s.name(), c.expected) << c.label << " (record name)";
        ASSERT_EQ(s.next(), 1) << c.label;
        EXPECT_EQ(s.name(), c.expected) << c.label << " (item name)";
    }
}

// Neither the record nor the item has a name key here, and both must come out as the same bytes as
// a name given as "".
TEST(NameLayout, AnItemWithoutANameGetsAnEmptyName) {
    const struct {
        const char *format;
        bytes expected;
    } cases[] = {{"national", {0x00, 0x00}}, {"single-byte", {0x00, 0x00}}, {"counted", {0x00, 0x01, 0x00}}};
    for (const auto &c : cases) {
        form_file file(std::string(R"({"name_format": ")") + c.format + R"(", "items": [{"level": 1, "length": 2}]})");
        services_session s;
        s.open(file.path(), 4);
        EXPECT_EQ(s.name(), c.expected) << c.format << " (record)";
        ASSERT_EQ(s.next(), 1);
        EXPECT_EQ(s.name(), c.expected) << c.format << " (item)";
    }
}

// The longest names that fit: the name buffer holds 93 bytes, and the UTF-8
// form of UTF-16LE text (three bytes a hiragana) must fit it too; the name
// store of Shift_JIS holds 99.
std::string repeat(const char *unit, int count) {
    // The count is of units, not bytes: 30 hiragana make 90 bytes of UTF-8.
    std::string out;
    for (int i = 0; i < count; ++i) out += unit;
    return out;
}

TEST(NameLayout, LongestNamesAreDeliveredWhole) {
    const struct {
        const char *label;
        const char *format;
        std::string name;
        const char *kind;
        std::uint8_t code_set;
        // Bytes written, with the terminator or the two-byte header. 45 letters as UTF-16 make 90
        // + 2 = 92, and one more would pass 93. 48 hiragana in counted Shift_JIS make 2 + 96 = 98,
        // and one more would pass 99.
        std::size_t size;
    } cases[] = {
        {"plain national, 30 hiragana", "national", repeat("\xE3\x81\x82", 30), nullptr, 5, 62},
        {"plain national, 45 ASCII as UTF-16", "national", repeat("A", 45), "national", 5, 92},
        {"plain national, 49 hiragana, Shift_JIS", "national", repeat("\xE3\x81\x82", 49), nullptr, 4, 99},
        {"plain single-byte, 92", "single-byte", repeat("A", 92), nullptr, 5, 93},
        {"plain single-byte, 98, Shift_JIS", "single-byte", repeat("A", 98), nullptr, 4, 99},
        {"counted national, 30 hiragana", "counted", repeat("\xE3\x81\x82", 30), nullptr, 6, 62},
        {"counted national, 48 hiragana, Shift_JIS", "counted", repeat("\xE3\x81\x82", 48), nullptr, 4, 98},
        {"counted single-byte, 91", "counted", repeat("A", 91), nullptr, 5, 93},
        {"counted single-byte, 97, Shift_JIS", "counted", repeat("A", 97), nullptr, 4, 99},
    };
    for (const auto &c : cases) {
        // The expected bytes stay empty because form_json() does not use them; this test compares
        // lengths only.
        name_case nc{c.label, c.format, c.name, c.kind, c.code_set, {}};
        form_file file(form_json(nc));
        services_session s;
        s.open(file.path(), c.code_set);
        if (HasFatalFailure()) {
            ADD_FAILURE() << c.label;
            return;
        }
        ASSERT_EQ(s.next(), 1) << c.label;
        // Takes 99 bytes, the longest size in the table, so the count below cannot run past the
        // copy.
        bytes got(reinterpret_cast<std::uint8_t *>(s.names), reinterpret_cast<std::uint8_t *>(s.names) + 99);
        // The length is found by counting up to the first byte that still holds the untouched
        // marker. This works only while no byte of a name equals the marker; such a byte would end
        // the count early.
        std::size_t written = 0;
        while (written < got.size() && got[written] != untouched) ++written;
        EXPECT_EQ(written, c.size) << c.label;
    }
}

}  // namespace
}  // namespace pelkarin_test
