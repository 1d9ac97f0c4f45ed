// Every refusal of a form file: the result that c_fcrmain returns and the
// message, with the line and column where the faulty key or value stands
// (columns count characters).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "form_reader.h"
#include "last_error.h"
#include "service_results.h"
#include "services_session.h"

namespace pelkarin_test {
namespace {

namespace result = pelkarin::result;

struct refusal {
    const char *json;
    std::int16_t result;
    const char *message;
    std::uint8_t code_set = 5;
};

// The message that the services leave for the thread when they refuse the
// form as a file named f.json.
std::string message_of(const pelkarin::read_outcome &got) {
    pelkarin::set_form_faults("f.json", got.faults);
    return pelkarin_last_error();
}

void expect_refused(const refusal &r) {
    pelkarin::form_definition form;
    pelkarin::read_outcome got = pelkarin::read_form_text(r.json, r.code_set, form);
    EXPECT_EQ(got.result, r.result) << r.json;
    EXPECT_EQ(message_of(got), r.message) << r.json;
}

// A message is one line: a key that holds a control character (written as
// an escape in the file) is shown with the escape, as JSON writes it.
TEST(FormRefusal, KeysWithControlCharactersStayOnOneLine) {
    const refusal rows[] = {
        {R"({"items": [], "a\nb": 1})", result::form_refused, R"(f.json:1:15: unknown key "a\nb")"},
        {R"({"items": [], "t\tq\"s\\": 1})", result::form_refused, R"(f.json:1:15: unknown key "t\tq\"s\\")"},
        {R"({"items": [], "x\u0001\u007f": 1})", result::form_refused,
         R"(f.json:1:15: unknown key "x\u0001\u007F")"},
    };
    for (const refusal &r : rows) expect_refused(r);
}

TEST(FormRefusal, WrongKeysTypesAndRanges) {
    const refusal rows[] = {
        {R"({"items": [], "colour": 1})", result::form_refused, R"(f.json:1:15: unknown key "colour")"},
        {R"({"items": [{"level": 1, "size": 2}]})", result::form_refused, R"(f.json:1:25: item 1: unknown key "size")"},
        {R"({"items": [{"level": 256}]})", result::form_refused, R"(f.json:1:22: item 1: "level" must be 1 to 255)"},
        {R"({"items": [{"level": 0}]})", result::form_refused, R"(f.json:1:22: item 1: "level" must be 1 to 255)"},
        {R"({"items": [{"level": "2"}]})", result::form_refused,
         R"(f.json:1:22: item 1: "level" must be a number, 1 to 255)"},
        {R"({"items": [{"level": 1.5}]})", result::form_refused,
         R"(f.json:1:22: item 1: "level" must be a whole number, 1 to 255)"},
        {R"({"items": [{"level": 99999999999999999999}]})", result::form_refused,
         R"(f.json:1:22: item 1: "level" must be a whole number, 1 to 255)"},
        {R"({"items": [{"level": 18446744073709551615}]})", result::form_refused,
         R"(f.json:1:22: item 1: "level" must be 1 to 255)"},
        {R"({"items": [{"id": "A"}]})", result::form_refused, R"(f.json:1:12: item 1: "level" is missing)"},
        {R"({"items": [{"level": 1}]})", result::form_refused,
         R"(f.json:1:12: item 1: "length" is missing: an item that is not a group needs a length)"},
        {R"({"items": [{"level": 1, "length": 0}]})", result::form_refused,
         R"(f.json:1:35: item 1: "length" must be 1 to 65535 for an item that is not a group)"},
        {R"({"items": [{"level": 1, "class": "filler", "length": 0}]})", result::form_refused,
         R"(f.json:1:54: item 1: "length" must be 1 to 65535 for an item that is not a group)"},
        {R"({"items": [{"level": 1, "class": "national", "length": 3}]})", result::form_refused,
         R"(f.json:1:56: item 1: "length" of a national item counts two bytes a character, so it must be even)"},
        {R"({"mode2": true, "items": [{"level": 1, "length": 4, "field_len": 0}]})", result::form_refused,
         R"(f.json:1:66: item 1: "field_len" must be 1 to 65535 for an item that is not a group)"},
        {R"({"mode2": true, "items": [{"level": 1, "class": "national", "length": 4, "field_len": 3}]})", result::form_refused,
         R"(f.json:1:87: item 1: "field_len" of a national item counts two bytes a character, so it must be even)"},
        {R"({"$schema": "form.schema.json", "$other": 1, "items": []})", result::form_refused,
         R"(f.json:1:33: unknown key "$other")"},
        {R"({"items": [{"level": 1, "length": 1}, {"level": 2, "length": -1}]})", result::form_refused,
         R"(f.json:1:62: item 2: "length" must be 0 to 65535)"},
        {R"({"items": [{"level": 1, "occurs": 65536}]})", result::form_refused,
         R"(f.json:1:35: item 1: "occurs" must be 0 to 65535)"},
        {R"({"items": [{"level": 1, "decimals": 256}]})", result::form_refused,
         R"(f.json:1:37: item 1: "decimals" must be 0 to 255)"},
        {R"({"first_position": 256, "items": []})", result::form_refused,
         R"(f.json:1:20: "first_position" must be 0 to 255)"},
        {R"({"attributes": 4, "items": []})", result::form_refused, R"(f.json:1:16: "attributes" must be 0, 3 or 5)"},
        {R"({"attributes": "3", "items": []})", result::form_refused,
         R"(f.json:1:16: "attributes" must be 0, 3 or 5)"},
        {R"({"name_format": "wide", "items": []})", result::form_refused,
         R"(f.json:1:17: "name_format" must be "national", "single-byte" or "counted")"},
        {R"({"items": [{"level": 1, "class": "date"}]})", result::form_refused,
         R"(f.json:1:34: item 1: "class" must be "alphanumeric", "numeric", "national", "group" or "filler")"},
        {R"({"items": [{"level": 1, "signed": "yes"}]})", result::form_refused,
         R"(f.json:1:35: item 1: "signed" must be true or false)"},
        {R"({"mode2": 1, "items": []})", result::form_refused, R"(f.json:1:11: "mode2" must be true or false)"},
        {R"({"items": [{"level": 1, "id": "TOOLONG"}]})", result::form_refused,
         R"(f.json:1:31: item 1: "id" must be 0 to 6 single-byte characters without spaces)"},
        {R"({"items": [{"level": 1, "id": "A B"}]})", result::form_refused,
         R"(f.json:1:31: item 1: "id" must be 0 to 6 single-byte characters without spaces)"},
        {R"({"items": [{"level": 1, "id": 7}]})", result::form_refused, R"(f.json:1:31: item 1: "id" must be a string)"},
        {R"({"record": 5, "items": []})", result::form_refused, R"(f.json:1:12: "record" must be a string)"},
        {R"({"items": {}})", result::form_refused, R"(f.json:1:11: "items" must be an array)"},
        {R"({"items": [3]})", result::form_refused, R"(f.json:1:12: item 1: an item must be a JSON object)"},
        {R"({"items": [], "items": []})", result::form_refused, R"(f.json:1:15: "items" is given twice)"},
        {R"({"items": [{"level": 1, "level": 2}]})", result::form_refused,
         R"(f.json:1:25: item 1: "level" is given twice)"},
        {R"({"record": "R"})", result::not_a_form, R"(f.json:1:1: a form definition needs "items")"},
        {R"([1])", result::not_a_form, R"(f.json:1:1: a form definition must be a JSON object)"},
    };
    for (const refusal &r : rows) expect_refused(r);
}

TEST(FormRefusal, PositionsCountLinesCharactersCommentsAndEscapes) {
    const refusal rows[] = {
        // Line 3: the value of "flag" stands after two national characters.
        {"{\n  // \xE5\x8F\x97\xE6\xB3\xA8\n  \"record\": \"\xE5\x8F\x97\xE6\xB3\xA8\", \"flag\": 2,\n"
         "  \"items\": []\n}",
         result::form_refused, R"(f.json:3:27: "flag" must be true or false)"},
        {"{\"items\": [\n  /* first */ {\"level\": 1, \"length\": 1},\n  {\"level\": 1,\n   \"colour\": 1}]}", result::form_refused,
         R"(f.json:4:4: item 2: unknown key "colour")"},
        // An escaped quote inside the string does not end it early.
        {R"({"items": [], "record_kind": "a\"b"})", result::form_refused,
         R"(f.json:1:30: "record_kind" must be "national" or "single-byte")"},
        {R"({"items": [], "record": "x\\", "mode2": null})", result::form_refused,
         R"(f.json:1:41: "mode2" must be true or false)"},
        {"\xEF\xBB\xBF{\"flag\": 0, \"items\": []}", result::form_refused, R"(f.json:1:10: "flag" must be true or false)"},
        // A number stands where the spaces and comments before it end.
        {"{\"items\": [], \"first_position\": /* 1 */ 300}", result::form_refused,
         R"(f.json:1:41: "first_position" must be 0 to 255)"},
        {"{\"items\": [], \"first_position\": // 1\n\t -2.5e1}", result::form_refused,
         R"(f.json:2:3: "first_position" must be a whole number, 0 to 255)"},
        {"{\"items\": [], \"first_position\":-0}", result::ok, ""},
        {"{\"items\": [{\"level\":\r\n1e2, \"length\": 1}]}", result::form_refused,
         R"(f.json:2:1: item 1: "level" must be a whole number, 1 to 255)"},
    };
    for (const refusal &r : rows) expect_refused(r);
}

