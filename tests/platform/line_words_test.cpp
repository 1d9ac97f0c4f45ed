// The words of a line found by their blanks, 8 and 16 bytes at a time:
// words and gaps on each side of every 8-, 16- and 64-byte step, at the
// line's start and end, and bytes that differ from a blank in one bit only.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/blanks.h"

namespace {

struct word {
    std::uint32_t at;
    std::uint32_t end;
};

// The line's words, read from bytes of exactly its length (the address
// sanitizer sees a read past its end).
std::vector<std::pair<std::uint32_t, std::uint32_t>> words_of(const std::string &line) {
    auto bytes = std::make_unique<char[]>(line.size() + 1);
    std::memcpy(bytes.get(), line.data(), line.size());
    std::vector<word> words = {{7, 7}};  // what the cut leaves behind is cleared
    travolen::platform::cut_words(std::string_view(bytes.get(), line.size()), words);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    for (const word &w : words) found.emplace_back(w.at, w.end);
    return found;
}

TEST(LineWords, WordsAroundEveryStep) {
    // One word of `length` bytes at `at` and a one-byte word two bytes after
    // it, in lines of every length up to 130 bytes.
    for (std::uint32_t n = 0; n <= 130; ++n) {
        EXPECT_TRUE(words_of(std::string(n, ' ')).empty()) << n << " blanks";
        for (std::uint32_t at : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 63u, 64u, 65u, 127u}) {
            for (std::uint32_t length : {1u, 2u, 7u, 8u, 9u, 16u, 48u, 64u, 65u}) {
                if (at + length > n) continue;
                std::string line(n, ' ');
                line.replace(at, length, length, 'W');
                std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{at, at + length}};
                if (at + length + 2 <= n) {
                    line[at + length + 1] = 'v';
                    expected.emplace_back(at + length + 1, at + length + 2);
                }
                EXPECT_EQ(words_of(line), expected) << "line of " << n << ", word at " << at << " of " << length;
            }
        }
    }
}

TEST(LineWords, EveryByteButTheBlankIsText) {
    struct line_case {
        std::string line;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> words;
    };
    const line_case cases[] = {
        {"", {}},
        {"x", {{0, 1}}},
        {" x ", {{1, 2}}},
        // 0x00, 0xA0 and 0x60 differ from a blank in one bit; tab and 0x21 are near it.
        {std::string("a\0b \xA0 `", 7), {{0, 3}, {4, 5}, {6, 7}}},
        {"\t \x21 \x1F \xFF", {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
        {std::string(20, '\xA0') + "  " + std::string(20, '\0'), {{0, 20}, {22, 42}}},
        {"       01  form-100000.                                                         ", {{7, 9}, {11, 23}}},
        {"               06  FILLER                           PIC X(3).                   ",
         {{15, 17}, {19, 25}, {52, 55}, {56, 61}}},
        {"      -    NAME-CONTINUED.", {{6, 7}, {11, 26}}},
        // A word over two 64-byte steps, a line of 200 bytes ending in text.
        {std::string(60, ' ') + std::string(70, 'L') + std::string(69, ' ') + "e", {{60, 130}, {199, 200}}},
        {std::string(128, 'F'), {{0, 128}}},
    };
    for (const line_case &c : cases) EXPECT_EQ(words_of(c.line), c.words) << '"' << c.line << '"';
}

}  // namespace
