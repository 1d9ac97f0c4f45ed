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
#include <string>
#include <string_view>
#include <vector>

namespace travolen::cli {

class kept_record {
public:
    // Keeps one line (without its newline).
    void add_line(std::string_view line);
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

    struct block {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t used = 0;
    };
    std::vector<block> blocks_;
    std::size_t room_ = 0;  // bytes of the last block
    std::size_t lines_ = 0;
};

template <typename Put>
std::string kept_record::write(Put &&put) const {
    char piece[piece_bytes];
    std::size_t filled = 0;
    std::string problem;
    // Adds `count` bytes (blanks when `text` is null), putting each full piece.
    auto add = [&](const unsigned char *text, std::size_t count) {
        while (count > 0 && problem.empty()) {
            const std::size_t n = std::min(count, piece_bytes - filled);
            if (text == nullptr) {
                std::memset(piece + filled, ' ', n);
            } else {
                std::memcpy(piece + filled, text, n);
                text += n;
            }
            filled += n;
            count -= n;
            if (filled == piece_bytes) {
                problem = put(std::string_view(piece, filled));
                filled = 0;
            }
        }
    };
    static constexpr unsigned char newline[] = {'\n'};
    for (const block &b : blocks_) {
        // Each run: its blanks, its length, its bytes; a run of no bytes
        // ends the line, its blanks being the line's last.
        for (const unsigned char *at = b.bytes.get(); at < b.bytes.get() + b.used;) {
            const std::size_t blanks = at[0], bytes = at[1];
            add(nullptr, blanks);
            add(at + 2, bytes);
            at += 2 + bytes;
            if (bytes == 0) add(newline, 1);
            if (!problem.empty()) return problem;
        }
    }
    if (filled > 0) return put(std::string_view(piece, filled));
    return {};
}

}  // namespace travolen::cli

#endif
