// The rules of the record check over hand-made entries: one row per rule and
// boundary, each with the entries it finds fault with and the key it blames;
// records that keep every rule give no finding.
#include "copybook/dialect.h"
#include "copybook/record_check.h"
#include "copybook/written_text.h"
#include "travolen.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using travolen::copybook::RecordEntry;
namespace check = travolen::copybook;

// Entries view their text; the texts of the entries made here are kept for
// the whole run (a deque never moves what it holds).
std::string_view kept(std::string text) {
    // Static, so that the texts outlive the entries and the findings made from them. The returned
    // view points into the string stored in the deque, not into the argument.
    static std::deque<std::string> texts;
    return texts.emplace_back(std::move(text));
}

// One entry: level, data-name, picture ("-" for none), OCCURS count.
RecordEntry entry(unsigned level, std::string name, std::string picture = "X", std::uint32_t occurs = 0) {
    RecordEntry e;
    e.level = static_cast<std::uint8_t>(level);
    // A picture of "-" makes an entry without PICTURE, as a group has. An empty picture is
    // something else: the entry has a PICTURE, but one without symbols, which the "PIC ." rows
    // need.
    e.has_picture = picture != "-";
    if (!e.has_picture) picture.clear();
    // Both sizes are taken before the name is moved from. Name and picture are then kept as one
    // text, the name first: entry(2, "A", "X(0)") keeps "AX(0)" with sizes 1 and 4.
    const std::size_t name_bytes = name.size(), picture_bytes = picture.size();
    e.set_texts(kept(std::move(name) + picture).data(), name_bytes, picture_bytes, 0);
    e.occurs = occurs;
    return e;
}

// A record "R" holding the given entries.
std::vector<RecordEntry> record(std::vector<RecordEntry> items) {
    // The record's own entry is always number 0, so the items passed in count from 1. The expected
    // findings rely on this.
    std::vector<RecordEntry> all{entry(1, "R", "-")};
    all.insert(all.end(), items.begin(), items.end());
    for (std::size_t i = 0; i < all.size(); ++i) all[i].first_line = i + 1;
    return all;
}

// One finding as a row expects it. The entry is an index into the row's entries, where 0 is the
// record itself; the key is the part of the form that is blamed.
struct expected_finding {
    std::size_t entry;
    check::cause_key key;
    // Only a fragment is compared, so a message may be reworded around it without breaking the
    // row.
    const char *says;  // a part of the message
};

// One row of the table. An empty expected list means that the record must give no finding at all,
// which is how the value just inside a limit is tested next to the one just past it: 63 bytes pass
// by default, 64 do not.
struct rule_case {
    const char *what;
    const char *dialect;
    std::vector<RecordEntry> entries;
    std::vector<expected_finding> expected;
    // The names are UTF-8 unless a row says otherwise. Rows that end after their expected findings
    // take this default and the next one.
    std::uint8_t code_set = 5;
    // Decides which keys of the form the messages name. A picture of 39 digits is blamed on
    // K::length either way, but the advice is to shorten "length" here and "field_len" for
    // type_and_field_len.
    check::item_source items = check::item_source::class_and_length;
};

// Counts units, not bytes: 22 times a character of three bytes gives 66 bytes.
std::string repeat(std::string_view unit, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += unit;
    return s;
}

using K = check::cause_key;

