#include "output/kept_record.h"

namespace travolen::cli {

void kept_record::add_line(std::string_view line) {
    copybook::cut_line_words(line, words_);
    add_line(line, words_);
}

// Blanks past what a count holds go before a run of one blank.
void kept_record::put_blanks(unsigned char *&out, std::size_t blanks) {
    for (; blanks > most_count; blanks -= most_count) {
        *out++ = static_cast<unsigned char>(most_count - 1);
        *out++ = 1;
        *out++ = ' ';
    }
    *out++ = static_cast<unsigned char>(blanks);
}

void kept_record::add_line(std::string_view line, std::span<const copybook::LineWord> words) {
    const std::size_t n = line.size();
    // Each run takes at least one byte of the line and two of its own, and
    // the end two more: the line goes whole into one block.
    const std::size_t worst = 3 * n + 2;
    if (blocks_.empty() || room_ - blocks_.back().used < worst) {
        room_ = std::max(block_bytes, worst);
        // Runs are written and read 16 bytes at a time, up to 15 past the last.
        blocks_.push_back({std::make_unique_for_overwrite<unsigned char[]>(room_ + 15), 0});
        std::memset(blocks_.back().bytes.get() + room_, 0, 15);
    }
    block &b = blocks_.back();
    unsigned char *out = b.bytes.get() + b.used;
    std::size_t done = 0;  // the line's bytes kept so far
    // Copies the line's bytes [start, end) after their count, 16 at a time
    // where the line has them to read.
    auto put_bytes = [&](std::size_t start, std::size_t end) {
        const std::size_t bytes = end - start;
        *out++ = static_cast<unsigned char>(bytes);
        const char *from = line.data() + start;
        if (n - start >= bytes + 15) {
            for (std::size_t c = 0; c < bytes; c += 16) std::memcpy(out + c, from + c, 16);
        } else {
            std::memcpy(out, from, bytes);
        }
        out += bytes;
        done = end;
    };
    if (n <= most_count) {
        // Every count of a line this short fits its byte (every line the
        // record library writes is): no word is cut, no blanks need a run.
        for (std::size_t w = 0; w < words.size();) {
            const std::size_t start = words[w].at;
            std::size_t end = words[w].end;
            for (++w; w < words.size() && words[w].at == end + 1; ++w) end = words[w].end;
            *out++ = static_cast<unsigned char>(start - done);
            put_bytes(start, end);
        }
        *out++ = static_cast<unsigned char>(n - done);  // the blanks that end the line
    } else {
        for (std::size_t w = 0; w < words.size();) {
            // A run goes on over single blanks between words, up to the most
            // bytes a count holds (a longer word is cut, and its next run
            // goes on where it stopped).
            const std::size_t start = std::max<std::size_t>(words[w].at, done);
            put_blanks(out, start - done);
            std::size_t end = std::min<std::size_t>(words[w].end, start + most_count);
            if (end == words[w].end) {
                for (++w; w < words.size() && words[w].at == end + 1 && words[w].end - start <= most_count; ++w)
                    end = words[w].end;
            }
            put_bytes(start, end);
        }
        put_blanks(out, n - done);
    }
    // The line ends with a run of no bytes, after the blanks that end it.
    *out++ = 0;
    b.used = static_cast<std::size_t>(out - b.bytes.get());
    ++lines_;
}

void kept_record::clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    room_ = 0;
    lines_ = 0;
}

std::string kept_record::text() const {
    std::string all;
    write([&all](std::string_view piece) {
        all += piece;
        return std::string();
    });
    return all;
}

}  // namespace travolen::cli
