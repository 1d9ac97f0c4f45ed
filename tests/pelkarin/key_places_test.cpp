// Where the keys of the form read last and of the item delivered last stand,
// as pelkarin_last_form and pelkarin_last_item tell them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "key_places.h"
#include "services_session.h"

namespace pelkarin_test {
namespace {

bool at(pelkarin_place p, int line, int column) { return p.line == line && p.column == column; }

TEST(KeyPlaces, FormAndItemKeysWhereTheyStand) {
    form_file file("{\n"
                   "  \"record\": \"ORDER\", \"attributes\": 3,\n"
                   "  \"items\": [\n"
                   "    {\"id\": \"A1\", \"level\": 1, \"length\": 4, \"signed\": true, \"type\": 0, \"type_detail\": 0},\n"
                   "    // a comment\n"
                   "    {\"level\": 2, \"class\": \"national\", \"name\": \"顧客\", \"length\": 4, \"occurs\": 2,\n"
                   "     \"id\": \"B2\", \"decimals\": 0}\n"
                   "  ]\n"
                   "}\n");
    services_session s;
    s.open(file.path());
    const pelkarin_form_places &form = *pelkarin_last_form();
    EXPECT_TRUE(at(form.form, 1, 1));
    EXPECT_TRUE(at(form.record, 2, 3));
    EXPECT_TRUE(at(form.attributes, 2, 22));
    EXPECT_TRUE(at(form.items, 3, 3));
    EXPECT_TRUE(at(form.name_format, 0, 0)) << "a key not given has no place";
    EXPECT_EQ(pelkarin_last_item()->number, 0) << "no item delivered yet";

    ASSERT_EQ(s.next(), 1);
    const pelkarin_item_places &first = *pelkarin_last_item();
    EXPECT_EQ(first.number, 1);
    EXPECT_STREQ(first.id, "A1");
    EXPECT_TRUE(at(first.item, 4, 5));
    EXPECT_TRUE(at(first.id_key, 4, 6));
    EXPECT_TRUE(at(first.level, 4, 18));
    EXPECT_TRUE(at(first.length, 4, 30));
    EXPECT_TRUE(at(first.signed_key, 4, 43));
    EXPECT_TRUE(at(first.type, 4, 59));
    EXPECT_TRUE(at(first.type_detail, 4, 70));
    EXPECT_TRUE(at(first.name, 0, 0));
    EXPECT_EQ(first.name_characters, 0);

    ASSERT_EQ(s.next(), 1);
    const pelkarin_item_places &second = *pelkarin_last_item();
    EXPECT_EQ(second.number, 2);
    EXPECT_STREQ(second.id, "B2");
    EXPECT_TRUE(at(second.level, 6, 6));
    EXPECT_TRUE(at(second.data_class, 6, 18));
    EXPECT_TRUE(at(second.name, 6, 39)) << "columns count characters, not bytes";
    EXPECT_EQ(second.name_characters, 2);
    EXPECT_TRUE(at(second.length, 6, 53));
    EXPECT_TRUE(at(second.occurs, 6, 66));
    EXPECT_TRUE(at(second.id_key, 7, 6));
    EXPECT_TRUE(at(second.decimals, 7, 18));
    EXPECT_TRUE(at(second.signed_key, 0, 0) && at(second.type, 0, 0) && at(second.type_detail, 0, 0));

    EXPECT_EQ(s.next(), -1);
    EXPECT_EQ(pelkarin_last_item()->number, 2) << "the end of the items leaves the last item";
}

// Places far into a form: a column past 65,535 on a line written long, a
// key 200,000 lines after its item, and a key placed after one that stands
// lower in the file.
TEST(KeyPlaces, FarLinesAndColumns) {
    form_file file("{\"items\": [/*" + std::string(70000, 'x') + "*/{\"level\": 1, \"length\": 1},\n" +
                   " {\"level\": 1," + std::string(200000, '\n') + "  \"id\": \"B\", \"length\": 2}]}\n");
    services_session s;
    s.open(file.path());
    ASSERT_EQ(s.next(), 1);
    const pelkarin_item_places &first = *pelkarin_last_item();
    EXPECT_TRUE(at(first.item, 1, 70016));
    EXPECT_TRUE(at(first.level, 1, 70017));
    EXPECT_TRUE(at(first.length, 1, 70029));
    EXPECT_TRUE(at(first.id_key, 0, 0));
    ASSERT_EQ(s.next(), 1);
    const pelkarin_item_places &second = *pelkarin_last_item();
    EXPECT_TRUE(at(second.item, 2, 2));
    EXPECT_TRUE(at(second.level, 2, 3));
    EXPECT_TRUE(at(second.id_key, 200002, 3));
    EXPECT_TRUE(at(second.length, 200002, 14));
    EXPECT_TRUE(at(second.name, 0, 0));
}

// The retrieval mode the items were asked for in, so that a caller can tell
// whether "class" and "length" or "type" and "field_len" made each entry.
TEST(KeyPlaces, TheRetrievalModeOfTheLastItemCall) {
    form_file file(R"({"mode2": true, "items": [{"level": 1, "length": 1}, {"level": 1, "length": 1}]})");
    services_session s;
    s.open(file.path());
    EXPECT_EQ(pelkarin_last_form()->retrieval_mode, 0) << "no item asked for yet";
    ASSERT_EQ(s.next(2), 1);
    EXPECT_EQ(pelkarin_last_form()->retrieval_mode, 2);
    ASSERT_EQ(s.next(1), 1);
    EXPECT_EQ(pelkarin_last_form()->retrieval_mode, 1);
    EXPECT_EQ(s.next(2), -1);
    EXPECT_EQ(pelkarin_last_form()->retrieval_mode, 2) << "the call past the last item counts too";
    ASSERT_EQ(s.read(file.path()), 0) << pelkarin_last_error();
    EXPECT_EQ(pelkarin_last_form()->retrieval_mode, 0) << "a new read starts afresh";
}

TEST(KeyPlaces, AFailedReadClearsThePlaces) {
    form_file good(R"({"record": "R", "items": [{"level": 1, "length": 1}]})");
    form_file bad(R"({"items": [{"level": 1}]})");
    services_session s;
    s.open(good.path());
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(pelkarin_last_item()->number, 1);
    EXPECT_NE(s.read(bad.path()), 0);
    EXPECT_EQ(pelkarin_last_item()->number, 0);
    EXPECT_TRUE(at(pelkarin_last_form()->record, 0, 0));
}

TEST(KeyPlaces, EachThreadKeepsItsOwn) {
    form_file file(R"({"items": [{"level": 1, "length": 1}, {"level": 1, "length": 1}]})");
    services_session s;
    s.open(file.path());
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.next(), 1);
    std::int32_t other_thread = -1;
    std::thread([&] { other_thread = pelkarin_last_item()->number; }).join();
    EXPECT_EQ(other_thread, 0);
    EXPECT_EQ(pelkarin_last_item()->number, 2);
}

// Places of byte offsets, worked by hand: columns count characters (顧 and
// 客 are three bytes each, E9 A1 A7 and E5 AE A2), gaps of every length
// from one key to the next, and the last bytes of a text.
TEST(KeyPlaces, LineAndColumnOfOffsets) {
    const std::string_view line = "{\"name\": \"\xE9\xA1\xA7\xE5\xAE\xA2\", \"level\": 1}";
    const std::string_view lines = "a\n\n\xE9\xA1\xA7\xE5\xAE\xA2\nb";
    const std::string past_near = std::string(31, 'a') + "\xE9\xA1\xA7" + std::string(40, 'b');
    // 顧客番号 is twelve bytes: eight of them count no column.
    const std::string_view long_line = "{\"name\": \"\xE9\xA1\xA7\xE5\xAE\xA2\xE7\x95\xAA\xE5\x8F\xB7\", \"id\": \"AB\", "
                                       "\"level\": 1, \"class\": \"numeric\", \"length\": 7}";
    struct offset_case {
        std::string_view text;
        std::size_t offset;
        int line, column;
    } cases[] = {
        {line, 0, 1, 1},
        {line, 9, 1, 10},    // the opening quote of the name
        {line, 13, 1, 12},   // 客: 顧 is one column, and 客's own bytes beyond count none
        {line, 16, 1, 13},   // the closing quote
        {line, 19, 1, 16},   // "level"
        {line, 28, 1, 25},   // 1
        {line, 30, 1, 27},   // the end
        {lines, 1, 1, 2},    // at the line break itself
        {lines, 3, 3, 1},
        {lines, 6, 3, 2},
        {lines, 9, 3, 3},
        {lines, 10, 4, 1},
        {lines, 99, 4, 2},   // past the end: the end
        {"\xEF\xBB\xBF{\"a\"", 3, 1, 1},  // a byte order mark is no column
        {"\xEF\xBB\xBF{\"a\"", 4, 1, 2},
        {"\xEF\xBB\xBF{\"a\"", 1, 1, 1},
        {"x\xE9\xA1\xA7", 4, 1, 3},  // fewer than eight bytes to the end
        {long_line, 0, 1, 1},
        {long_line, 1, 1, 2},
        {long_line, 9, 1, 10},   // eight bytes on
        {long_line, 25, 1, 18},  // "id", sixteen bytes past the name's
        {long_line, 31, 1, 24},
        {long_line, 37, 1, 30},
        {long_line, 41, 1, 34},
        {long_line, 46, 1, 39},
        {long_line, 49, 1, 42},
        {long_line, 58, 1, 51},
        {long_line, 69, 1, 62},  // fewer bytes to the end than a near key spans
        {long_line, 79, 1, 72},
        {long_line, 81, 1, 74},
        {past_near, 32, 1, 33},  // 顧 begins thirty-one bytes on: counted in the fourth word
        {past_near, 34, 1, 33},  // and past it, thirty-four bytes on
    };
    for (const offset_case &c : cases) {
        pelkarin_place at = pelkarin::place_in(c.text, c.offset);
        EXPECT_EQ(at.line, c.line) << c.text << " at " << c.offset;
        EXPECT_EQ(at.column, c.column) << c.text << " at " << c.offset;
    }
    // The same places counted on from one offset to the next.
    pelkarin::place_cursor cursor(line);
    for (const offset_case &c : cases) {
        if (c.text != line) continue;
        pelkarin_place at = cursor.place_of(c.offset);
        EXPECT_TRUE(at.line == c.line && at.column == c.column) << "counted on to " << c.offset;
    }
    pelkarin::place_cursor over_lines(lines);
    for (const offset_case &c : cases) {
        if (c.text != lines) continue;
        pelkarin_place at = over_lines.place_of(c.offset);
        EXPECT_TRUE(at.line == c.line && at.column == c.column) << "counted on to " << c.offset;
    }
    pelkarin::place_cursor after_long_line(long_line);
    for (const offset_case &c : cases) {
        if (c.text != long_line) continue;
        pelkarin_place at = after_long_line.place_of(c.offset);
        EXPECT_TRUE(at.line == c.line && at.column == c.column) << "counted on to " << c.offset;
    }
    // Thirty-two bytes on and thirty-three.
    for (std::size_t to : {41u, 42u}) {
        pelkarin::place_cursor cursor_to(long_line);
        cursor_to.place_of(9);
        EXPECT_EQ(cursor_to.place_of(to).column, static_cast<int>(to) - 8 + 1) << "from 9 to " << to;
    }
    EXPECT_EQ(pelkarin::utf8_characters("\xE9\xA1\xA7\xE5\xAE\xA2" "abcdefgh" "\xE9\xA1\xA7"), 11u);
}

// A name's characters, its last bytes counted in a word that ends where it
// does: a continuation byte just before them or as the first of them, and
// bytes of the name counted already, each counted once.
TEST(KeyPlaces, CharactersOfANameToItsLastByte) {
    struct Case {
        std::string_view text;
        std::size_t characters;
    };
    constexpr Case cases[] = {
        {"abcdef" "\xC3\xA9" "\xC3\xA9", 8},                   // 10 bytes: "é" ends the first word
        {"abcdefg" "\xC3" "\xA9" "x", 9},                        // 10 bytes: the tail begins with a continuation
        {"\xE9\xA1\xA7\xE5\xAE\xA2" "ab" "\xE9\xA1\xA7", 5},  // 11 bytes, four continuations before the tail
        {"abcdefgh" "\xE9\xA1\xA7\xE5\xAE\xA2" "x", 11},         // 15 bytes, a tail of seven
        {"abcde" "\xE9\xA1\xA7", 6},                            // 8 bytes, no tail
        {"\xC3\xA9" "\xC3\xA9" "x", 3},                          // 5 bytes
    };
    for (const Case &c : cases) {
        // Copied to a block of its own size, so that a byte read past it is seen by the sanitizers.
        std::unique_ptr<char[]> own = std::make_unique<char[]>(c.text.size());
        std::memcpy(own.get(), c.text.data(), c.text.size());
        EXPECT_EQ(pelkarin::utf8_characters(std::string_view(own.get(), c.text.size())), c.characters)
            << c.text.size() << " bytes";
    }
}

}  // namespace
}  // namespace pelkarin_test
