// The lines of a copybook read back whole, for the tests: the library reads
// them one at a time as they are made (WrittenRecordReader).
#ifndef TRAVOLEN_TESTS_COPYBOOK_RECORD_LINES_H
#define TRAVOLEN_TESTS_COPYBOOK_RECORD_LINES_H

#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "copybook/written_record.h"

namespace copybook_test {

// The lines of a text in which each line ends with a newline (as the
// command writes a copybook); a last line without a newline counts too.
inline std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The record read from its lines (each without its newline) in one line
// mode. Each line is handed over in bytes of its own that are overwritten
// and freed once read, as the command reuses its line buffer: an entry that
// kept a view of a line shows the overwritten bytes (or, under the address
// sanitizer, reads freed memory).
inline travolen::copybook::WrittenRecord parse_written_record(std::span<const std::string_view> lines,
                                                               travolen::copybook::LineMode mode) {
    travolen::copybook::WrittenRecordReader reader(mode);
    for (std::string_view line : lines) {
        auto bytes = std::make_unique<char[]>(line.size() + 1);
        std::memcpy(bytes.get(), line.data(), line.size());
        const bool read = reader.add_line(std::string_view(bytes.get(), line.size()));
        std::memset(bytes.get(), '#', line.size());
        if (!read) break;
    }
    return reader.finish();
}

}  // namespace copybook_test

#endif
