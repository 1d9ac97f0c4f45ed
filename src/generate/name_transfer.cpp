#include "generate/name_transfer.h"

#include <algorithm>
#include <cstring>

#include "format/national_text.h"
#include "format/text.h"
#include "generate/national_name.h"
#include "platform/platform.h"
#include "platform/utf16le_to_utf8.h"
#include "state/failure.h"

namespace travolen {

namespace {

// A name in the name buffer holds at most this many UTF-16 units, so the
// conversion works in stack buffers and never touches the heap.
constexpr uint32_t max_units = NAME_BUFFER_SIZE / 2;

// What convert_wide returns when the conversion could not be made: the name
// is then unknown, which is no empty name.
constexpr int64_t wide_failed = -1;

// convert_wide for EUC-JP: through stack buffers, apart from the UTF-8 path
// so that the conversion of every UTF-8 name sets up none of them.
[[gnu::noinline]] int64_t convert_wide_eucjp(const char *text, uint32_t units, char *dest, uint32_t room) {
    // Each unit takes at most three bytes.
    char16_t in[max_units];
    char out[max_units * 3];
    for (uint32_t i = 0; i < units; ++i) {
        auto lo = static_cast<unsigned char>(text[2 * i]);
        auto hi = static_cast<unsigned char>(text[2 * i + 1]);
        in[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    int count = static_cast<int>(units);
    int produced = platform::utf16_to_eucjp(in, count, out, count * 3);
    if (produced == platform::conversion_failed) return wide_failed;
    // The whole characters that fit in room.
    int length = std::max(produced, 0);
    if (static_cast<uint32_t>(length) > room) length = static_cast<int>(room);
    auto kept = static_cast<uint32_t>(national_boundary(out, length, RECCR_EUC_JP));
    copy_n(dest, out, static_cast<uint16_t>(kept));
    return kept;
}

// Converts units UTF-16LE units at text into dest (room bytes), as EUC-JP or
// UTF-8, keeping whole characters only; at most max_units are taken.
// Returns the bytes written, or wide_failed.
inline int64_t convert_wide(const char *text, uint32_t units, bool euc_jp, char *dest, uint32_t room) {
    if (units == 0) return 0;
    units = std::min(units, max_units);
    if (euc_jp) return convert_wide_eucjp(text, units, dest, room);
    // UTF-8 is written straight into dest, a character at a time while it
    // fits: one pass, no conversion that can fail.
    return platform::utf16le_to_utf8_whole(text, static_cast<int>(units), dest, static_cast<int>(room));
}

// Where a name goes: a name taken whole straight to national_name when the
// target allows it, any other to the store's text area.
char *destination(reccr_work *work, bool whole, name_target target, char *store_text) {
    return whole && target == name_target::builder ? work->builder.national_name : store_text;
}

void note_whole(reccr_work *work, const char *dest, int64_t length) {
    work->name_ready = dest == work->builder.national_name ? name_readiness::in_builder : name_readiness::in_store;
    work->ready_name_len = static_cast<uint8_t>(length);
}

// A converted UTF-16 name: its length (or wide_failed), where it was
// written, and whether it is taken whole.
struct wide_name {
    int64_t length;
    char *dest;
    bool whole;
};

// Converts units UTF-16LE units at text, keeping at most room bytes of
// whole characters. A name is taken whole when the code set writes it as
// UTF-8 and it holds no NUL, space or full-width space, where the text of a
// data-name ends or is rewritten. The search for those is made in the same
// pass as the conversion, over every unit (also those past the room): the
// name is written to national_name when the target allows a whole name
// there, and moved to store_text when one turns up.
[[gnu::always_inline]] inline wide_name convert_national(const reccr_ctl *ctl, reccr_work *work, const char *text, uint32_t units,
                                                      name_target target, char *store_text, uint32_t room) {
    if (ctl->code_set != RECCR_UTF8_BE && ctl->code_set != RECCR_UTF8_LE)
        return {convert_wide(text, units, ctl->code_set == RECCR_EUC_JP, store_text, room), store_text, false};
    char *dest = destination(work, true, target, store_text);
    bool breaks = false;
    const auto note_break = [&breaks](char32_t unit) {
        // Plain equalities, so that the conversion's own range tests drop
        // those that cannot hold for a unit.
        if (unit == 0 || unit == 0x20 || unit == 0x3000) [[unlikely]]
            breaks = true;
    };
    const int length = platform::utf16le_to_utf8_whole(text, static_cast<int>(std::min(units, max_units)), dest,
                                                       static_cast<int>(room), note_break);
    if (breaks && dest != store_text) {
        copy_n(store_text, dest, static_cast<uint16_t>(length));
        dest = store_text;
    }
    return {length, dest, !breaks};
}

// Takes a name converted straight into national_name there. When its layout
// cannot hold it whole it is moved to the store's text instead, to be cut
// there like any other; returns whether it was.
bool settle_whole(reccr_work *work, char *store_text) {
    if (take_whole_name(work, work->ready_name_len)) return false;
    copy_n(store_text, work->builder.national_name, work->ready_name_len);
    work->name_ready = name_readiness::in_store;
    return true;
}

// National names converted whole into national_name fit there.
static_assert(national_name_size > NAME_STORE_SIZE, "a converted name fits in national_name");

// Bytes before the first 16-bit unit 00 00 within size bytes.
uint32_t wide_length(const char *text, uint32_t size) {
    uint32_t at = 0;
    while (at + 1 < size && (text[at] != 0 || text[at + 1] != 0)) at += 2;
    return at;
}

}  // namespace

char *name_buffer(const reccr_ctl *ctl, reccr_work *work, char *scratch) {
    if (ctl->code_set == RECCR_SHIFT_JIS) return work->name_store;
    // Stores of a fixed size: a clear of this size is otherwise written as
    // a string instruction, slow to start for so few bytes.
    static constexpr char zeros[NAME_BUFFER_SIZE] = {};
    copy_n(scratch, zeros, NAME_BUFFER_SIZE);
    return scratch;
}

int16_t transfer_name(reccr_ctl *ctl, reccr_work *work, const char *scratch, name_target target) {
    work->name_ready = name_readiness::none;
    if (ctl->code_set == RECCR_SHIFT_JIS) return 0;  // delivered in place, taken unchanged
    char *store = work->name_store;
    uint8_t format = work->header.name_format;

    if (format == NAME_FORMAT_NATIONAL || format == NAME_FORMAT_SINGLE_BYTE) {
        int64_t length = 0;
        if (scratch[0] != 0 || scratch[1] != 0) {
            // Room for the text and its NUL.
            constexpr uint32_t room = NAME_STORE_SIZE - 1;
            if (format == NAME_FORMAT_NATIONAL) {
                const uint32_t units = wide_length(scratch, NAME_BUFFER_SIZE) / 2;
                const wide_name name = convert_national(ctl, work, scratch, units, target, store, room);
                length = name.length;
                if (length == wide_failed) {
                    store[0] = 0;
                    return fail(ctl, RECCR_NO_MEMORY);
                }
                if (name.whole) note_whole(work, name.dest, length);
                // The store's text is empty when the builder took the name.
                if (name.dest != store && !settle_whole(work, store)) length = 0;
            } else {
                length = std::min<int64_t>(strnlen(scratch, NAME_BUFFER_SIZE), room);
                copy_n(store, scratch, static_cast<uint16_t>(length));
            }
        }
        store[length] = 0;
        return 0;
    }

    // Counted layout: length byte, flag byte, text from byte 2.
    auto declared = static_cast<uint8_t>(scratch[0]);
    auto flag = static_cast<uint8_t>(scratch[1]);
    if (declared == 0) {
        std::memcpy(store, scratch, 3);
        return 0;
    }
    // Neither the delivered text nor the stored one may pass its area.
    constexpr uint32_t text_in_buffer = NAME_BUFFER_SIZE - 2;
    constexpr uint32_t text_in_store = NAME_STORE_SIZE - 2;
    int64_t length = std::min<uint32_t>(declared, text_in_buffer);
    if (flag == 0) {
        const auto units = static_cast<uint32_t>(length) / 2;
        const wide_name name = convert_national(ctl, work, scratch + 2, units, target, store + 2, text_in_store);
        length = name.length;
        if (length == wide_failed) {
            store[0] = 0;
            return fail(ctl, RECCR_NO_MEMORY);
        }
        if (name.whole) note_whole(work, name.dest, length);
    } else {
        length = std::min<int64_t>(length, text_in_store);
        // Single-byte text is taken whole when nothing in it ends it.
        const auto kept = static_cast<size_t>(length);
        const bool whole = first_break(scratch + 2, kept, NAME_BUFFER_SIZE - 2) == kept;
        char *dest = destination(work, whole, target, store + 2);
        copy_n(dest, scratch + 2, static_cast<uint16_t>(length));
        if (whole) note_whole(work, dest, length);
    }
    store[0] = static_cast<char>(length);
    store[1] = static_cast<char>(flag);
    if (work->name_ready == name_readiness::in_builder) take_whole_counted_name(work->builder, static_cast<int>(length), flag);
    return 0;
}

}  // namespace travolen
