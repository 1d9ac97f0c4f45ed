#include "generate/item_reader.h"

#include <cstddef>
#include <cstring>

#include "format/text.h"
#include "generate/level_map.h"
#include "generate/name_transfer.h"
#include "generate/national_name.h"
#include "state/failure.h"

namespace travolen {

namespace {

int low_nibble(uint8_t byte) { return byte & 0x0F; }
int high_nibble(uint8_t byte) { return byte >> 4; }

int retrieval_mode(const reccr_ctl *ctl, const reccr_work *work) {
    return ctl->mode1_only == 0 && (work->header.mode_flags & HEADER_MODE2) != 0 ? 2 : 1;
}

// Retrieval mode 2 generates an item only when its category is not 4 and its
// data type is one that has a picture.
void apply_mode2_filter(reccr_work *work) {
    line_builder &b = work->builder;
    const item_info &item = work->item;
    if (high_nibble(item.item_type) != 4) b.item_state = item_status::pending;
    switch (low_nibble(item.item_type)) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 10:
        break;
    case 14:
        if (low_nibble(item.type_detail) != 1) b.item_state = item_status::none;
        break;
    default:
        b.item_state = item_status::none;
        break;
    }
}

// Items of type 8 are numeric unless the caller asks for alphanumeric ones.
picture_class type8_class(const reccr_ctl *ctl) {
    return ctl->kind8_alnum == 1 ? picture_class::alphanumeric : picture_class::numeric;
}

picture_class mode1_class(const reccr_ctl *ctl, const item_info &item, line_builder &b) {
    switch (item.data_class) {
    case 1: return low_nibble(item.item_type) == 8 ? type8_class(ctl) : picture_class::numeric;
    case 2: return picture_class::national;
    case 16: return picture_class::group;
    case 32:
        b.ascii_name[0] = ' ';  // written as FILLER
        b.ascii_len = 0;
        return picture_class::alphanumeric;
    default: return picture_class::alphanumeric;
    }
}

picture_class mode2_class(const reccr_ctl *ctl, const item_info &item) {
    switch (low_nibble(item.item_type)) {
    case 1: return picture_class::numeric;
    case 3: return picture_class::national;
    case 8: return type8_class(ctl);
    default: return picture_class::alphanumeric;
    }
}

// The item's identifier: its bytes up to the first NUL or space, at most
// six. The item record goes on past them, so its first eight bytes are read
// and copied as one word and the identifier's end found in it; ascii_name
// has room for the word, and the NUL ends what counts.
void take_item_name(line_builder &b, const item_info &item) {
    static_assert(offsetof(item_info, item_name) == 0 && sizeof(item_info) >= 8, "a word from the item name's start");
    static_assert(ascii_name_size > 8, "the word fits in ascii_name");
    const char *record = reinterpret_cast<const char *>(&item);
    const auto length = static_cast<uint16_t>(first_break(record, sizeof item.item_name, 8));
    std::memcpy(b.ascii_name, record, 8);
    b.ascii_name[length] = '\0';
    b.ascii_len = length;
}

int16_t classify(reccr_ctl *ctl, reccr_work *work) {
    line_builder &b = work->builder;
    const item_info &item = work->item;
    const bool first_mapped = b.last_raw_level == 0;
    if (map_level(b, item.raw_level) < 0) {
        // It stays the current item, so that every further request meets the
        // same failure instead of writing the entry of the item before it.
        b.item_state = item_status::unmapped;
        return fail(ctl, RECCR_BAD_LEVEL);
    }
    // After dropped leading items the first kept item heads the record's
    // items: a later item at a shallower raw level (under a parent that was
    // dropped) stands beside it at the same level, not above the record.
    if (first_mapped && work->leading_skipped) {
        for (int raw = 1; raw < item.raw_level; ++raw) b.level_map[raw - 1] = b.level;
    }
    b.item_state = item_status::pending;
    take_item_name(b, item);
    b.occurs = item.occurs_count;
    b.digits = work->item_mode == 2 ? item.field_len : item.data_len;
    b.scale = item.decimals;
    b.is_signed = (item.item_flags & ITEM_SIGNED) != 0 ? 1 : 0;
    b.pic_class = work->item_mode == 2 ? mode2_class(ctl, item) : mode1_class(ctl, item, b);
    if (b.pic_class == picture_class::national) b.digits = static_cast<uint16_t>(b.digits / 2);
    return 1;
}

// Whether the item's entry bears a data-name: the form's name when data-names
// come from the form and it gives one, else the item name. Named attribute
// entries put their suffix behind that name, and "-MODE" alone is no
// data-name.
bool has_data_name(const reccr_ctl *ctl, const line_builder &b) {
    if (b.ascii_name[0] == ' ') return false;  // written as FILLER
    if (ctl->national_names == 1 && b.name_kind != form_name_kind::none) return true;
    return b.ascii_name[0] != '\0';
}

// Attribute entries go ahead of every elementary item when the form carries
// attribute bytes; a repeating item is then wrapped with them in an OCCURS
// group.
void plan_entries(const reccr_ctl *ctl, reccr_work *work) {
    line_builder &b = work->builder;
    uint8_t flags = work->header.attr_flags;
    b.attr_pending = attribute_step::none;
    // A wrapper planned for an item that was then dropped unwritten must not
    // be carried over to the next item.
    b.occurs_state = occurs_wrapper::none;
    if (b.pic_class == picture_class::group || (flags & HEADER_ATTR_SUPPRESSED) != 0) return;
    switch (flags & (HEADER_ATTR_PRESENT | HEADER_ATTR_FIVE)) {
    case HEADER_ATTR_PRESENT:
        b.attr_pending = ctl->attr_names == 1 && has_data_name(ctl, b) ? attribute_step::mode : attribute_step::filler3;
        break;
    case HEADER_ATTR_PRESENT | HEADER_ATTR_FIVE:
        b.attr_pending = attribute_step::filler5;
        break;
    default:
        return;
    }
    if (b.occurs != 0) b.occurs_state = occurs_wrapper::due;
}

}  // namespace

