// Reading back written records: hand-laid lines of every shape the generator
// writes (continued names in each encoding, clauses and periods moved to the
// next line, both line modes), faults, and the example copybooks.
#include "copybook/written_record.h"
#include "record_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using travolen::copybook::LineMode;
using copybook_test::parse_written_record;
using travolen::copybook::RecordEntry;
using copybook_test::split_lines;
using travolen::copybook::WrittenRecord;

// A line laid out by hand: text put at 1-based columns of a blank line.
struct Line {
    std::string bytes = std::string(80, ' ');
    Line &at(unsigned column, std::string_view text) {
        const std::size_t offset = column - 1;
        if (bytes.size() < offset + text.size()) bytes.resize(offset + text.size(), ' ');
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return *this;
    }
};

// The lines as the command receives them: fixed lines keep all 80 bytes,
// long lines end after their last text byte.
WrittenRecord parse(const std::vector<Line> &lines, LineMode mode) {
    std::vector<std::string> texts;
    for (const Line &l : lines) {
        std::string t = l.bytes;
        if (mode == LineMode::free) t.erase(t.find_last_not_of(' ') + 1);
        texts.push_back(t);
    }
    std::vector<std::string_view> views(texts.begin(), texts.end());
    return parse_written_record(views, mode);
}

std::string repeat(std::string_view unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
}

struct Expected {
    unsigned level;
    std::string name;
    const char *picture;  // nullptr: no PIC clause
    std::uint32_t occurs;
    std::size_t first_line, last_line;
};

void expect_entries(const WrittenRecord &r, const std::vector<Expected> &expected,
                    const std::string &what) {
    ASSERT_TRUE(r.ok()) << what << ": line " << r.error_line << ": " << r.error;
    ASSERT_EQ(r.entries.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RecordEntry &e = r.entries[i];
        const Expected &x = expected[i];
        SCOPED_TRACE(what + ", entry " + std::to_string(i + 1));
        EXPECT_EQ(e.level, x.level);
        EXPECT_EQ(e.name(), x.name);
        EXPECT_EQ(e.has_picture, x.picture != nullptr);
        EXPECT_EQ(e.picture(), x.picture ? x.picture : "");
        EXPECT_EQ(e.occurs, x.occurs);
        EXPECT_EQ(e.first_line, x.first_line);
        EXPECT_EQ(e.last_line, x.last_line);
    }
}

TEST(WrittenRecord, SingleByteNameWithPrefixContinuedInColumn23) {
    // Level 10, prefix MAINMENU-SCREEN-AREA, name ORDER-ENTRY-CUSTOMER-ADDRESS-1:
    // the name fills columns 23-72 and its last byte goes to column 23 of a
    // continuation line, where the picture follows at column 25.
    std::vector<Line> lines = {
        Line().at(19, "10").at(23, "MAINMENU-SCREEN-AREA-ORDER-ENTRY-CUSTOMER-ADDRESS-"),
        Line().at(7, "-").at(23, "1").at(25, "PIC X(5)."),
    };
    ASSERT_EQ(lines[0].bytes.substr(71, 1), "-");  // the name's 50th byte is in column 72
    WrittenRecord r = parse(lines, LineMode::fixed);
    expect_entries(r, {{10, "MAINMENU-SCREEN-AREA-ORDER-ENTRY-CUSTOMER-ADDRESS-1", "X(5)", 0, 1, 2}},
                   "prefix");
    EXPECT_TRUE(r.entries[0].name_continued);
    EXPECT_EQ(r.entries[0].name_column, 23u);
}

TEST(WrittenRecord, ShiftJisNameWithSuffixKeepsItsBytes) {
    // Trail bytes 0x5C and 0x7C stay in the name; "PIC" at 53, X at 57.
    const std::string name = "\x8C\xDA\x8B\x71\x8E\x81\x96\xBC\x81\x7C\x95\x5C\x8E\xA6";
    std::vector<Line> lines = {Line().at(15, "05").at(19, name).at(53, "PIC").at(57, "X.")};
    expect_entries(parse(lines, LineMode::fixed), {{5, name, "X", 0, 1, 1}}, "shift_jis");
}