TEST(FormRefusal, NamesOfTheWrongKind) {
    const refusal rows[] = {
        {"{\"items\": [\n    {\"name\": \"\xE9\xA1\xA7 \xE5\xAE\xA2\", \"level\": 1}]}", result::form_refused,
         R"(f.json:2:14: item 1: "name" must not contain spaces or control characters)"},
        {R"({"record": "A\tB", "items": []})", result::form_refused,
         R"(f.json:1:12: "record" must not contain spaces or control characters)"},
        {R"({"name_format": "single-byte", "record": "あ", "items": []})", result::form_refused,
         R"(f.json:1:42: "record" is national text, but name_format "single-byte" carries single-byte names only)"},
        {R"({"name_format": "national", "record": "AB", "items": []})", result::form_refused,
         R"(f.json:1:39: "record" is single-byte text, but name_format "national" carries national names only)"},
        {R"({"name_format": "national", "items": [{"level": 1, "name": "AB", "name_kind": "single-byte"}]})",
         result::form_refused,
         R"(f.json:1:60: item 1: "name" is single-byte text, but name_format "national" carries national names only)"},
        {R"({"items": [{"level": 1, "name": "あ", "name_kind": "single-byte"}]})", result::form_refused,
         R"(f.json:1:33: item 1: "name" holds national text, but "name_kind" is "single-byte")"},
        {R"({"items": [{"level": 1, "name_kind": "wide"}]})", result::form_refused,
         R"(f.json:1:38: item 1: "name_kind" must be "national" or "single-byte")"},
    };
    for (const refusal &r : rows) expect_refused(r);

    // A name's bytes are looked at eight (or four) at a time: the byte that
    // makes it wrong counts wherever it stands, in a word or among the last
    // few, in a name of any length. The
    // record's value stands at column 42.
    const struct {
        const char *byte;  // as written in the file
        const char *fault;
    } bytes[] = {
        {" ", R"("record" must not contain spaces or control characters)"},
        {R"(\u0001)", R"("record" must not contain spaces or control characters)"},
        {R"(\u001f)", R"("record" must not contain spaces or control characters)"},
        {"\x7F", R"("record" must not contain spaces or control characters)"},
        {"\xE3\x81\x82", R"("record" holds national text, but "record_kind" is "single-byte")"},
    };
    for (const auto &b : bytes) {
        for (std::size_t before : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16}) {
            for (std::size_t after : {0, 1, 2, 3, 8}) {
                const std::string json = R"({"record_kind": "single-byte", "record": ")" + std::string(before, 'A') +
                                         b.byte + std::string(after, 'B') + R"(", "items": []})";
                const std::string message = std::string("f.json:1:42: ") + b.fault;
                expect_refused({json.c_str(), result::form_refused, message.c_str()});
            }
        }
    }
}