// Each row runs through the whole check, not through one rule alone, so its entries must keep
// every other rule. That is why groups in rows about names have children, and why items in rows
// about pictures have harmless names.
TEST(RecordCheck, EachRuleFindsItsFault) {
    const std::string kanji22 = repeat("\xE9\xA1\xA7", 22);  // 66 bytes of UTF-8
    const rule_case cases[] = {
        {"reserved item name", "default", record({entry(2, "DATE")}), {{1, K::name, "reserved word"}}},
        {"reserved in any letter case", "default", record({entry(2, "Count")}), {{1, K::name, "reserved word"}}},
        {"reserved record name", "default", {entry(1, "REPORT", "-"), entry(2, "A")}, {{0, K::name, "reserved word"}}},
        {"a word taken for a clause", "default", record({entry(2, "JUST")}), {{1, K::name, "reserved word"}}},
        {"reserved in ibm only", "ibm", record({entry(2, "BASIS")}), {{1, K::name, "reserved word"}}},
        {"64 bytes", "default", record({entry(2, repeat("A", 64))}), {{1, K::name, "64 bytes long"}}},
        {"63 bytes", "default", record({entry(2, repeat("A", 63))}), {}},
        {"31 bytes under COBOL 85", "cobol85", record({entry(2, repeat("A", 31))}), {{1, K::name, "allows 30"}}},
        {"30 bytes under COBOL 85", "cobol85", record({entry(2, repeat("A", 30))}), {}},
        {"32 bytes under COBOL 2002", "cobol2002", record({entry(2, repeat("A", 32))}), {{1, K::name, "allows 31"}}},
        {"kanji counted in bytes", "default", record({entry(2, kanji22, "N(10)")}), {{1, K::name, "66 bytes"}}},
        {"a period", "default", record({entry(2, "A.B")}), {{1, K::name, "\".\""}}},
        {"a number sign", "default", record({entry(2, "CUST#")}), {{1, K::name, "\"#\""}}},
        {"a dollar", "default", record({entry(2, "$AMT")}), {{1, K::name, "\"$\""}}},
        {"ends with a hyphen", "default", record({entry(2, "AMT-")}), {{1, K::name, "ends with"}}},
        {"begins with a hyphen", "default", record({entry(2, "-AMT")}), {{1, K::name, "begins with"}}},
        {"ends with an underscore", "default", record({entry(2, "AMT_")}), {{1, K::name, "ends with"}}},
        {"no letter", "default", record({entry(2, "123")}), {{1, K::name, "no letter"}}},
        {"digits and a hyphen are a word", "default", record({entry(2, "4-171830")}), {}},
        {"digits and an underscore are a word", "default", record({entry(2, "1_2")}), {}},
        {"PROCESS is a directive", "default", record({entry(2, "PROCESS")}), {{1, K::name, "text directives"}}},
        {"PROCESS under cobol2014", "cobol2014", record({entry(2, "process")}), {{1, K::name, "text directives"}}},
        {"PROCESS is reserved under mf", "mf", record({entry(2, "PROCESS")}), {{1, K::name, "reserved word of the mf"}}},
        {"INCLUDE under mf", "mf", record({entry(2, "INCLUDE")}), {{1, K::name, "text directives"}}},
        {"COB-CRT-STATUS under cobol85", "cobol85", record({entry(2, "COB-CRT-STATUS")}), {{1, K::name, "register"}}},
        {"TALLY by default", "default", record({entry(2, "TALLY")}), {{1, K::name, "register"}}},
        {"RETURN-CODE under ibm", "ibm", record({entry(2, "RETURN-CODE")}), {{1, K::name, "register"}}},
        {"TITLE by default", "default", record({entry(2, "TITLE")}), {{1, K::name, "text directives"}}},
        {"TITLE is free under cobol85", "cobol85", record({entry(2, "TITLE")}), {}},
        {"COB-CRT-STATUS of 4 characters", "default", record({entry(2, "COB-CRT-STATUS", "X(4)")}), {}},
        {"COB-CRT-STATUS of 5 characters", "default", record({entry(2, "cob-crt-status", "X(5)")}), {{1, K::name, "register"}}},
        {"COB-CRT-STATUS numeric", "cobol85", record({entry(2, "COB-CRT-STATUS", "S9(3)V9(2)")}), {}},
        {"COB-CRT-STATUS of 3 digits", "cobol85", record({entry(2, "COB-CRT-STATUS", "9(3)")}), {{1, K::name, "register"}}},
        {"COB-CRT-STATUS of 6 digits", "default", record({entry(2, "COB-CRT-STATUS", "9(6)")}), {}},
        {"COB-CRT-STATUS of 2 national characters", "default", record({entry(2, "COB-CRT-STATUS", "N(2)")}), {}},
        {"COB-CRT-STATUS as a group of 4 bytes", "default",
         record({entry(2, "COB-CRT-STATUS", "-"), entry(3, "A", "X(4)")}), {}},
        {"COB-CRT-STATUS as a group of 5 bytes", "default",
         record({entry(2, "COB-CRT-STATUS", "-"), entry(3, "A", "X(5)")}), {{1, K::name, "register"}}},
        {"TALLY is free under cobol2002", "cobol2002", record({entry(2, "TALLY")}), {}},
        {"an entry without a data-name", "default", record({entry(2, ""), entry(2, "DATE")}), {{2, K::name, "reserved"}}},
        {"a group without a data-name", "default", record({entry(2, "", "-"), entry(3, "A")}), {}},
        {"two without a data-name", "default", record({entry(2, ""), entry(2, "")}), {}},
        {"not reserved by default", "default", record({entry(2, "BASIS")}), {}},
        {"a digit first is a word", "default", record({entry(2, "1A")}), {}},
        {"PIC X(0)", "default", record({entry(2, "A", "X(0)")}), {{1, K::length, "0 times"}}},
        {"PIC N(0)", "default", record({entry(2, "A", "N(0)")}), {{1, K::length, "0 times"}}},
        {"PIC .", "default", record({entry(2, "A", "")}), {{1, K::length, "no picture symbol"}}},
        {"39 digits", "default", record({entry(2, "A", "S9(30)V9(9)")}), {{1, K::length, "shorten \"length\" or"}}},
        {"38 digits", "default", record({entry(2, "A", "9(36)V99")}), {}},
        // Retrieval mode 2 writes the items by "type" and "field_len", and
        // none as a group.
        {"PIC X(0) by field_len", "default", record({entry(2, "A", "X(0)")}),
         {{1, K::length, "its \"field_len\" is 0 (or 1 for a national item); give it a \"field_len\""}}, 5,
         check::item_source::type_and_field_len},
        {"PIC . by field_len", "default", record({entry(2, "A", "")}),
         {{1, K::length, "no picture symbol, because its \"field_len\" is 0; give it a \"field_len\""}}, 5,
         check::item_source::type_and_field_len},
        {"39 digits by field_len", "default", record({entry(2, "A", "9(39)")}),
         {{1, K::length, "shorten \"field_len\" or \"decimals\""}}, 5, check::item_source::type_and_field_len},
        {"a child of an item written by its type", "default", record({entry(2, "G", "9(4)"), entry(3, "A")}),
         {{2, K::level, "give it, and every item written under \"G\" after it, the level of \"G\", or, if \"G\" is "
                        "meant as a group, give it a \"type\" that is not written (such as 0, a group's own)"}},
         5, check::item_source::type_and_field_len},
        {"a child of an item written by its type, with an entry after", "default",
         record({entry(2, "G", "9(4)"), entry(3, "A"), entry(3, "B"), entry(2, "C")}),
         {{2, K::level, "give it, and every item written under \"G\" after it, the level of \"G\": "
                        "retrieval mode 2 writes no group"}},
         5, check::item_source::type_and_field_len},
        {"38 digits", "default", record({entry(2, "A", "9(36)V9(2)")}), {}},
        {"level 50", "default", record({entry(2, "A", "-"), entry(50, "B")}), {{2, K::level, "above 49"}}},
        {"level 49", "default", record({entry(2, "A", "-"), entry(49, "B")}), {}},
        {"elementary with a child", "default", record({entry(2, "A1"), entry(3, "B1"), entry(3, "B2")}),
         {{2, K::level, "cannot have children; give it the level of \"A1\", or make that item a group"}}},
        {"group without children", "default", record({entry(2, "G", "-"), entry(2, "A")}),
         {{1, K::item, "group without items"}}},
        {"last group without children", "default", record({entry(2, "A"), entry(2, "G", "-")}),
         {{2, K::item, "group without items"}}},
        {"levels that do not nest", "default", record({entry(2, "G", "-"), entry(4, "A"), entry(3, "B")}),
         {{3, K::level, "do not nest"}}},
        {"duplicate children", "default", record({entry(2, "A"), entry(2, "a")}), {{2, K::name, "two children"}}},
        {"same name in two groups", "default",
         record({entry(2, "G1", "-"), entry(3, "A"), entry(2, "G2", "-"), entry(3, "A")}), {}},
        // G{X, Y{X}}: "X IN G" also names the second X, which "X IN Y" reaches alone.
        {"a name again in a nested group", "default",
         record({entry(2, "G", "-"), entry(3, "X"), entry(3, "Y", "-"), entry(4, "X")}), {{2, K::name, "\"X IN G IN R\""}}},
        {"the nested one first", "default",
         record({entry(2, "G", "-"), entry(3, "Y", "-"), entry(4, "x"), entry(3, "X")}), {{4, K::name, "line 4 of"}}},
        {"an item named as the record", "default", record({entry(2, "R")}), {{0, K::name, "also given"}}},
        {"a group named as its child", "default", record({entry(2, "A", "-"), entry(3, "A")}), {{1, K::name, "also given"}}},
        {"a FILLER group is no qualifier", "default",
         record({entry(2, "X"), entry(2, "FILLER", "-"), entry(3, "X")}), {{3, K::name, "also given"}}},
        // A{B{X}} and B{A{X}}: each X is reached ("X IN B IN A", "X IN A IN B"),
        // as qualifiers go in their order; the outer A and B are not.
        {"qualifiers in their order", "default",
         record({entry(2, "A", "-"), entry(3, "B", "-"), entry(4, "X"), entry(2, "B", "-"), entry(3, "A", "-"), entry(4, "X")}),
         {{1, K::name, "line 6 of"}, {4, K::name, "line 3 of"}}},
        {"fillers repeat", "default", record({entry(2, "FILLER"), entry(2, "FILLER")}), {}},
        {"three of one name", "default", record({entry(2, "A"), entry(2, "B"), entry(2, "A"), entry(2, "A")}),
         {{3, K::name, "on line 2 of"}, {4, K::name, "on line 2 of"}}},
        {"two names met twice, interleaved and in either case", "default",
         record({entry(2, "A"), entry(2, "b"), entry(2, "B"), entry(2, "a")}),
         {{3, K::name, "on line 3 of"}, {4, K::name, "on line 2 of"}}},
        // ARPR and ABGEQ (in either case) hash alike where the check looks
        // for names met twice: the names themselves still tell them apart.
        {"two names of one hash", "default", record({entry(2, "ARPR"), entry(2, "abgeq")}), {}},
        {"two names of one hash, each met twice", "default",
         record({entry(2, "ARPR"), entry(2, "ABGEQ"), entry(2, "abgeq"), entry(2, "arpr")}),
         {{3, K::name, "on line 3 of"}, {4, K::name, "on line 2 of"}}},
    };
    for (const rule_case &c : cases) {
        // Looked up for each row, and a misspelt dialect name in the table stops the test here
        // instead of reaching the dereference below.
        const check::dialect *d = check::find_dialect(c.dialect);
        ASSERT_NE(d, nullptr) << c.what;
        check::findings found = check::check_record(c.entries, *d, c.code_set, c.items);
        // The counts must agree before the loop indexes both lists. ASSERT leaves the whole test,
        // so rows after the first one with a wrong count are not run; the first message is printed
        // to show what was found.
        ASSERT_EQ(found.size(), c.expected.size()) << c.what << (found.empty() ? "" : ": " + found[0].message);
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Compared position by position, so the order of the findings is tested too. Rows with
            // two findings list them by rising entry number.
            EXPECT_EQ(found[i].entry, c.expected[i].entry) << c.what;
            EXPECT_EQ(found[i].key, c.expected[i].key) << c.what;
            // A plain search for the fragment anywhere in the message; npos means that it is
            // missing.
            EXPECT_NE(found[i].message.find(c.expected[i].says), std::string::npos)
                << c.what << ": " << found[i].message;
        }
    }
}