TEST(WrittenRecord, EucJpNameContinuedBeforeAThreeByteCharacter) {
    // 24 characters B4 C1 in columns 23-70; the single-shift-3 character,
    // the national hyphen and the prefix go on in column 23 of line 2; the
    // picture no longer fits before column 25 and moves to line 3.
    const std::string first = repeat("\xB4\xC1", 24);
    const std::string rest = "\x8F\xB0\xA1\xA1\xDD\xBD\xBB\xBD\xEA";
    std::vector<Line> lines = {
        Line().at(19, "09").at(23, first),
        Line().at(7, "-").at(23, rest),
        Line().at(25, "PIC X(8)."),
    };
    WrittenRecord r = parse(lines, LineMode::fixed);
    expect_entries(r, {{9, first + rest, "X(8)", 0, 1, 3}}, "euc-jp");
}

TEST(WrittenRecord, Utf8NameContinuedWithItsEighteenthCharacter) {
    const std::string kanji = "\xE9\xA1\xA7";  // three bytes a character
    std::vector<Line> lines = {
        Line().at(16, "06").at(20, repeat(kanji, 17)),
        Line().at(7, "-").at(20, kanji + "."),
    };
    expect_entries(parse(lines, LineMode::fixed), {{6, repeat(kanji, 18), nullptr, 0, 1, 2}},
                   "utf-8 group");
}

TEST(WrittenRecord, ClausesAndPeriodsOnLinesOfTheirOwn) {
    // A record whose period moved to the next line, a group whose OCCURS
    // clause moved, an item whose picture moved, a named group's period on
    // the next line, attribute FILLERs, and pictures of no symbol (before the
    // period, and before OCCURS).
    std::vector<Line> lines = {
        Line().at(8, "01").at(12, "SHIPMENT-TRACKING-SCREEN-FOR-INTERNATIONAL-PARCEL-DELIVERIES1"),
        Line().at(12, "."),
        Line().at(12, "02").at(16, "SHIPMENT-CONSIGNMENT-DETAILS-FOR-CUSTOMS-DEC"),
        Line().at(60, "OCCURS 4."),
        Line().at(13, "03").at(17, "FILLER").at(53, "PIC").at(57, "X(3)."),
        Line().at(13, "03").at(17, "CONSIGNMENT-NUMBER-ASSIGNED-BY-THE-CARRIER-AT-PICKUP-TIM"),
        Line().at(7, "-").at(17, "E-X").at(25, "PIC X(20)."),
        Line().at(12, "02").at(16, "FILLER").at(60, "OCCURS 12."),
        Line().at(13, "03").at(17, "FILLER").at(53, "PIC").at(57, "X(5)."),
        Line().at(13, "03").at(17, "AMOUNT").at(32, "PIC SV9(3)."),
        Line().at(12, "02").at(16, "EMPTY").at(32, "PIC ."),
        Line().at(12, "02").at(16, "A.B").at(32, "PIC X(0)").at(60, "OCCURS 65535."),
        Line().at(12, "02").at(16, "NONE").at(32, "PIC").at(60, "OCCURS 4."),
    };
    WrittenRecord r = parse(lines, LineMode::fixed);
    expect_entries(r,
                   {{1, "SHIPMENT-TRACKING-SCREEN-FOR-INTERNATIONAL-PARCEL-DELIVERIES1", nullptr, 0, 1, 2},
                    {2, "SHIPMENT-CONSIGNMENT-DETAILS-FOR-CUSTOMS-DEC", nullptr, 4, 3, 4},
                    {3, "FILLER", "X(3)", 0, 5, 5},
                    {3, "CONSIGNMENT-NUMBER-ASSIGNED-BY-THE-CARRIER-AT-PICKUP-TIME-X", "X(20)", 0, 6, 7},
                    {2, "FILLER", nullptr, 12, 8, 8},
                    {3, "FILLER", "X(5)", 0, 9, 9},
                    {3, "AMOUNT", "SV9(3)", 0, 10, 10},
                    {2, "EMPTY", "", 0, 11, 11},
                    {2, "A.B", "X(0)", 65535, 12, 12},
                    {2, "NONE", "", 4, 13, 13}},
                   "shapes");
    EXPECT_TRUE(r.entries[2].is_filler());
    EXPECT_TRUE(r.entries[1].is_group());
    EXPECT_FALSE(r.entries[0].name_continued);
}

