// Which item of the form each written line comes from, and where that item's
// keys stand in the form file, gathered while the record is generated.
//
// The record library writes one entry per refill of its page and reads the
// item an entry belongs to at the start of that refill; the refill happens
// in the next-line request that delivers the entry's first line. So the item
// the services delivered last, read after each next-line request, is the item
// of the line just delivered. The first refill writes the record's own entry
// and then reads item 1: the record's entry is the first one.
//
// A finding needs the places of a few items only, but which ones is known
// once the record is whole; so every item's places are kept, packed: each
// line and column as its difference from the place before it, in as few
// bytes as that difference takes (most items stand on a line or two, so a
// place takes two bytes instead of eight), and unpacked when asked for.
// Each item begins with its number, the mask of the keys it gives and the
// count of the bytes that follow, so that a search for items giving some
// key passes over the others.
#ifndef TRAVOLEN_CLI_CONVERSION_CHECK_ENTRY_SOURCES_H
#define TRAVOLEN_CLI_CONVERSION_CHECK_ENTRY_SOURCES_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pelkarin.h"

namespace travolen::cli::check {

class entry_sources {
public:
    // After each delivered line: the services' record of the item delivered last.
    void line_delivered(const pelkarin_item_places &item);

    // The item number of a line (from 1), 0 when none was delivered yet.
    std::int32_t item_of_line(std::size_t line) const;
    // The places of an item delivered during the record, into `places`;
    // false for an unknown number.
    bool item(std::int32_t number, pelkarin_item_places &places) const;
    // The mask of `keys`, for for_each_item_giving.
    static unsigned key_mask(std::span<pelkarin_place pelkarin_item_places::*const> keys);
    // Calls each(const pelkarin_item_places &) for every item delivered
    // during the record that gives a key of wanted(std::int32_t number) (a
    // key_mask), in delivery order; the others are passed over without
    // their places being unpacked.
    template <typename Wanted, typename Each>
    void for_each_item_giving(Wanted &&wanted, Each &&each) const {
        pelkarin_item_places places;
        item_head head{};
        for (std::size_t at = 0; at < packed_.size(); at = head.next) {
            head = head_at(at, head.number);
            if ((head.given & wanted(head.number)) == 0) continue;
            unpack(head, places);
            each(static_cast<const pelkarin_item_places &>(places));
        }
    }

private:
    struct item_head {
        std::int32_t number;
        unsigned given;    // the key_mask of the keys it gives
        std::size_t rest;  // where its id, name characters and places begin
        std::size_t next;  // where the next item begins
    };
    // The head of the item at `at`, packed after the item numbered number_before.
    item_head head_at(std::size_t at, std::int32_t number_before) const;
    void unpack(const item_head &head, pelkarin_item_places &places) const;

    std::vector<std::int32_t> line_items_;      // by line - 1
    std::vector<std::uint8_t> packed_;          // the items' places in delivery order
    std::vector<std::uint32_t> at_of_number_;   // item number -> its offset in packed_ + 1; 0: none
    std::int32_t last_number_ = 0;              // of the item packed last
};

}  // namespace travolen::cli::check

#endif