TEST(RecordCheck, OccursNestedDeeperThanSixteen) {
    std::vector<RecordEntry> items;
    // G1 stands at level 2 and G17 at level 18, each with OCCURS 2 and inside the one before. The
    // levels stay well below 49, so that only the depth of the OCCURS is at fault.
    for (unsigned depth = 1; depth <= 17; ++depth) {
        // Appended, not "G" + std::to_string(...): GCC 12 takes that for an
        // overlapping copy (a false -Wrestrict).
        std::string name = "G";
        name += std::to_string(depth);
        items.push_back(entry(depth + 1, name, "-", 2));
    }
    // Gives G17 a child. Without it the last group would be empty, which is a finding of its own,
    // and the count below would be 2.
    items.push_back(entry(19, "E"));
    check::findings found = check::check_record(record(items), *check::find_dialect("default"), 5);
    ASSERT_EQ(found.size(), 1u);
    // The record is entry 0, so the entry number equals the depth. The sixteenth OCCURS still
    // passes; the seventeenth is blamed, and the item inside it is not reported again.
    EXPECT_EQ(found[0].entry, 17u);
    EXPECT_EQ(found[0].key, K::occurs);
}

TEST(RecordCheck, EveryFindingIsReportedNotOnlyTheFirst) {
    check::findings found = check::check_record(
        record({entry(2, "DATE"), entry(2, "CUST#", "X(0)"), entry(2, "DATE")}), *check::find_dialect("default"), 5);
    // Entry 1 gives one finding, entry 2 two (its "#" and its X(0)), and entry 3 two, as DATE is
    // both reserved and met a second time. A fault in an entry must not keep its other faults, or
    // those of later entries, from being reported.
    ASSERT_EQ(found.size(), 5u);  // reserved, character, picture, reserved, duplicate
    // The first and the last finding are enough to show that the list follows the order of the
    // entries.
    EXPECT_EQ(found[0].entry, 1u);
    EXPECT_EQ(found[4].entry, 3u);
}