TEST(WrittenRecord, WordsAndBlanksOfEveryLengthAroundEightByteRuns) {
    // Blanks are passed over eight bytes at a time: names of 1 to 17 bytes
    // and gaps of 1 to 17 blanks put word ends and starts on each side of
    // every eight-byte run, in both line modes (a free line ends with its
    // period, a fixed one with blanks up to column 80, and a name may end in
    // column 72).
    for (LineMode mode : {LineMode::fixed, LineMode::free}) {
        for (unsigned name_bytes : {1u, 7u, 8u, 9u, 16u, 17u}) {
            for (unsigned gap : {1u, 7u, 8u, 9u, 16u, 17u}) {
                const std::string name(name_bytes, 'N');
                const unsigned pic_column = 16 + name_bytes + gap, last_name_column = 73 - name_bytes;
                std::vector<Line> lines = {Line().at(8, "01").at(12, "R."),
                                           Line().at(12, "02").at(16, name).at(pic_column, "PIC").at(pic_column + 4, "X(2)."),
                                           Line().at(12, "02").at(last_name_column, name), Line().at(16 + gap, ".")};
                const std::string what = std::to_string(name_bytes) + "-byte name, " + std::to_string(gap) + " blanks";
                WrittenRecord r = parse(lines, mode);
                expect_entries(r, {{1, "R", nullptr, 0, 1, 1}, {2, name, "X(2)", 0, 2, 2}, {2, name, nullptr, 0, 3, 4}},
                               what);
                if (r.entries.size() == 3) {
                    EXPECT_EQ(r.entries[1].name_column, 16u) << what;
                    EXPECT_EQ(r.entries[2].name_column, last_name_column) << what;
                }
            }
        }
        // The entry's period in every column from 23 to 72, the blanks after it of every length.
        for (unsigned period_column = 23; period_column <= 72; ++period_column) {
            std::vector<Line> lines = {Line().at(8, "01").at(12, "R."),
                                       Line().at(12, "02").at(16, "N").at(period_column - 5, "PIC X.")};
            expect_entries(parse(lines, mode), {{1, "R", nullptr, 0, 1, 1}, {2, "N", "X", 0, 2, 2}},
                           "period in column " + std::to_string(period_column));
        }
    }
}

TEST(WrittenRecord, NameEndingInAPeriodBeforeAPeriodOnTheNextLine) {
    // A name "AMT." whose last byte stands in column 72: the entry's period
    // is the one on the next line, and the name keeps its own.
    std::string name = std::string(56, 'A') + ".";
    std::vector<Line> lines = {Line().at(12, "02").at(16, name), Line().at(16, ".")};
    expect_entries(parse(lines, LineMode::fixed), {{2, name, nullptr, 0, 1, 2}}, "period");
}