std::string long_record(const char *format, const char *unit, int count) {
    std::string name;
    for (int i = 0; i < count; ++i) name += unit;
    return std::string(R"({"name_format": ")") + format + R"(", "record": ")" + name + R"(", "items": []})";
}

TEST(FormRefusal, NamesThatCannotBeDeliveredWhole) {
    const char *hiragana = "\xE3\x81\x82";
    const std::string texts[] = {
        long_record("national", hiragana, 31), long_record("national", hiragana, 50),
        long_record("counted", hiragana, 31),  long_record("counted", hiragana, 49),
        long_record("counted", "A", 92),       long_record("single-byte", "A", 99),
    };
    // The record's value stands after `{"name_format": "FORMAT", "record": `.
    const refusal rows[] = {
        {texts[0].c_str(), result::names_undeliverable,
         R"(f.json:1:39: "record" is too long: it needs 94 bytes, the name buffer holds 93)"},
        {texts[1].c_str(), result::names_undeliverable,
         R"(f.json:1:39: "record" is too long: it needs 101 bytes, the name store holds 99)", 4},
        {texts[2].c_str(), result::names_undeliverable,
         R"(f.json:1:38: "record" is too long: it needs 95 bytes, the name buffer holds 93)", 6},
        {texts[3].c_str(), result::names_undeliverable,
         R"(f.json:1:38: "record" is too long: it needs 100 bytes, the name store holds 99)", 4},
        {texts[4].c_str(), result::names_undeliverable,
         R"(f.json:1:38: "record" is too long: it needs 94 bytes, the name buffer holds 93)"},
        {texts[5].c_str(), result::names_undeliverable,
         R"(f.json:1:42: "record" is too long: it needs 100 bytes, the name store holds 99)", 4},
        {"{\"items\": [{\"level\": 1, \"name\": \"\xF0\xA0\xAE\xB7\"}]}", result::names_undeliverable,
         R"(f.json:1:33: item 1: "name" cannot be written in Shift_JIS)", 4},
        // Code set 3 gets UTF-16LE names that the record library writes in
        // EUC-JP: a character without an EUC-JP form would lose the name.
        {"{\"items\": [{\"level\": 1, \"name\": \"\xE9\x87\x8E\xF0\xA0\xAE\xB7\"}]}", result::names_undeliverable,
         R"(f.json:1:33: item 1: "name" cannot be written in EUC-JP)", 3},
        {"{\"record\": \"\xC3\xA9\", \"items\": []}", result::names_undeliverable,
         R"(f.json:1:12: "record" cannot be written in EUC-JP)", 3},
    };
    for (const refusal &r : rows) expect_refused(r);
}

TEST(FormRefusal, InvalidJsonNamesThePlaceAndTheFault) {
    const struct {
        const char *json;
        const char *prefix;
    } rows[] = {
        {R"({"items": [})", "f.json:1:12: invalid JSON: "},
        {"{\"items\": [],\n \"record\": \"x\" \"flag\": true}", "f.json:2:16: invalid JSON: "},
        {"{\"items\": []} extra", "f.json:1:15: invalid JSON: "},
        {"{\"record\": \"\xFF\", \"items\": []}", "f.json:1:13: invalid JSON: "},
        {"", "f.json:1:1: invalid JSON: "},
    };
    for (const auto &r : rows) {
        pelkarin::form_definition form;
        pelkarin::read_outcome got = pelkarin::read_form_text(r.json, 5, form);
        EXPECT_EQ(got.result, result::invalid_json) << r.json;
        EXPECT_EQ(message_of(got).rfind(r.prefix, 0), 0u) << r.json << "\n" << message_of(got);
        EXPECT_GT(message_of(got).size(), std::string(r.prefix).size()) << "the fault is described: " << r.json;
    }
}

// A syntax error says what was done, at the place where it was done.
TEST(FormRefusal, InvalidJsonSaysWhatWasWritten) {
    using namespace std::string_literals;
    const std::string rows[][2] = {
        {R"({"items": [{"level": 1, "length": 1},]})",
         "f.json:1:37: invalid JSON: a trailing comma: no value follows this ',' before ']'"},
        {R"({"items": [], "flag": true,})",
         "f.json:1:27: invalid JSON: a trailing comma: no key follows this ',' before '}'"},
        {"{\"items\": [],\n \"flag\": true,\n // no more\n}",
         "f.json:2:14: invalid JSON: a trailing comma: no key follows this ',' before '}'"},
        {"{\"items\": []\n \"flag\": true}",
         "f.json:2:2: invalid JSON: a missing comma: a ',' must come between two members of an object"},
        // Item 1, read whole before the comma is missed, has its own fault.
        {R"({"items": [{"level": 1} {"level": 2}]})",
         "f.json:1:12: item 1: \"length\" is missing: an item that is not a group needs a length\n"
         "f.json:1:25: invalid JSON: a missing comma: a ',' must come between two values of an array"},
        {R"({items: []})", R"(f.json:1:2: invalid JSON: a key without quotes: a key is written in double quotes ("..."))"},
        {R"({'items': []})",
         R"(f.json:1:2: invalid JSON: a single quote: JSON strings and keys are written in double quotes ("..."))"},
        {R"({"items": [], "record": 'R'})",
         R"(f.json:1:25: invalid JSON: a single quote: JSON strings and keys are written in double quotes ("..."))"},
        {R"({"items": [] /* the end})", "f.json:1:14: invalid JSON: a comment that is not closed: its '*/' is missing"},
        {R"({"items": [] / })",
         "f.json:1:14: invalid JSON: a '/' that begins no comment: a comment is // to the end of the line, or /* ... */"},
        {R"({"items": [], "record": "ORDER)", R"(f.json:1:25: invalid JSON: a string that is not closed: its '"' is missing)"},
        {"{\"record\": \"ORD\nER\", \"items\": []}",
         R"(f.json:1:16: invalid JSON: a line break inside a string: a string ends on its line with '"' (a line break in the text is written \n))"},
        {R"({"record": "A\qB", "items": []})",
         R"(f.json:1:14: invalid JSON: an escape that JSON does not know: a backslash is written \\, and the escapes are \" \\ \/ \b \f \n \r \t \uXXXX)"},
        {R"({"items": [{"level": 1, "class": numeric}]})",
         "f.json:1:34: invalid JSON: a word without quotes: text is written in double quotes, and true, false and null in lower case"},
        {R"({"items": [{"level": True}]})",
         "f.json:1:22: invalid JSON: a word without quotes: text is written in double quotes, and true, false and null in lower case"},
        {R"({"items" []})", "f.json:1:10: invalid JSON: a ':' is missing between the key and its value"},
        {R"({"items": [])", "f.json:1:13: invalid JSON: the text ends inside an object: a '}' is missing"},
        {R"({"items": [})", "f.json:1:12: invalid JSON: '}' where a value was expected"},
        {R"({"items": []} extra)", "f.json:1:15: invalid JSON: text after the end of the form's value: a file holds one JSON value"},
        {"{\"items\": []}\0xyz"s,
         "f.json:1:14: invalid JSON: byte 0x00 after the end of the form's value: a file holds one JSON value"},
        {"{\"items\": []}\n\0"s,
         "f.json:2:1: invalid JSON: byte 0x00 after the end of the form's value: a file holds one JSON value"},
        {"", "f.json:1:1: invalid JSON: the file holds no JSON value"},
        {"// nothing\n", "f.json:2:1: invalid JSON: the file holds no JSON value"},
        // Bytes that are no UTF-8: a byte that begins nothing, an overlong
        // form of '/', a surrogate; and the same inside a string that a
        // later fault ends.
        {"{\"record\": \"\xFF\", \"items\": []}", "f.json:1:13: invalid JSON: bytes that are not UTF-8: a form file is saved in UTF-8"},
        {"{\"record\": \"A\xC0\xAF\", \"items\": []}", "f.json:1:14: invalid JSON: bytes that are not UTF-8: a form file is saved in UTF-8"},
        {"{\"record\": \"\xE9\xA1\xA7\xED\xA0\x80\", \"items\": []}", "f.json:1:14: invalid JSON: bytes that are not UTF-8: a form file is saved in UTF-8"},
        {"{\"record\": \"\xF4\x90\x80\x80\", \"items\": []}", "f.json:1:13: invalid JSON: bytes that are not UTF-8: a form file is saved in UTF-8"},
        {"{\"record\": \"\xFF\\q\", \"items\": []}", "f.json:1:13: invalid JSON: bytes that are not UTF-8: a form file is saved in UTF-8"},
        {"{\"record\": \"\xFF", "f.json:1:13: invalid JSON: bytes that are not UTF-8: a form file is saved in UTF-8"},
        {R"({"record": "A\uDC00", "items": []})",
         R"(f.json:1:14: invalid JSON: an escape \uDC00 to \uDFFF is the second half of a character: its first half (\uD800 to \uDBFF) is missing)"},
        {R"({"record": "\uD83D\uDE00\\\uDFFF", "items": []})",
         R"(f.json:1:27: invalid JSON: an escape \uDC00 to \uDFFF is the second half of a character: its first half (\uD800 to \uDBFF) is missing)"},
        {R"({"record": "\uD800x", "items": []})",
         R"(f.json:1:13: invalid JSON: an escape \uD800 to \uDBFF is the first half of a character: its second half (\uDC00 to \uDFFF) must follow)"},
    };
    for (const auto &r : rows) {  // whole, a NUL included
        pelkarin::form_definition form;
        pelkarin::read_outcome got = pelkarin::read_form_text(r[0], 5, form);
        EXPECT_EQ(got.result, result::invalid_json) << r[0];
        EXPECT_EQ(message_of(got), r[1]) << r[0];
    }
}

// Nesting: a value where a single value belongs is read far enough to be
// refused by its key; anything deeper is refused where it begins, however
// long it goes on.
TEST(FormRefusal, NestingDeeperThanAFormIsRefusedWhereItBegins) {
    const std::string deep = "f.json:1:23: arrays and objects nested more than 4 deep: a form is an object, its "
                             "\"items\" an array of item objects, and an item's values are neither arrays nor "
                             "objects";
    const std::string brackets(1000000, '[');
    const refusal rows[] = {
        {R"({"items": [{"level": [1]}]})", result::form_refused, R"(f.json:1:22: item 1: "level" must be a number, 1 to 255)"},
        {R"({"items": [{"level": {"a": 1}}]})", result::form_refused,
         R"(f.json:1:22: item 1: "level" must be a number, 1 to 255)"},
        {R"({"items": [{"level": [[1]]}]})", result::form_refused, deep.c_str()},
        {R"({"items": [{"level": [{}]}]})", result::form_refused, deep.c_str()},
        {brackets.c_str(), result::form_refused,
         "f.json:1:5: arrays and objects nested more than 4 deep: a form is an object, its \"items\" an array of item "
         "objects, and an item's values are neither arrays nor objects"},
    };
    for (const refusal &r : rows) expect_refused(r);
}

// A string longer than any key or value of a form is refused where it
// begins; one up to that length gets its key's own message.
TEST(FormRefusal, StringsLongerThanAnyFormHoldsAreRefusedWhereTheyBegin) {
    const std::string longest = R"({"items": [], "record": ")" + std::string(65536, 'A') + R"("})";
    const std::string longer = R"({"items": [], "record": ")" + std::string(65537, 'A') + R"("})";
    const std::string much_longer = R"({"items": [], ")" + std::string(1000000, 'A') + R"(": 1})";
    const char *beyond = "a string of more than 65536 bytes: no key or value of a form is that long";
    const std::string at_record = std::string("f.json:1:25: ") + beyond;
    const std::string at_key = std::string("f.json:1:15: ") + beyond;
    const refusal rows[] = {
        {longest.c_str(), result::names_undeliverable,
         R"(f.json:1:25: "record" is too long: it needs 65538 bytes, the name buffer holds 93)"},
        {longer.c_str(), result::form_refused, at_record.c_str()},
        {much_longer.c_str(), result::form_refused, at_key.c_str()},
    };
    for (const refusal &r : rows) expect_refused(r);
}

// Strings are copied in runs of plain bytes eight at a time: a quote, an
// escape, a control byte, a byte that is no UTF-8 or a character of several
// bytes is met wherever it stands in a word, the string's end too, and a
// string that runs to the end of the text is not read beyond it. Each key
// stands at column 15 after `{"items": [], `; 'Q' and 'Z' are in no key, so
// no "did you mean" follows.
TEST(FormRefusal, EveryByteOfAStringIsReadWhereverItStandsInAWord) {
    std::vector<std::string> texts, messages;
    auto row = [&](std::string key_text, std::string message) {
        texts.push_back(R"({"items": [], ")" + key_text + R"(": 1})");
        messages.push_back(std::move(message));
    };
    for (std::size_t k = 0; k <= 17; ++k) {
        const std::string qs(k, 'Q');
        const std::string at_byte = std::string("f.json:1:").append(std::to_string(16 + k)).append(": invalid JSON: ");
        row(qs, "f.json:1:15: unknown key \"" + qs + "\"");
        row(qs + R"(\tZZZ)", "f.json:1:15: unknown key \"" + qs + R"(\tZZZ")");
        row(qs + R"(\"ZZZ)", "f.json:1:15: unknown key \"" + qs + R"(\"ZZZ")");
        row(qs + R"(\\ZZZ)", "f.json:1:15: unknown key \"" + qs + R"(\\ZZZ")");
        row(qs + "\x01ZZZ", at_byte + "a control character inside a string: write it as an escape (\\t, \\u0001)");
        row(qs + "\xFFZZZ", at_byte + "bytes that are not UTF-8: a form file is saved in UTF-8");
        row(qs + "\xE3\x81ZZZ", at_byte + "bytes that are not UTF-8: a form file is saved in UTF-8");
        // A character of three bytes is one column: the key's closing quote
        // stands at 20 + k, the value of "flag" 14 columns on.
        texts.push_back(R"({"items": [], ")" + qs + "\xE3\x81\x82ZZZ" + R"(": 1, "flag": 2})");
        messages.push_back("f.json:1:15: unknown key \"" + qs + "\xE3\x81\x82ZZZ\"\nf.json:1:" +
                           std::to_string(34 + k) + ": \"flag\" must be true or false");
        // The text ends inside the string, or right after it.
        texts.push_back(R"({"items": [], ")" + qs);
        messages.push_back(R"(f.json:1:15: invalid JSON: a string that is not closed: its '"' is missing)");
        texts.push_back(R"({"items": [], ")" + qs + "\"");
        messages.push_back("f.json:1:15: unknown key \"" + qs + "\"\nf.json:1:" + std::to_string(17 + k) +
                           ": invalid JSON: the text ends after a key: a ':' and its value are missing");
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        pelkarin::form_definition form;
        pelkarin::read_outcome got = pelkarin::read_form_text(texts[i], 5, form);
        EXPECT_NE(got.result, result::ok) << texts[i];
        EXPECT_EQ(message_of(got), messages[i]) << texts[i];
    }
}

// The longest string counts decoded bytes: an escape that makes the last
// byte or the one beyond is met at the limit as a plain byte is.
TEST(FormRefusal, TheLongestStringCountsEscapesAsTheirDecodedByte) {
    const std::string at_limit = R"({"items": [], "record": ")" + std::string(65535, 'A') + R"(\n"})";
    const std::string past_limit = R"({"items": [], "record": ")" + std::string(65536, 'A') + R"(\n"})";
    const std::string escape_past = R"({"items": [], "record": ")" + std::string(65535, 'A') + R"(\nB"})";
    const char *beyond = "f.json:1:25: a string of more than 65536 bytes: no key or value of a form is that long";
    const refusal rows[] = {
        {at_limit.c_str(), result::form_refused,
         R"(f.json:1:25: "record" must not contain spaces or control characters)"},
        {past_limit.c_str(), result::form_refused, beyond},
        {escape_past.c_str(), result::form_refused, beyond},
    };
    for (const refusal &r : rows) expect_refused(r);
}

// Of several faults the first is told: one of the JSON text, then one of the
// form's keys, then one of its items, wherever each stands in the file.
// Items are read with the "name_format" and "mode2" that the form ends with,
// even when these follow "items".
// Every fault of a form in one reading, in the order of the file: the
// form's keys and the items' alike, and before a syntax error the faults
// found up to it.
TEST(FormRefusal, EveryFaultInTheOrderOfTheFile) {
    const refusal rows[] = {
        {R"({"items": [{"level": 300}], "flag": true,})", result::invalid_json,
         "f.json:1:22: item 1: \"level\" must be 1 to 255\n"
         "f.json:1:41: invalid JSON: a trailing comma: no key follows this ',' before '}'"},
        {R"({"items": [{"level": 300}], "colour": 1})", result::form_refused,
         "f.json:1:22: item 1: \"level\" must be 1 to 255\nf.json:1:29: unknown key \"colour\""},
        {R"({"items": [{"level": 300}], "record": "A B"})", result::form_refused,
         "f.json:1:22: item 1: \"level\" must be 1 to 255\n"
         "f.json:1:39: \"record\" must not contain spaces or control characters"},
        {R"({"items": [{"level": 1, "length": 1, "name": "AB"}], "name_format": "national"})", result::form_refused,
         R"(f.json:1:46: item 1: "name" is single-byte text, but name_format "national" carries national names only)"},
        {R"({"items": [{"level": 1, "length": 4, "field_len": 0}], "mode2": true})", result::form_refused,
         R"(f.json:1:51: item 1: "field_len" must be 1 to 65535 for an item that is not a group)"},
        {R"({"items": [{"level": 1, "length": 1}, {"level": 300}, {"colour": 1}]})", result::form_refused,
         "f.json:1:49: item 2: \"level\" must be 1 to 255\nf.json:1:56: item 3: unknown key \"colour\""},
    };
    for (const refusal &r : rows) expect_refused(r);

    // Accepted, the name in the layout that follows the items: single-byte
    // text and a zero byte.
    pelkarin::form_definition form;
    const char *late = R"({"items": [{"level": 1, "length": 1, "name": "AB"}], "name_format": "single-byte"})";
    ASSERT_EQ(pelkarin::read_form_text(late, 5, form).result, result::ok);
    ASSERT_EQ(form.items.size(), 1u);
    const pelkarin::form_item &item = form.items[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&form.names[item.name_at]), item.name_size),
              std::string("AB\0", 3));
    EXPECT_EQ(form.header.name_format, 0x80);
}

