// The work block: all state of one open form, allocated by open, freed by
// close. Nothing of a form is kept anywhere else.
#ifndef TRAVOLEN_WORK_BLOCK_H
#define TRAVOLEN_WORK_BLOCK_H

#include <cstdint>

#include "services/services.h"
#include "travolen.h"

namespace travolen {

// Width of a line slot in the page, per line mode.
constexpr int fixed_slot = 80;
constexpr int long_slot = 251;
// Longest long line handed out: one byte less than its slot.
constexpr int long_line_max = long_slot - 1;

// Line slots of the page. An entry takes one to four lines in ordinary use;
// the page is sized for the longest entry that the bounded inputs allow
// (prefix up to 179 bytes, names up to their areas), so nothing is cut.
constexpr int page_lines = 24;
constexpr int page_size = page_lines * long_slot;

// Capacities of the text areas.
constexpr int ascii_name_size = 783;
constexpr int national_name_size = 167;
constexpr int prefix_text_size = 180;
constexpr int level_map_size = 48;

// The item the generator works on. Stored in one signed byte.
enum class item_status : int8_t {
    none = 0,      // no item read, or the item read is not generated
    used = 1,      // the item's entry was written
    pending = 2,   // read and classified, its entries not yet written
    unmapped = 3,  // read, but its level cannot be mapped: every request fails on it again
};

// The OCCURS wrapper (a FILLER group holding the attribute entries and the
// item) of a repeating item on a form with attribute bytes.
enum class occurs_wrapper : uint8_t {
    none = 0,
    open = 2,  // written; the level is raised until the item's entry closes it
    due = 3,   // to be written before the attribute entries
};

// The attribute entry due next before an elementary item. The named entries
// follow one another, mode -> option -> colour -> none.
enum class attribute_step : int8_t {
    none = 0,
    mode = 1,      // NAME-MODE PIC X
    option = 2,    // NAME-OPTION PIC X
    color = 3,     // NAME-COLOR PIC X
    filler3 = 4,   // FILLER PIC X(3)
    filler5 = 5,   // FILLER PIC X(5)
};

// The picture of the pending item; the values are the bytes kept in the work
// block.
enum class picture_class : char {
    alphanumeric = 'X',  // PIC X(n)
    national = 'N',      // PIC N(n)
    numeric = 'Z',       // PIC S9(n)V9(m)
    group = 'G',         // no picture
};

// What kind of name the form gives the item.
enum class form_name_kind : char {
    none = 0,          // no name from the form
    single_byte = 'A',
    national = 'J',
};

// Each state and kind keeps the one byte it always had in the work block.
static_assert(sizeof(item_status) == 1 && sizeof(occurs_wrapper) == 1 && sizeof(attribute_step) == 1 &&
              sizeof(picture_class) == 1 && sizeof(form_name_kind) == 1, "one byte per state");

// Whether the name last delivered is taken whole, and where it was put.
enum class name_readiness : uint8_t {
    none = 0,        // to be cut and cleaned from the name store
    in_store = 1,    // whole, in the name store's text (behind the counted layout's two leading bytes)
    in_builder = 2,  // whole, taken into the builder's national_name with its length and kind
};

// Text of a known length, not NUL-terminated; no bytes when length is 0.
struct text_run {
    const char *bytes;
    uint16_t length;
};

// The generator's state and work texts. The names are kept as the bytes they
// are written with, their lengths known, so that every entry copies them
// whole.
struct line_builder {
    uint8_t level;                    // level number of the next entry; 1 after open
    uint8_t last_raw_level;           // raw level of the item mapped last
    uint8_t level_map[level_map_size];  // level number per raw level 1..48 on the current path
    uint8_t is_signed;                // 1: the pending numeric item is signed
    uint16_t digits;                  // 'X' bytes, 'N' characters, 'Z' total digits
    uint8_t scale;                    // digits after the decimal point
    picture_class pic_class;
    uint16_t occurs;                  // OCCURS count of the pending item; 0 none
    form_name_kind name_kind;
    char ascii_name[ascii_name_size];  // single-byte name; first byte space = FILLER
    char national_name[national_name_size];  // the name taken from the name store
    char prefix_text[prefix_text_size];      // the caller's prefix, copied at every refill
    uint16_t ascii_len;               // bytes of ascii_name before its NUL or first space
    uint8_t national_len;             // bytes of national_name to write
    uint8_t prefix_ready_len;         // bytes of prefix_text to write
    uint8_t prefix_given;             // 1: the prefix has at least one byte
    text_run suffix_a;                // "-MODE", "-OPTION", "-COLOR" or none
    text_run suffix_j;                // national suffix or none
    char *page;                       // the page: line n of an entry is written in its slot n
    char *line;                       // first byte of the line being written
    uint8_t first_line_out;           // 1: line 0 is written straight into the caller's line_out
    uint8_t blank_end;                // offset up to which the line being written is blanked or written
    uint8_t lines_used;               // line slots of the page in use
    uint8_t line_end[page_lines];     // long lines: offset where each slot's line ends, long_line_max for none
    uint8_t name_col;                 // offset at which the current data-name begins
    uint8_t long_lines;               // copy of the control block's long_lines
    uint16_t last_col;                // last offset text may occupy: 71 or 249
    item_status item_state;
    attribute_step attr_pending;
    occurs_wrapper occurs_state;
};

struct reccr_work {
    uint8_t at_end;          // 1 once a refill found no further item
    uint8_t item_mode;       // retrieval mode of the last c_frmditm call
    uint8_t leading_skipped; // 1 once retrieval mode 2 dropped an item ahead of the first position
    // Whether the last name delivered is taken whole, and where it lies: its
    // ready_name_len bytes are written as they are (no NUL or space, and
    // national text UTF-8 of whole characters without a full-width space).
    name_readiness name_ready;
    uint8_t ready_name_len;
    int32_t form_handle;
    fcr_parm_a parm_a;
    fcr_parm_b parm_b;
    fcr_parm_c parm_c;
    form_work work_area;     // the services' work area; form handle at 800
    uint8_t work_area2[336];
    form_block form;
    form_header header;
    item_info item;
    line_builder builder;
    char name_store[NAME_STORE_SIZE];  // record name after open, then the last item's name
    int16_t page_fill;       // lines of the page filled by the last refill
    int16_t page_pos;        // index of the next line to hand out
    int16_t final_detail;    // a failure after which the record cannot be completed; 0 none
    char page_buffer[page_size];
    access_block access;
};

// The work block of the form open on a control block, or null.
inline reccr_work *work_of(const reccr_ctl *ctl) { return static_cast<reccr_work *>(ctl->work); }

}  // namespace travolen

#endif