TEST(WrittenRecord, AnEntryWholeOnItsLevelLineGoesOnWithTheLinesAfterIt) {
    // An entry that reads whole on its level line still takes the lines
    // that go on with it, and is no entry read before a fault on a later line.
    const std::vector<Line> head = {Line().at(8, "01").at(12, "R."), Line().at(12, "02").at(16, "A").at(32, "PIC X(3).")};
    struct Case {
        const char *what;
        Line next;
        std::vector<Expected> entries;
    };
    const std::vector<Case> cases = {
        // The picture keeps the first period: the entry's period is its last.
        {"a clause line", Line().at(60, "OCCURS 2."),
         {{1, "R", nullptr, 0, 1, 1}, {2, "A", "X(3).", 2, 2, 3}}},
        {"a blank line, then the next entry", Line(), {{1, "R", nullptr, 0, 1, 1}, {2, "A", "X(3)", 0, 2, 2}}},
        {"the next entry", Line().at(12, "02").at(16, "B").at(60, "OCCURS 12."),
         {{1, "R", nullptr, 0, 1, 1}, {2, "A", "X(3)", 0, 2, 2}, {2, "B", nullptr, 12, 3, 3}}},
    };
    for (const Case &c : cases) {
        std::vector<Line> lines = head;
        lines.push_back(c.next);
        expect_entries(parse(lines, LineMode::fixed), c.entries, c.what);
    }
    // A name ending in a period, continued on the next line.
    const std::vector<Line> continued = {Line().at(12, "02").at(16, "AB."), Line().at(7, "-").at(16, "C").at(32, "PIC X.")};
    const WrittenRecord r = parse(continued, LineMode::fixed);
    expect_entries(r, {{2, "AB.C", "X", 0, 1, 2}}, "continued");
    if (r.entries.size() == 1) {
        EXPECT_TRUE(r.entries[0].name_continued);
    }
    // A fault on the line after it: only the entries before it were read.
    std::vector<Line> faulty = head;
    faulty.push_back(Line().at(12, "02").at(73, "X"));
    const WrittenRecord f = parse(faulty, LineMode::fixed);
    EXPECT_FALSE(f.ok());
    EXPECT_EQ(f.error_line, 3u);
    ASSERT_EQ(f.entries.size(), 1u);
    EXPECT_EQ(f.entries[0].name(), "R");
}

TEST(WrittenRecord, LongLinesRunPastColumn72AndContinueTheSameWay) {
    const std::string kanji = "\xE9\xA1\xA7";
    const std::string long_name = std::string(100, 'N');
    std::vector<Line> lines = {
        Line().at(8, "01").at(12, "ORDER-ENTRY."),
        Line().at(12, "02").at(16, long_name).at(117, "PIC X(3)."),
        Line().at(12, "02").at(16, repeat(kanji, 78)),  // up to column 249
        Line().at(7, "-").at(16, repeat(kanji, 2)),
        Line().at(25, "PIC N(80)").at(60, "OCCURS 2."),
    };
    WrittenRecord r = parse(lines, LineMode::free);
    expect_entries(r,
                   {{1, "ORDER-ENTRY", nullptr, 0, 1, 1},
                    {2, long_name, "X(3)", 0, 2, 2},
                    {2, repeat(kanji, 80), "N(80)", 2, 3, 5}},
                   "long lines");
    EXPECT_EQ(r.entries[2].line_mode, LineMode::free);
    // The same lines cut at column 72 are no fixed lines.
    EXPECT_FALSE(parse(lines, LineMode::fixed).ok());
}

TEST(WrittenRecord, ANameLongerThanATextBlockSurvivesTheRecordsMove) {
    // 300 continuation lines of 240 bytes: a name of 72,010 bytes, more than
    // the 64 KiB a block of the record's text holds; the entries after it
    // keep their own texts, and all of them move with the record.
    std::vector<Line> lines = {Line().at(8, "01").at(12, "R."), Line().at(12, "02").at(16, "N")};
    std::string name = "N";
    for (int i = 0; i < 300; ++i) {
        const std::string part(240, static_cast<char>('A' + i % 26));
        lines.push_back(Line().at(7, "-").at(16, part));
        name += part;
    }
    lines.back().at(16 + 240 + 1, "PIC X(2).");
    lines.push_back(Line().at(12, "02").at(16, "LAST").at(32, "USAGE IS DISPLAY PIC 9(4)."));
    WrittenRecord read = parse(lines, LineMode::free);
    WrittenRecord moved = std::move(read);
    read = WrittenRecord();
    expect_entries(moved, {{1, "R", nullptr, 0, 1, 1}, {2, name, "X(2)", 0, 2, 302}, {2, "LAST", "9(4)", 0, 303, 303}},
                   "moved");
    EXPECT_EQ(moved.entries[2].usage(), "DISPLAY");
    EXPECT_TRUE(moved.entries[1].name_continued);
}