// A key or word that is none of those known, but near one, names it; one
// too far from any names none.
TEST(FormRefusal, DidYouMeanTheNearestKeyOrWord) {
    const refusal rows[] = {
        {R"({"items": [], "recrd": "R"})", result::form_refused, R"(f.json:1:15: unknown key "recrd"; did you mean "record"?)"},
        {R"({"items": [], "Attributes": 3})", result::form_refused,
         R"(f.json:1:15: unknown key "Attributes"; did you mean "attributes"?)"},
        {R"({"items": [], "natinoal_names": true})", result::form_refused,
         R"(f.json:1:15: unknown key "natinoal_names"; did you mean "national_names"?)"},
        {R"({"items": [{"level": 1, "clas": "numeric", "length": 2}]})", result::form_refused,
         R"(f.json:1:25: item 1: unknown key "clas"; did you mean "class"?)"},
        {R"({"items": [{"level": 1, "lenght": 2}]})", result::form_refused,
         R"(f.json:1:25: item 1: unknown key "lenght"; did you mean "length"?)"},
        {R"({"items": [{"level": 1, "colour": 2}]})", result::form_refused, R"(f.json:1:25: item 1: unknown key "colour")"},
        {R"({"items": [{"level": 1, "class": "numerc", "length": 2}]})", result::form_refused,
         R"(f.json:1:34: item 1: "class" must be "alphanumeric", "numeric", "national", "group" or "filler"; did you mean "numeric"?)"},
        {R"({"items": [{"level": 1, "class": "Group"}]})", result::form_refused,
         R"(f.json:1:34: item 1: "class" must be "alphanumeric", "numeric", "national", "group" or "filler"; did you mean "group"?)"},
        {R"({"items": [{"level": 1, "class": "text", "length": 2}]})", result::form_refused,
         R"(f.json:1:34: item 1: "class" must be "alphanumeric", "numeric", "national", "group" or "filler")"},
        {R"({"items": [], "name_format": "couted"})", result::form_refused,
         R"(f.json:1:30: "name_format" must be "national", "single-byte" or "counted"; did you mean "counted"?)"},
    };
    for (const refusal &r : rows) expect_refused(r);

    // A key far longer than any known word is near none of them.
    const std::string long_key(99, 'x');
    const std::string json = R"({"items": [], ")" + long_key + R"(": 1})";
    const std::string message = "f.json:1:15: unknown key \"" + long_key + "\"";
    expect_refused({json.c_str(), result::form_refused, message.c_str()});
}