int16_t read_item(reccr_ctl *ctl, line_builder &b) {
    reccr_work *work = work_of(ctl);
    char scratch[NAME_BUFFER_SIZE];
    for (;;) {
        if (b.item_state == item_status::pending || b.item_state == item_status::unmapped) return classify(ctl, work);
        int16_t checked = c_frflvchk(2, 1, &work->access);
        if (checked != services_result::done) return fail_service(ctl, checked, RECCR_SERVICE_FAILED);
        int mode = retrieval_mode(ctl, work);
        work->item_mode = static_cast<uint8_t>(mode);
        char *buffer = name_buffer(ctl, work, scratch);
        int16_t result = c_frmditm(1, &work->form, buffer, mode, &work->access);
        // Until an item is mapped, national_name holds the record's name,
        // which a failed first refill writes again; after that it holds the
        // name of an item whose entries are written.
        const name_target target = b.last_raw_level != 0 ? name_target::builder : name_target::store;
        if (transfer_name(ctl, work, scratch, target) < 0) return -1;
        if (result == services_result::no_more_items) {
            ctl->status = 0;
            ctl->detail = RECCR_END_OF_DATA;
            return 0;
        }
        if (result < services_result::done || result > services_result::item_delivered_last)
            return fail_service(ctl, result, RECCR_SERVICE_FAILED);
        // An item was delivered.
        if (mode == 1) b.item_state = item_status::pending;
        else apply_mode2_filter(work);
        // Retrieval mode 2 drops the items ahead of the form's first
        // position until one is kept (none has been mapped yet). They are
        // not classified, so their levels shape none of the kept ones.
        if (mode == 2 && b.item_state == item_status::pending && b.last_raw_level == 0 &&
            work->item.position < work->header.first_position) {
            b.item_state = item_status::none;
            work->leading_skipped = 1;
        }
    }
}

int16_t fetch_item(reccr_ctl *ctl) {
    reccr_work *work = work_of(ctl);
    int16_t read = read_item(ctl, work->builder);
    if (read <= 0) return read;
    // A name taken whole straight into the builder is in place already.
    if (work->name_ready != name_readiness::in_builder) load_national_name(ctl);
    plan_entries(ctl, work);
    return 1;
}

}  // namespace travolen