// A Shift_JIS second byte is no symbol of its own (0x835F ends with "_" in
// ASCII and is a letter), but GnuCOBOL cannot read the characters whose
// second byte is one of "@[\\]^`{|}~" (cobc: "invalid symbol").
TEST(RecordCheck, ShiftJisSecondBytes) {
    struct sjis_case {
        const char *what;
        std::string name;
        std::size_t findings;  // 0 or 1: a character GnuCOBOL cannot read
        // Byte offset of the unreadable character in the name, not its number among the
        // characters: after one kanji of two bytes the next character is at 2.
        std::size_t at;
    };
    // The rows with lead byte 0x89 try second bytes on both sides of each range: 5A, 5F, 7A and 80
    // are read, while 5B, 5D, 5E, 60, 7B and 7E are not. The second bytes 5C and 7C are tried
    // after other lead bytes. In the row with "A" in front, the fault is at offset 1, past the
    // single-byte letter.
    const sjis_case cases[] = {
        {"customer: 0x8CDA 0x8B71", "\x8C\xDA\x8B\x71", 0, 0},
        {"da last: 0x835F", "\x8C\xDA\x83\x5F", 0, 0},
        {"display: 0x955C first", "\x95\x5C\x8E\xA6", 1, 0},
        {"full-width hyphen 0x817C", "A\x81\x7C\x8C\xDA", 1, 1},
        {"0x8140 second byte 0x40", "\x8C\xDA\x89\x40", 1, 2},
        {"0x895B", "\x89\x5B", 1, 0}, {"0x895D", "\x89\x5D", 1, 0}, {"0x895E", "\x89\x5E", 1, 0},
        {"0x8960", "\x89\x60", 1, 0}, {"0x897B", "\x89\x7B", 1, 0}, {"0x897E", "\x89\x7E", 1, 0},
        {"0x895A is read", "\x89\x5A", 0, 0}, {"0x895F is read", "\x89\x5F", 0, 0},
        {"0x897A is read", "\x89\x7A", 0, 0}, {"0x8980 is read", "\x89\x80", 0, 0},
    };
    for (const sjis_case &c : cases) {
        // Code set 4 is what makes the check pair the bytes as Shift_JIS; the picture N(2) is in
        // order, so a finding can only come from the name.
        check::findings found = check::check_record(record({entry(2, c.name, "N(2)")}), *check::find_dialect("default"), 4);
        ASSERT_EQ(found.size(), c.findings) << c.what << (found.empty() ? "" : ": " + found[0].message);
        // A readable name has an empty list, so there is no found[0] to look at.
        if (c.findings == 0) continue;
        EXPECT_EQ(found[0].fault, check::name_fault::unreadable) << c.what;
        EXPECT_EQ(found[0].at, c.at) << c.what;
        // The finding covers the whole character, lead byte included, though only the second byte
        // causes the trouble.
        EXPECT_EQ(found[0].bytes, 2u) << c.what;
        EXPECT_NE(found[0].message.find("cannot read in Shift_JIS"), std::string::npos) << c.what;
    }
    // The same bytes in UTF-8 or EUC-JP text are other characters, all read.
    EXPECT_TRUE(check::check_record(record({entry(2, "\xE8\xA1\xA8", "N(2)")}), *check::find_dialect("default"), 5).empty());
}

