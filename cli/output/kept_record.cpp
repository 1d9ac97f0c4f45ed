#include "output/kept_record.h"

#include "platform/blanks.h"

namespace travolen::cli {

void kept_record::add_line(std::string_view line) {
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
    const std::size_t trailing = n - platform::without_trailing_blanks(line).size();
    // Blanks past what the end's count holds stay in the text.
    const std::size_t text_end = n - std::min(trailing, most_count);
    const std::string_view text = line.substr(0, text_end);
    std::size_t i = 0;
    while (i < text_end) {
        std::size_t blanks = std::min(platform::skip_blanks(text, i) - i, most_count);
        if (i + blanks == text_end) --blanks;  // a run holds at least one byte
        const std::size_t start = i + blanks;
        // The run goes on over single blanks, up to two blanks in a row.
        const std::string_view room = text.substr(0, std::min(text_end, start + most_count));
        std::size_t k = start + 1;
        while ((k = platform::find_blank(room, k)) < room.size() && !(k + 1 < text_end && text[k + 1] == ' ')) ++k;
        *out++ = static_cast<unsigned char>(blanks);
        *out++ = static_cast<unsigned char>(k - start);
        // Copied 16 bytes at a time where the line has them to read.
        const std::size_t bytes = k - start;
        const char *from = line.data() + start;
        if (n - start >= bytes + 15) {
            for (std::size_t c = 0; c < bytes; c += 16) std::memcpy(out + c, from + c, 16);
        } else {
            std::memcpy(out, from, bytes);
        }
        out += bytes;
        i = k;
    }
    *out++ = static_cast<unsigned char>(n - text_end);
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