TEST(WrittenRecord, Faults) {
    struct Case {
        const char *what;
        std::vector<Line> lines;
        LineMode mode;
        std::size_t line;
        const char *message_part;
    };
    const std::vector<Case> cases = {
        {"text in column 73", {Line().at(8, "01").at(12, "R."), Line().at(12, "02").at(73, "X")},
         LineMode::fixed, 2, "columns 73-80"},
        {"text in column 6", {Line().at(6, "*").at(8, "01").at(12, "R.")}, LineMode::fixed, 1,
         "columns 1-6"},
        {"81 bytes", {Line().at(8, "01").at(12, "R.").at(81, " ")}, LineMode::fixed, 1, "80"},
        {"comment indicator", {Line().at(7, "*").at(8, "01")}, LineMode::fixed, 1, "indicator"},
        {"continuation first", {Line().at(7, "-").at(12, "R.")}, LineMode::fixed, 1,
         "no data-name"},
        {"continuation after a clause",
         {Line().at(12, "02").at(16, "A").at(32, "PIC"), Line().at(7, "-").at(16, "X.")},
         LineMode::fixed, 2, "no data-name"},
        {"clause first", {Line().at(25, "PIC X.")}, LineMode::fixed, 1, "before the first level"},
        {"no period", {Line().at(12, "02").at(16, "A").at(32, "PIC X"), Line().at(12, "02").at(16, "B.")},
         LineMode::fixed, 1, "period"},
        {"no period at the end", {Line().at(12, "02").at(16, "A")}, LineMode::free, 1, "period"},
        {"three-digit level", {Line().at(12, "002").at(16, "A.")}, LineMode::fixed, 1, "two digits"},
        {"unknown clause", {Line().at(12, "02").at(16, "A").at(32, "VALUE 1.")}, LineMode::fixed, 1,
         "VALUE"},
        {"OCCURS without a count", {Line().at(12, "02").at(16, "A").at(60, "OCCURS.")},
         LineMode::fixed, 1, "count"},
        {"OCCURS 0", {Line().at(12, "02").at(16, "A").at(60, "OCCURS 0.")}, LineMode::fixed, 1,
         "positive"},
        {"OCCURS 1X", {Line().at(12, "02").at(16, "A").at(60, "OCCURS 1X.")}, LineMode::fixed, 1,
         "positive"},
        {"two pictures", {Line().at(12, "02").at(16, "A").at(32, "PIC X PIC X.")}, LineMode::fixed,
         1, "second PIC"},
        // Longer than an entry keeps a picture, a usage word, a line.
        {"a picture of 256 bytes", {Line().at(12, "02").at(16, "A").at(32, "PIC " + std::string(256, 'X') + ".")},
         LineMode::free, 1, "picture string is 256 bytes long"},
        {"a usage word of 256 bytes", {Line().at(12, "02").at(16, "A").at(32, "USAGE " + std::string(256, 'U') + ".")},
         LineMode::free, 1, "usage word is 256 bytes long"},
        {"a long line of 65,536 bytes", {Line().at(8, "01").at(12, "R."), Line().at(12, "02").at(65535, "A.")},
         LineMode::free, 2, "65536 bytes long"},
    };
    for (const Case &c : cases) {
        WrittenRecord r = parse(c.lines, c.mode);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error_line, c.line) << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.message_part), std::string::npos) << c.what << ": " << r.error;
    }
}

