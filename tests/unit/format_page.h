// A work block with an empty page, for driving the entry writers directly.
#ifndef TRAVOLEN_TESTS_FORMAT_PAGE_H
#define TRAVOLEN_TESTS_FORMAT_PAGE_H

#include <cstring>
#include <memory>
#include <string>

#include "format/data_name.h"
#include "format/national_text.h"
#include "state/work_block.h"
#include "travolen.h"

namespace format_test {

using namespace travolen;

struct page {
    std::unique_ptr<reccr_work> work = std::make_unique<reccr_work>();
    line_builder &b = work->builder;
    reccr_ctl ctl{};

    explicit page(bool long_lines = false) {
        ctl.work = work.get();
        ctl.long_lines = long_lines ? 1 : 0;
        ctl.code_set = RECCR_UTF8_BE;
        b.long_lines = ctl.long_lines;
        b.last_col = long_lines ? 249 : 71;
        std::memset(work->page_buffer, ' ', sizeof work->page_buffer);
        b.page = work->page_buffer;
        b.line = work->page_buffer;
        b.lines_used = 1;
        // As a line starts: a fixed line blanked whole, a long one not yet.
        b.blank_end = long_lines ? 0 : fixed_slot;
        std::memset(b.line_end, long_line_max, sizeof b.line_end);
    }

    // Takes the prefix and names set in the builder as reading the item and
    // the refill leave them for the entry writers: lengths known, national
    // text ready.
    void ready() {
        make_prefix_ready(&ctl, b);
        b.ascii_len = static_cast<uint16_t>(std::strcspn(b.ascii_name, " "));
        b.national_len = static_cast<uint8_t>(b.name_kind == form_name_kind::national
                                                  ? make_national_ready(b.national_name, ctl.code_set)
                                                  : static_cast<int>(std::strcspn(b.national_name, " ")));
    }

    int width() const { return b.long_lines ? long_slot : fixed_slot; }
    char *slot(int n) { return work->page_buffer + n * width(); }
    // Position at a column (1-based) of slot n.
    char *at(int column, int n = 0) { return slot(n) + column - 1; }
    // Slot n as delivered: 80 bytes, or up to where a long line ends.
    std::string line(int n) {
        const char *s = slot(n);
        if (!b.long_lines) return std::string(s, fixed_slot);
        return std::string(s, b.line_end[n]);
    }
    int lines() const { return b.lines_used; }
};

}  // namespace format_test

#endif
