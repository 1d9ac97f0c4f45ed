// Which item of the form each written line comes from, and where that item's
// keys stand in the form file, gathered while the record is generated.
//
// The record library writes one entry per refill of its page and reads the
// item an entry belongs to at the start of that refill; the refill happens
// in the next-line request that delivers the entry's first line. So the item
// the services delivered last, read after each next-line request, is the item
// of the line just delivered. The first refill writes the record's own entry
// and then reads item 1: the record's entry is the first one.
#ifndef TRAVOLEN_CLI_CONVERSION_CHECK_ENTRY_SOURCES_H
#define TRAVOLEN_CLI_CONVERSION_CHECK_ENTRY_SOURCES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pelkarin.h"

namespace travolen::cli::check {

class entry_sources {
public:
    // After each delivered line: the services' record of the item delivered last.
    void line_delivered(const pelkarin_item_places &item);

    // The item number of a line (from 1), 0 when none was delivered yet.
    std::int32_t item_of_line(std::size_t line) const;
    // The places of an item delivered during the record; null for an unknown number.
    const pelkarin_item_places *item(std::int32_t number) const;
    // Every item delivered during the record, in delivery order.
    const std::vector<pelkarin_item_places> &items() const { return items_; }

private:
    std::vector<std::int32_t> line_items_;        // by line - 1
    std::vector<pelkarin_item_places> items_;     // in delivery order
    std::vector<std::size_t> index_of_number_;    // item number -> index in items_ + 1; 0: none
};

}  // namespace travolen::cli::check

#endif