// Decimals are counted in a numeric item's length: more of them is refused
// at "decimals"; as many is a number of decimals only (PIC V9(n)).
TEST(FormRefusal, DecimalsBeyondTheLength) {
    const refusal rows[] = {
        {R"({"items": [{"level": 1, "class": "numeric", "length": 5, "decimals": 6}]})", result::form_refused,
         R"(f.json:1:70: item 1: "decimals" is 6, more than the 5 digits of "length", which count the decimals too)"},
        {R"({"items": [{"level": 1, "class": "numeric", "decimals": 2, "length": 1}]})", result::form_refused,
         R"(f.json:1:57: item 1: "decimals" is 2, more than the 1 digits of "length", which count the decimals too)"},
        // Retrieval mode 2 writes an item of a number type (low nibble 1 or
        // 8) with "field_len" digits, or "length" ones without it.
        {R"({"mode2": true, "items": [{"level": 1, "class": "numeric", "length": 9, "field_len": 2, "decimals": 5}]})",
         result::form_refused,
         R"(f.json:1:101: item 1: "decimals" is 5, more than the 2 digits of "field_len" that retrieval mode 2 writes the item with, which count the decimals too)"},
        {R"({"mode2": true, "items": [{"level": 1, "length": 3, "type": 24, "decimals": 4}]})", result::form_refused,
         R"(f.json:1:77: item 1: "decimals" is 4, more than the 3 digits of "length" that retrieval mode 2 writes the item with, which count the decimals too)"},
    };
    for (const refusal &r : rows) expect_refused(r);
    // As many decimals as digits; a type that mode 2 writes as no number, or
    // does not write; a form that is not read in mode 2.
    for (const char *accepted :
         {R"({"items": [{"level": 1, "class": "numeric", "length": 5, "decimals": 5}]})",
          R"({"mode2": true, "items": [{"level": 1, "class": "numeric", "length": 9, "field_len": 5, "decimals": 5}]})",
          R"({"mode2": true, "items": [{"level": 1, "class": "numeric", "length": 9, "field_len": 2, "decimals": 5, "type": 2}]})",
          R"({"mode2": true, "items": [{"level": 1, "class": "numeric", "length": 9, "field_len": 2, "decimals": 5, "type": 65}]})",
          R"({"items": [{"level": 1, "class": "numeric", "length": 9, "field_len": 2, "decimals": 5}]})"}) {
        pelkarin::form_definition form;
        EXPECT_EQ(pelkarin::read_form_text(accepted, 5, form).result, result::ok) << accepted;
    }
}

