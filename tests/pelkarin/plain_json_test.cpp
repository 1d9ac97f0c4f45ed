// The plain loop that reads most form files: where it reads a text, the
// events it gives are the parser's (read_json), offsets and all, and the
// parser reads the same text to its end; what it leaves to the parser is
// every fault and every construct it does not take.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "json_events.h"
#include "plain_json.h"

namespace pelkarin_test {
namespace {

constexpr int depth = 4;  // as the form reader reads

// Every event as a line of text.
struct recorder {
    std::string events;
    void value(const pelkarin::json_value &v) {
        events += "value " + std::to_string(static_cast<int>(v.kind)) + " at " + std::to_string(v.offset) + " " +
                  std::to_string(v.boolean) + std::to_string(v.integer_too_large) + " " + std::to_string(v.integer) +
                  " [" + std::string(v.text) + "]\n";
    }
    void key(std::string_view text, std::size_t offset) {
        events += "key [" + std::string(text) + "] at " + std::to_string(offset) + "\n";
    }
    void close() { events += "close\n"; }
};

// The text in a block of its own followed by its NUL, so that a read past
// either is a read past the block.
struct terminated {
    explicit terminated(std::string_view text) : bytes(std::make_unique<char[]>(text.size() + 1)), size(text.size()) {
        text.copy(bytes.get(), text.size());
        bytes[text.size()] = '\0';
    }
    std::string_view view() const { return {bytes.get(), size}; }
    std::unique_ptr<char[]> bytes;
    std::size_t size;
};

struct row {
    std::string text;
    bool plain;  // whether the plain loop reads it, or leaves it to the parser
};

void expect_as_parsed(const row &r) {
    const terminated text(r.text);
    recorder plain, parsed;
    const bool read = pelkarin::read_plain_json(text.view(), plain, depth);
    EXPECT_EQ(read, r.plain) << r.text;
    if (!read) return;
    const pelkarin::json_outcome outcome = pelkarin::read_json(text.view(), parsed, depth);
    EXPECT_EQ(outcome.stop, pelkarin::json_stop::none) << r.text;
    EXPECT_EQ(plain.events, parsed.events) << r.text;
    EXPECT_FALSE(plain.events.empty()) << r.text;
}

TEST(PlainJson, ReadsWhatTheParserReadsWithTheSameEvents) {
    const row rows[] = {
        {"{}", true},
        {"[]", true},
        {" \t\r\n{ \n}\r\n ", true},
        {"\xEF\xBB\xBF{\"a\": 1}", true},
        {"/* head */ {\"a\" /* k */ : /* v */ 1 // end of line\n , \"b\" : [ ] } // last", true},
        {"{\"a\":1,\"b\":[true,false,null,-0,0,7,-12]}", true},
        {"[123456789012345678, -123456789012345678, 999999999999999999]", true},
        {"{\"\": \"\", \"\xC3\xA9\": \"\xE6\x97\xA5\xE6\x9C\xAC\", \"x\": \"a/b*c\x7F\"}", true},
        {"{\"a\": \"1234567\", \"b\": \"12345678\", \"c\": \"123456789012345678\"}", true},
        {"{\"\xF0\x9F\x98\x80 and more than eight\": \"\xE2\x82\xAC\"}", true},
        {"{\"items\": [{\"id\": \"A\", \"level\": 1}, {}, [1, [2]]]}", true},
        {"[[[[1]]]]", true},
        {"\"text\"", true},
        {"1", true},
        {"{}/**/", true},
        {"{}/* a **/ // x", true},
        {"{\"a\": 1/**/}", true},
        {"[\"" + std::string(65536, 'x') + "\"]", true},
        // Left to the parser: constructs it does not take.
        {"{\"a\": \"\\n\"}", false},
        {"{\"a\\u0041\": 1}", false},
        {"{\"a\": 1.5}", false},
        {"{\"a\": 1e5}", false},
        {"{\"a\": 1E5}", false},
        {"[1234567890123456789]", false},
        {"[-1234567890123456789]", false},
        {"[[[[[1]]]]]", false},
        {"[\"" + std::string(65537, 'x') + "\"]", false},
        // And every fault.
        {"", false},
        {"  // only a comment", false},
        {"{\"a\": 01}", false},
        {"{\"a\": -}", false},
        {"{\"a\": +1}", false},
        {"{\"a\": \"\xFF\"}", false},
        {"{\"a\": \"\xE6\x97\"}", false},
        {"{\"a\": \"\xED\xA0\x80\"}", false},
        {"{\"a\": \"tab\there\"}", false},
        {"{\"a\": 1,}", false},
        {"[1,]", false},
        {"{\"a\" 1}", false},
        {"{\"a\": 1 \"b\": 2}", false},
        {"{\"a\": 1]", false},
        {"{a: 1}", false},
        {"{'a': 1}", false},
        {"{\"a\": tru}", false},
        {"{\"a\": nul}", false},
        {"{\"a\": \"abc", false},
        {"{\"a\": 1", false},
        {"{} x", false},
        {"{} {}", false},
        {std::string("{}\0{}", 5), false},
        {std::string("{} // x\0y", 9), false},
        {std::string("{\"a\": \"b\0\"}", 11), false},
        {"{} /* open", false},
        {"{} / x", false},
        {"{}/", false},
    };
    for (const row &r : rows) expect_as_parsed(r);
}

// Strings are looked at 16 or 8 bytes at a time where the text holds that
// many more: a string, its stop and the text's end at every place in them.
TEST(PlainJson, StringsAtEveryPlaceInAWord) {
    for (std::size_t lead = 0; lead < 10; ++lead) {
        for (std::size_t length = 0; length < 34; ++length) {
            const std::string pad(lead, ' ');
            const std::string s(length, 'k');
            expect_as_parsed({pad + "[\"" + s + "\"]", true});
            expect_as_parsed({pad + "[\"" + s + "\xC3\xA9\"]", true});
            expect_as_parsed({pad + "[\"" + s + "\\\"\"]", false});
            expect_as_parsed({pad + "[\"" + s + "\x01\"]", false});
            expect_as_parsed({pad + "[\"" + s + "\xC3\"]", false});
            expect_as_parsed({pad + "[\"" + s, false});
        }
    }
}

}  // namespace
}  // namespace pelkarin_test
