// Where each entry of a written record stands in the record's storage: the
// offset and length of every entry, following COBOL's rules for what the
// generator writes (display usage, no SYNCHRONIZED, no padding):
// - PIC X(n) and PIC 9(n) take n bytes; S and V take none (the sign of a
//   display numeric item is kept in its last digit); PIC N(n) takes 2n
//   bytes in every code set (national characters of two bytes, as GnuCOBOL
//   lays them out);
// - a group is as long as its children together, each child counted as
//   often as it occurs;
// - an entry inside a repeated group stands at its place in the group's
//   first occurrence.
#ifndef TRAVOLEN_COPYBOOK_RECORD_LAYOUT_H
#define TRAVOLEN_COPYBOOK_RECORD_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "copybook/written_record.h"

namespace travolen::copybook {

enum class Usage : std::uint8_t { none, display, national };  // none: a group

// The longest record a COBOL compiler takes (GnuCOBOL's limit on the size of
// an item): a record laid out as longer is a fault, found before any size
// could pass what 64 bits hold.
constexpr std::uint64_t max_record_bytes = 268435456;

// Where one entry stands, in 20 bytes (a large record has a field for
// nearly every line). Offsets and sizes are kept in 32 bits: each is
// checked against max_record_bytes as it is made, in 64 bits, and kept only
// within it. A record has fewer entries than lines, which are counted in 32
// bits.
struct LayoutField {
    std::uint32_t parent = 0;  // index of the enclosing group; the record's own is itself
    std::uint32_t offset = 0;  // 0-based offset of its first byte (first occurrence)
    std::uint32_t length = 0;  // bytes of one occurrence
    std::uint32_t size = 0;    // bytes of all occurrences: length times the OCCURS count
    Usage usage = Usage::none;
};
static_assert(max_record_bytes <= UINT32_MAX, "a layout's offsets and sizes fit in 32 bits");
static_assert(sizeof(LayoutField) == 20, "a field has no padding beyond its usage");

// The entries laid out, viewed: the layout is used while they are.
struct RecordLayout {
    std::span<const RecordEntry> entries;  // fields[i] is where entries[i] stands
    std::vector<LayoutField> fields;  // one per entry, in the order written; fields[0] is the record
                                      // (none when laid out for a check alone)
    // Laid out for a check alone: (index, length of one occurrence) of each
    // entry picked, in the order of the entries.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> picked_lengths;
    std::uint64_t length = 0;         // the record's length in bytes
    std::size_t error_line = 0;       // 1-based copybook line of a fault; 0 when laid out
    std::size_t error_entry = 0;      // index of the entry at fault
    bool too_large = false;           // the fault: an entry passes max_record_bytes
    std::string error;                // why the record has no layout; empty when laid out

    bool ok() const { return error.empty(); }
    // Bytes of one occurrence of entries[i] (laid out): from its field, or,
    // laid out for a check alone, for an entry picked (0 for another).
    std::uint64_t length_of(std::size_t i) const;
};

// Lays out the entries of one record. Faults: no entries, a first entry
// that is no 01 record entry, a second record entry, an entry under an
// elementary item, a level that matches none of the open groups' children,
// a picture or usage other than those the generator writes.
RecordLayout lay_out_record(std::span<const RecordEntry> entries);

// The same for a check that needs no more than whether the entries lay out
// (the same faults, the record's length) and the lengths of the entries
// `pick` picks: no field is kept per entry.
RecordLayout lay_out_record(std::span<const RecordEntry> entries, bool (*pick)(const RecordEntry &));

// Bytes of one occurrence of an elementary item with this picture string,
// or -1 when the picture holds a symbol other than X, 9, N, S and V.
std::int64_t picture_bytes(std::string_view picture);

}  // namespace travolen::copybook

#endif
