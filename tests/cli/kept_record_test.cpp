// The record's lines kept for standard output come back byte for byte,
// whatever blanks they hold, in pieces that a failed write stops.
#include "output/kept_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using travolen::cli::kept_record;

std::string repeat(std::size_t n, char c) { return std::string(n, c); }

TEST(KeptRecord, GivesBackEveryLineAsKept) {
    const std::vector<std::string> lines = {
        "",
        " ",
        repeat(80, ' '),
        repeat(255, ' '),
        repeat(256, ' '),                    // more blanks than a count holds
        repeat(600, ' '),
        "x",
        "  x",
        "x  ",
        "a b  c   d",                        // single blanks stay in a run
        repeat(300, 'x'),                    // a run longer than a count holds
        repeat(256, ' ') + "x",              // leading blanks past a count
        std::string("x") + repeat(256, ' '),              // trailing blanks past a count
        std::string("a") + repeat(300, ' ') + "b",        // inner blanks past a count
        repeat(255, 'y') + "  " + repeat(255, 'z'),
        std::string("\t\x01\xe3\x81\x82  Y\x7f", 10),  // control and national bytes are text
        "       01  form-100000.                                                         ",
        "               06  FILLER                           PIC X(3).                   ",
        "      -    NAME-CONTINUED.",
        // Blanks and runs around the 16 bytes copied at a time.
        repeat(15, ' ') + repeat(15, 'a') + "  " + repeat(16, 'b') + "  " + repeat(17, 'c'),
        repeat(16, ' ') + repeat(31, 'd') + repeat(17, ' ') + repeat(32, 'e') + repeat(33, ' ') + "f",
        repeat(254, ' ') + "g" + repeat(255, ' ') + "h" + repeat(511, ' ') + "i" + repeat(257, ' '),
        repeat(254, 'j') + " " + repeat(254, 'k') + " " + repeat(300, 'l'),  // single blanks near a full run
        // Lines of 255 bytes, whose counts all fit a byte, and of 256.
        repeat(254, ' ') + "z", std::string("z") + repeat(254, ' '), std::string("a ") + repeat(253, 'b'),
        repeat(255, ' ') + "z", std::string("z") + repeat(255, ' '),
        std::string("m ") + repeat(7, ' ') + "n" + repeat(9, ' ') + "o ",                  // a single blank ending the line
    };
    // A line longer than a block, words and blanks of every length up to 300.
    std::string long_line;
    for (std::size_t k = 1; long_line.size() < 200000; k = k % 300 + 1) long_line += repeat(k, ' ') + repeat(k, 'w');
    kept_record kept;
    std::string expected;
    kept.add_line(long_line);
    expected += long_line + "\n";
    for (const std::string &line : lines) {
        kept.add_line(line);
        expected += line + "\n";
    }
    EXPECT_EQ(kept.text(), expected);
}

TEST(KeptRecord, ManyLinesOverBlocksInPiecesUntilAPutFails) {
    kept_record kept;
    EXPECT_TRUE(kept.empty());
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        std::string line = "           02  ITEM" + std::to_string(i) + "      PIC X(" + std::to_string(i % 97 + 1) + ").";
        line.resize(80, ' ');
        kept.add_line(line);
        expected += line + "\n";
    }
    EXPECT_FALSE(kept.empty());
    std::string joined;
    std::size_t pieces = 0;
    EXPECT_EQ(kept.write([&](std::string_view piece) {
        EXPECT_LE(piece.size(), 16u * 1024);
        EXPECT_FALSE(piece.empty());
        joined += piece;
        ++pieces;
        return std::string();
    }), "");
    EXPECT_EQ(joined, expected);
    EXPECT_GT(pieces, 1u);

    // The first problem ends the writing and is handed back.
    std::size_t puts = 0;
    EXPECT_EQ(kept.write([&](std::string_view) {
        ++puts;
        return puts == 2 ? std::string("disk full") : std::string();
    }), "disk full");
    EXPECT_EQ(puts, 2u);

    kept.clear();
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(kept.text(), "");
}

}  // namespace
