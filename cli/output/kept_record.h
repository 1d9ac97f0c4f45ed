// The lines of a record kept until it is known to be whole (for standard
// output, or for a file written after its layout), in little more memory
// than their text: a copybook line is mostly blanks (the margin, the
// indentation of its level, the columns its clauses are aligned to, the
// padding to column 80), so each line is kept as its runs of text, each
// with the count of the blanks before it. The runs go into blocks that
// never move, so the kept text grows without the slack and the copies of a
// doubled string.
#ifndef TRAVOLEN_CLI_OUTPUT_KEPT_RECORD_H
#define TRAVOLEN_CLI_OUTPUT_KEPT_RECORD_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "copybook/written_record.h"

namespace travolen::cli {

class kept_record {
public:
    // Keeps one line (without its newline).
    void add_line(std::string_view line);
    // The same with the words of the line as copybook::cut_line_words gives them.
    void add_line(std::string_view line, std::span<const copybook::LineWord> words);
    bool empty() const { return lines_ == 0; }
    // Forgets every line.
    void clear();

    // Hands the lines, each ended by a newline, to put(std::string_view) in
    // pieces of at most piece_bytes (a piece may end inside a line); stops
    // at the first put that returns a non-empty problem and returns it,
    // else "". Allocates nothing.
    template <typename Put>
    std::string write(Put &&put) const;
    // The lines as one text, each ended by a newline.
    std::string text() const;

private:
    static constexpr std::size_t block_bytes = 64 * 1024;
    static constexpr std::size_t piece_bytes = 16 * 1024;
    static constexpr std::size_t most_count = 255;  // the largest count a byte holds
    static constexpr char sixteen_blanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

    struct block {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t used = 0;
    };
    void put_blanks(unsigned char *&out, std::size_t blanks);

    std::vector<block> blocks_;
    std::vector<copybook::LineWord> words_;  // of the line add_line(line) cuts
    std::size_t room_ = 0;  // bytes of the last block
    std::size_t lines_ = 0;
};

template <typename Put>
std::string kept_record::write(Put &&put) const {
    // Room past a full piece for one more run (its blanks, its bytes, a
    // newline) and for the last 16-byte copy of it going over its end.
    char piece[piece_bytes + 2 * most_count + 1 + 16];
    char *out = piece;
    for (const block &b : blocks_) {
        // Each run: its blanks, its length, its bytes; a run of no bytes
        // ends the line, its blanks being the line's last. Blanks and bytes
        // go 16 at a time (the block has room to read past its last run).
        const unsigned char *at = b.bytes.get();
        const unsigned char *const end = at + b.used;
        while (at < end) {
            const std::size_t blanks = at[0], bytes = at[1];
            for (std::size_t i = 0; i < blanks; i += 16) std::memcpy(out + i, sixteen_blanks, 16);
            out += blanks;
            at += 2;
            for (std::size_t i = 0; i < bytes; i += 16) std::memcpy(out + i, at + i, 16);
            out += bytes;
            at += bytes;
            if (bytes == 0) *out++ = '\n';
            if (out >= piece + piece_bytes) {
                std::string problem = put(std::string_view(piece, piece_bytes));
                if (!problem.empty()) return problem;
                const std::size_t over = static_cast<std::size_t>(out - (piece + piece_bytes));
                std::memcpy(piece, piece + piece_bytes, over);
                out = piece + over;
            }
        }
    }
    if (out > piece) return put(std::string_view(piece, static_cast<std::size_t>(out - piece)));
    return {};
}

}  // namespace travolen::cli

#endif