// Past the first 20 faults reading stops, and the message says so at the
// 21st.
TEST(FormRefusal, FaultsAreToldUpToALimit) {
    std::string json = R"({"items": [)";
    for (int i = 0; i < 25; ++i) json += std::string(i ? ",\n" : "\n") + R"({"level": 0})";
    json += "]}";
    pelkarin::form_definition form;
    pelkarin::read_outcome got = pelkarin::read_form_text(json, 5, form);
    EXPECT_EQ(got.result, result::form_refused);
    std::string expected;
    for (int i = 1; i <= 20; ++i)
        expected += "f.json:" + std::to_string(i + 1) + ":11: item " + std::to_string(i) + ": \"level\" must be 1 to 255\n";
    expected += "f.json:22:11: more faults follow; reading stopped after the first 20";
    EXPECT_EQ(message_of(got), expected);
}

// Through the service itself: the result reaches the record library and the
// message is the thread's last error.
TEST(FormRefusal, ReadServiceReportsResultAndMessage) {
    form_file refused(R"({"items": [{"level": 300}]})");
    form_file broken(R"({"items": )");
    std::string missing = (std::filesystem::temp_directory_path() / "pelkarin-no-such-form.json").string();
    std::string folder = std::filesystem::temp_directory_path().string();
    const struct {
        std::string path;
        std::int16_t result;
        std::string message_start;
    } rows[] = {
        {refused.path(), -253, refused.path() + ":1:22: item 1: \"level\" must be 1 to 255"},
        {broken.path(), -212, broken.path() + ":1:11: invalid JSON: "},
        {missing, -254, missing + ": cannot open: "},
#ifndef _WIN32
        {folder, -218, folder + ": cannot read: "},
        {"/dev/zero", -218, "/dev/zero: cannot read: larger than 64 MiB"},
#endif
    };
    for (const auto &r : rows) {
        services_session s;
        ASSERT_EQ(s.load(), 0);
        EXPECT_EQ(s.read(r.path), r.result) << r.path;
        std::string message = pelkarin_last_error();
        EXPECT_EQ(message.rfind(r.message_start, 0), 0u) << message;
        EXPECT_EQ(s.work.form_handle, 0) << "no handle for a refused form";
        EXPECT_EQ(s.prepare(), 0) << "nothing to check after a refusal";
    }
}

}  // namespace
}  // namespace pelkarin_test