// An entry without a data-name, as an item without id and name is written,
// is read with an empty name; a clause word where the name stands is the
// name when the entry reads no other way.
TEST(WrittenRecord, EntriesWithoutADataName) {
    std::vector<Line> lines = {Line().at(8, "01").at(12, "R."),
                               Line().at(12, "02").at(32, "PIC X(1)."),
                               Line().at(12, "02.").at(16, ""),
                               Line().at(13, "03").at(32, "PIC N(2)").at(60, "OCCURS 3."),
                               Line().at(12, "02").at(16, "PIC").at(32, "PIC X."),
                               Line().at(12, "02").at(16, "OCCURS").at(32, "PIC X(2).")};
    WrittenRecord r = parse(lines, LineMode::fixed);
    ASSERT_TRUE(r.ok()) << r.error;
    expect_entries(r,
                   {{1, "R", nullptr, 0, 1, 1},
                    {2, "", "X(1)", 0, 2, 2},
                    {2, "", nullptr, 0, 3, 3},
                    {3, "", "N(2)", 3, 4, 4},
                    {2, "PIC", "X", 0, 5, 5},
                    {2, "OCCURS", "X(2)", 0, 6, 6}},
                   "entries without a data-name");
    EXPECT_TRUE(r.entries[1].is_filler());
}

TEST(WrittenRecord, UsageWordsAreRead) {
    std::vector<Line> lines = {Line().at(12, "02").at(16, "A").at(32, "PIC N(2) USAGE NATIONAL."),
                               Line().at(12, "02").at(16, "B").at(32, "PIC 9(2) DISPLAY.")};
    WrittenRecord r = parse(lines, LineMode::fixed);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.entries[0].usage(), "NATIONAL");
    EXPECT_EQ(r.entries[1].usage(), "DISPLAY");

    // Every usage word, bare and after USAGE IS; words one letter off them
    // are no clause.
    for (std::string word : {"DISPLAY", "NATIONAL", "BINARY", "COMP", "COMP-1", "COMP-2", "COMP-3", "COMP-4", "COMP-5",
                             "COMP-X", "COMPUTATIONAL", "COMPUTATIONAL-3", "COMPUTATIONAL-5", "PACKED-DECIMAL", "INDEX",
                             "POINTER"}) {
        r = parse({Line().at(8, "01").at(12, "R."), Line().at(12, "02").at(16, "A").at(32, "PIC 9(2) " + word + "."),
                   Line().at(12, "02").at(16, "B").at(32, "USAGE IS " + word + ".")},
                  LineMode::fixed);
        ASSERT_TRUE(r.ok()) << word << ": " << r.error;
        EXPECT_EQ(r.entries[1].usage(), word);
        EXPECT_EQ(r.entries[2].usage(), word);
    }
    for (std::string word : {"COMP-6", "COMP-Y", "COMP-", "COMPX", "COMP1", "COMPUTATIONAL-4", "COMPUTATIONAL-X",
                             "COMPUTATIONALS", "DISPLAYS", "DISPLA", "comp", "PACKED-DECIMALS", "INDEXES", "POINTERS",
                             "NATIONAL-"}) {
        r = parse({Line().at(8, "01").at(12, "R."), Line().at(12, "02").at(16, "A").at(32, "PIC 9(2) " + word + ".")},
                  LineMode::fixed);
        EXPECT_FALSE(r.ok()) << word;
        EXPECT_EQ(r.error_line, 2u) << word;
        EXPECT_EQ(r.error, '"' + word + "\" is no clause of a data description entry") << word;
    }
}