// A data-name is shown on one line in a finding, whatever it holds.
TEST(RecordCheck, ANameWithAControlCharacterIsShownOnOneLine) {
    // The name holds a real tab between its letters.
    check::findings found =
        check::check_record(record({entry(2, "A\tB")}), *check::find_dialect("default"), RECCR_UTF8_BE);
    ASSERT_FALSE(found.empty());
    // The message must show the tab as a backslash and a "t", with the name in quotes. Together
    // with the next check, this proves that the tab was replaced and neither dropped nor shown
    // beside its escape.
    EXPECT_NE(found[0].message.find("\"A\\tB\""), std::string::npos) << found[0].message;
    EXPECT_EQ(found[0].message.find('\t'), std::string::npos) << found[0].message;
}

// Characters are counted as the record library cuts names: in Shift_JIS the
// bytes 80, A0 and FD-FF stand alone, E0-FC lead a second byte.
TEST(WrittenText, CharactersCountedAsTheRecordLibraryCountsThem) {
    struct row {
        const char *text;
        std::uint8_t code_set;
        std::size_t characters;
    };
    // FD 41 counts as 2, since FD stands alone and "A" follows, whereas FC 41 is one character
    // because FC takes the 41 as its second byte. In 95 5C B1 the first two bytes pair up and B1
    // stands alone. In EUC-JP, 8F begins a character of three bytes, so the "A" after it is the
    // second. In UTF-8, F8 begins no character and counts alone, and F0 9F 98 80 is a single one
    // of four bytes.
    const row rows[] = {
        {"\xFD\x41", RECCR_SHIFT_JIS, 2}, {"\xA0\x41", RECCR_SHIFT_JIS, 2}, {"\x80\x41", RECCR_SHIFT_JIS, 2},
        {"\xFC\x41", RECCR_SHIFT_JIS, 1}, {"\x95\x5C\xB1", RECCR_SHIFT_JIS, 2}, {"\x8F\xA1\xA1\x41", RECCR_EUC_JP, 2},
        {"\xF8\x41", RECCR_UTF8_BE, 2},   {"\xF0\x9F\x98\x80", RECCR_UTF8_LE, 1},
    };
    for (const row &r : rows) EXPECT_EQ(check::character_count(r.text, r.code_set), r.characters) << r.text;
}

TEST(WrittenText, AsciiAloneWhateverTheLengthAndWhereAByteAbove127Stands) {
    // Names of 0 to 20 bytes; one byte of 0x80 or 0xFF at each place (in
    // the eight-byte steps and in the bytes after them) makes one not ASCII,
    // 0x7F does not.
    for (std::size_t bytes = 0; bytes <= 20; ++bytes) {
        // Lengths up to 20 cover names shorter than one step of eight bytes, names of exactly one
        // or two steps, and every possible number of bytes left over. The empty name counts as
        // ASCII.
        const std::string name(bytes, 'A');
        EXPECT_TRUE(check::is_ascii(name)) << bytes;
        for (std::size_t at = 0; at < bytes; ++at) {
            // 0x80 and 0xFF are the lowest and the highest byte outside ASCII, and 0x7F is the
            // highest inside it, so a test of the wrong bit or a limit off by one would show.
            for (char c : {'\x80', '\xFF', '\x7F'}) {
                // A fresh copy each time, so that exactly one byte differs and a wrong answer
                // points to its place.
                std::string other = name;
                other[at] = c;
                EXPECT_EQ(check::is_ascii(other), c == '\x7F') << bytes << " bytes, " << at << ": " << int(c);
            }
        }
    }
}

TEST(Dialects, EveryListedWordIsFoundInAnyLetterCase) {
    for (const char *name : {"default", "cobol85", "cobol2002", "cobol2014", "ibm", "mf"}) {
        const check::dialect &d = *check::find_dialect(name);
        // The loop is driven by the dialect's own list, so a word added to it is covered without a
        // change here. It shows that the lookup reaches every word of the list, whatever way it
        // searches.
        for (std::string_view word : d.reserved) {
            std::string lower(word);
            // Changes only the letters A to Z, by their distance in ASCII; hyphens and digits stay
            // as they are.
            for (char &c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            EXPECT_TRUE(check::is_reserved(d, lower)) << name << ": " << word;
        }
    }
}

TEST(Dialects, WordsCloseToReservedOnesAreNotReserved) {
    // A reserved word with a byte more, less or changed, and words no list has.
    const check::dialect &d = *check::find_dialect("default");
    // DATES, DATE- and XDATE are longer than DATE, DAT is shorter and DATF differs in its last
    // byte. A lookup that compared only a prefix, or only the length, would accept one of them.
    // The empty word must be refused as well.
    for (std::string_view word : {"DATES", "DAT", "DATE-", "XDATE", "DATF", "", "A", "CUSTNO", "ZZZZZZZZ"})
        EXPECT_FALSE(check::is_reserved(d, word)) << word;
    // The counterpart of the loop above: a lookup that refused everything would pass those checks
    // but fail this one.
    EXPECT_TRUE(check::is_reserved(d, "date"));
    // A dialect of the caller's own making, with its own list, is looked up too.
    constexpr std::string_view own_words[] = {"ALPHA", "OMEGA"};
    // A copy of the default dialect in which only the list is replaced. DATE is reserved in the
    // original and must not be in the copy, so the answer has to come from the list the dialect
    // now holds, not from anything worked out for the default one.
    check::dialect own = d;
    own.reserved = own_words;
    EXPECT_TRUE(check::is_reserved(own, "omega"));
    EXPECT_FALSE(check::is_reserved(own, "DATE"));
}

TEST(Dialects, NamesOfCobcAndUnknownNames) {
    for (const char *name : {"default", "cobol85", "cobol2002", "cobol2014", "ibm", "mf"}) {
        const check::dialect *d = check::find_dialect(name);
        // ASSERT, as the lines below dereference the pointer.
        ASSERT_NE(d, nullptr) << name;
        EXPECT_FALSE(d->reserved.empty()) << name;
        // One word that all six dialects reserve and one that none does, so that neither an empty
        // list nor a lookup that accepts everything gets through.
        EXPECT_TRUE(check::is_reserved(*d, "move")) << name;
        EXPECT_FALSE(check::is_reserved(*d, "CUSTNO")) << name;
    }
    // An unknown name gives a null pointer and no fallback to the default dialect, so a caller has
    // to test the result before using it.
    EXPECT_EQ(check::find_dialect("cobol74"), nullptr);
    // Names are matched in any letter case, as users type them.
    EXPECT_EQ(check::find_dialect("DEFAULT"), check::find_dialect("default"));
    // Pointers are compared, not contents: both spellings must lead to the same dialect object.
    EXPECT_EQ(check::find_dialect("Cobol85"), check::find_dialect("cobol85"));
}

}  // namespace