TEST(WrittenRecord, SplitLinesKeepsEmptyLinesAndALastLineWithoutNewline) {
    EXPECT_EQ(split_lines("a\n\nb\n"), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(split_lines("a\nb"), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_TRUE(split_lines("").empty());
}

// --- the example copybooks -------------------------------------------------

std::string read_file(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

WrittenRecord parse_example(const std::string &file, std::string &text) {
    text = read_file(std::filesystem::path(EXAMPLES_DIR) / "expected" / file);
    std::vector<std::string_view> lines = split_lines(text);
    LineMode mode = file.find(".long.") != std::string::npos ? LineMode::free : LineMode::fixed;
    return parse_written_record(lines, mode);
}

TEST(WrittenRecordExamples, OrderEntry) {
    std::string text;
    // The record of the README, worked out from the form by hand.
    std::vector<Expected> expected = {
        {1, "order-entry", nullptr, 0, 1, 1}, {2, "ORDHDR", nullptr, 0, 2, 2},
        {3, "FILLER", "X(3)", 0, 3, 3},       {3, "ORDNO", "9(8)", 0, 4, 4},
        {3, "FILLER", "X(3)", 0, 5, 5},       {3, "ORDDT", "9(8)", 0, 6, 6},
        {3, "FILLER", "X(3)", 0, 7, 7},       {3, "CUSTNM", "X(30)", 0, 8, 8},
        {3, "FILLER", nullptr, 2, 9, 9},      {4, "FILLER", "X(3)", 0, 10, 10},
        {4, "CUSTTL", "X(12)", 0, 11, 11},    {2, "ORDLIN", nullptr, 5, 12, 12},
        {3, "FILLER", "X(3)", 0, 13, 13},     {3, "ITEMCD", "X(10)", 0, 14, 14},
        {3, "FILLER", "X(3)", 0, 15, 15},     {3, "QTY", "S9(5)", 0, 16, 16},
        {3, "FILLER", "X(3)", 0, 17, 17},     {3, "PRICE", "9(7)V9(2)", 0, 18, 18},
        {2, "FILLER", "X(3)", 0, 19, 19},     {2, "TOTAL", "S9(9)V9(2)", 0, 20, 20},
    };
    expect_entries(parse_example("order-entry.fixed.cpy", text), expected, "fixed");
    expect_entries(parse_example("order-entry.long.cpy", text), expected, "long");
    // With a prefix the pictures move to the next line of each item.
    WrittenRecord prefixed = parse_example("order-entry.prefix.cpy", text);
    ASSERT_TRUE(prefixed.ok()) << prefixed.error;
    ASSERT_EQ(prefixed.entries.size(), expected.size());
    EXPECT_EQ(prefixed.entries[3].name(), "WS-ORDNO");
    EXPECT_EQ(prefixed.entries[3].first_line, 4u);
    EXPECT_EQ(prefixed.entries[3].last_line, 5u);
    EXPECT_EQ(prefixed.entries.back().name(), "WS-TOTAL");
}

TEST(WrittenRecordExamples, ShipmentTrackingContinuedNames) {
    std::string text;
    std::vector<Expected> expected = {
        {1, "SHIPMENT-TRACKING-SCREEN-FOR-INTERNATIONAL-PARCEL-DELIVERIES1", nullptr, 0, 1, 2},
        {2, "SHIPMENT-CONSIGNMENT-DETAILS-FOR-CUSTOMS-DEC", nullptr, 4, 3, 4},
        {3, "CONSIGNMENT-NUMBER-ASSIGNED-BY-THE-CARRIER-AT-PICKUP-TIME-X", "X(20)", 0, 5, 6},
        {2, "DELIVERY-ADDRESS-LINES-AS-PRINTED-ON-THE-PARCEL-LABEL-XYZ", nullptr, 0, 7, 8},
        {3, "ADDRESS-LINE", "X(40)", 3, 9, 10},
    };
    WrittenRecord fixed = parse_example("shipment-tracking.form-names.cpy", text);
    expect_entries(fixed, expected, "fixed");
    EXPECT_TRUE(fixed.entries[2].name_continued);
    // Long lines: nothing is continued, and the clauses still move.
    WrittenRecord free = parse_example("shipment-tracking.form-names.long.cpy", text);
    ASSERT_TRUE(free.ok()) << free.error;
    ASSERT_EQ(free.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(free.entries[i].name(), expected[i].name);
        EXPECT_FALSE(free.entries[i].name_continued);
    }
}

TEST(WrittenRecordExamples, NationalNamesInEachEncoding) {
    // The attribute-name copybook of the customer inquiry: the last item's
    // name is continued, each of its suffixes on a line of its own. The same
    // names in Shift_JIS and EUC-JP give the same entries with other bytes.
    const std::string tokki = "\xE9\x85\x8D\xE9\x80\x81\xE5\x85\x88\xE4\xBD\x8F\xE6\x89\x80"
                              "\xE3\x81\xAB\xE9\x96\xA2\xE3\x81\x99\xE3\x82\x8B\xE7\x89\xB9"
                              "\xE8\xA8\x98\xE4\xBA\x8B\xE9\xA0\x85\xE5\x8F\x8A\xE3\x81\xB3"
                              "\xE8\xA6\x81\xE6\x9C\x9B\xE6\xAC\x84";  // 配送先住所に関する特記事項及び要望欄
    const std::string hyoji = "\xEF\xBC\x8D\xE8\xA1\xA8\xE7\xA4\xBA";   // －表示
    std::string text;
    WrittenRecord utf8 = parse_example("customer-inquiry.attr-names.cpy", text);
    ASSERT_TRUE(utf8.ok()) << utf8.error;
    ASSERT_EQ(utf8.entries.size(), 30u);
    const RecordEntry &mode_entry = utf8.entries[26];
    EXPECT_EQ(mode_entry.name(), tokki + hyoji);
    EXPECT_TRUE(mode_entry.name_continued);
    EXPECT_EQ(mode_entry.picture(), "X");
    EXPECT_EQ(mode_entry.first_line, 32u);
    EXPECT_EQ(mode_entry.last_line, 33u);
    EXPECT_EQ(utf8.entries[29].name(), tokki);
    EXPECT_EQ(utf8.entries[29].picture(), "X(40)");
    EXPECT_FALSE(utf8.entries[29].name_continued);

    for (const char *file : {"customer-inquiry.attr-names.sjis.cpy", "customer-inquiry.attr-names.eucjp.cpy"}) {
        WrittenRecord other = parse_example(file, text);
        ASSERT_TRUE(other.ok()) << file << ": " << other.error;
        ASSERT_EQ(other.entries.size(), utf8.entries.size()) << file;
        for (std::size_t i = 0; i < utf8.entries.size(); ++i) {
            EXPECT_EQ(other.entries[i].level, utf8.entries[i].level) << file << " " << i;
            EXPECT_EQ(other.entries[i].picture(), utf8.entries[i].picture()) << file << " " << i;
            EXPECT_EQ(other.entries[i].occurs, utf8.entries[i].occurs) << file << " " << i;
        }
    }
    // The two-byte name of the item TEL-NO stays as written in each.
    WrittenRecord sjis = parse_example("customer-inquiry.attr-names.sjis.cpy", text);
    EXPECT_EQ(sjis.entries[1].name(), "\x8C\xDA\x8B\x71\x94\xD4\x8D\x86\x81\x7C\x95\x5C\x8E\xA6");
}

TEST(WrittenRecordExamples, EveryExampleIsReadAndEachEntryStartsAtItsLevelNumber) {
    for (const auto &f : std::filesystem::directory_iterator(std::filesystem::path(EXAMPLES_DIR) / "expected")) {
        if (f.path().extension() != ".cpy") continue;
        std::string file = f.path().filename().string();
        std::string text;
        WrittenRecord r = parse_example(file, text);
        ASSERT_TRUE(r.ok()) << file << ": line " << r.error_line << ": " << r.error;
        std::vector<std::string_view> lines = split_lines(text);
        ASSERT_FALSE(r.entries.empty()) << file;
        EXPECT_EQ(r.entries.front().level, 1u) << file;
        EXPECT_EQ(r.entries.back().last_line, lines.size()) << file;
        for (std::size_t i = 0; i < r.entries.size(); ++i) {
            const RecordEntry &e = r.entries[i];
            char digits[3] = {char('0' + e.level / 10), char('0' + e.level % 10), '\0'};
            std::string_view line = lines[e.first_line - 1];
            std::size_t col = line.find_first_not_of(' ');
            EXPECT_EQ(line.substr(col, 2), digits) << file << " entry " << i;
            // Entries follow each other without a gap.
            if (i > 0) {
                EXPECT_EQ(e.first_line, r.entries[i - 1].last_line + 1) << file << " " << i;
            }
        }
    }
}

}  // namespace
