// The form-definition services' interface: the records passed to them, the
// sizes both sides rely on and their nine functions, exported by the services
// library (libpelkarin.so.1, PELKARIN.dll) and imported by name by the record
// library. Every record is a plain C struct in the services' field
// order; the reserved bytes are declared, natural alignment does the rest.
// The 32-bit offsets are the services' interface; the 64-bit ones follow
// from the same declarations. Both are pinned below.
#ifndef PELKARIN_SERVICES_H
#define PELKARIN_SERVICES_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define SERVICES_CALL __cdecl
#else
#define SERVICES_CALL
#endif

#if defined(PELKARIN_BUILDING)
#if defined(_WIN32)
#define SERVICES_API __declspec(dllexport)
#else
#define SERVICES_API __attribute__((visibility("default")))
#endif
#else
#define SERVICES_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Passed to every service call.
struct access_block {
    int32_t access_param;     // from the control block
    const char *module_name;  // SERVICES_MODULE_NAME_SIZE bytes: SERVICES_ACCESS_MODULE and zeros
    int32_t zero;             // 0
    uint8_t one;              // 1
    uint8_t reserved[11];     // not written by the record library
};

// First argument of c_fcrmain.
struct fcr_parm_a {
    const char *form_path;          // the form file, ANSI code page
    const char *question;           // "?" (3F 00)
    const char *national_question;  // full-width "?" in the national encoding, then 00 00
    uint8_t reserved_12[2];
    uint8_t byte_14;                // 0
    uint8_t read_option;            // from the control block
    uint8_t reserved_16[5];
    uint8_t code_set;               // from the control block
    uint8_t reserved_22;
    uint8_t byte_23;                // 1
    uint8_t reserved_24;
    uint8_t byte_25;                // 2
    uint8_t reserved_26[2];
    int32_t zero_28;                // 0
    uint8_t reserved_32[12];
};

// Second argument of c_fcrmain, first of c_fcmfree.
struct fcr_parm_b {
    uint8_t byte_0;          // 1
    uint8_t byte_1;          // 1
    uint8_t byte_2;          // 0
    uint8_t byte_3;          // 2
    uint8_t reserved_4[24];
    void *form_work;         // the services' work area (1632 bytes)
    void *form_work2;        // the services' second work area (336 bytes)
    uint8_t reserved_36[8];
};

// Third argument of c_fcrmain, second of c_fcmfree.
struct fcr_parm_c {
    uint8_t byte_0;          // 1
    uint8_t reserved_1[3];
    int32_t form_param;      // from the control block
    uint8_t reserved_8[92];
};

// The services' work area; c_fcrmain leaves the form handle at offset 800.
struct form_work {
    uint8_t services_800[800];
    int32_t form_handle;
    uint8_t services_804[828];
};

// The form's header as the services deliver it. Only the named bytes are read.
struct form_header {
    uint8_t services_0[2];
    uint8_t attr_flags;      // 0x80 form_flag, 0x08/0x02 attribute bytes, 0x04 none written
    uint8_t name_flags;      // 0x80: data-names come from the form
    uint8_t services_4[10];
    uint8_t name_format;     // 0x00 plain national, 0x80 plain single-byte, else counted
    uint8_t services_15;
    uint8_t mode_flags;      // 0x40: items can be read in retrieval mode 2
    uint8_t services_17[5];
    uint8_t first_position;  // position bound for skipping leading items (mode 2)
    uint8_t services_23[9];
};

// One item as c_frmditm delivers it. Only the named bytes are read.
struct item_info {
    char item_name[6];       // single-byte data-name, to the first NUL or space
    uint8_t services_6[2];
    uint16_t position;
    uint8_t services_10[4];
    uint16_t field_len;      // length in retrieval mode 2
    uint8_t item_type;       // high nibble category, low nibble data type
    uint8_t services_17[11];
    uint16_t item_flags;     // 0x1000: signed
    uint8_t services_30;
    uint8_t decimals;
    uint8_t services_32[17];
    uint8_t type_detail;
    uint8_t services_50[6];
    uint8_t raw_level;
    uint8_t services_57;
    uint16_t data_len;       // length in retrieval mode 1
    uint8_t data_class;      // 1 numeric, 2 national, 16 group, 32 filler, else alphanumeric
    uint8_t services_61;
    uint16_t occurs_count;
    uint8_t services_64[68];
};

// Names the form for the services and points them at the header and item areas.
struct form_block {
    int32_t form_handle;
    struct form_header *header;
    struct item_info *item;
    uint8_t reserved[16];
};

// Bits of form_header.attr_flags and friends.
enum {
    HEADER_FORM_FLAG = 0x80,
    HEADER_ATTR_PRESENT = 0x08,
    HEADER_ATTR_SUPPRESSED = 0x04,
    HEADER_ATTR_FIVE = 0x02,
    HEADER_FORM_NAMES = 0x80,
    HEADER_MODE2 = 0x40,
    NAME_FORMAT_NATIONAL = 0x00,
    NAME_FORMAT_SINGLE_BYTE = 0x80,
    NAME_FORMAT_COUNTED = 0x01,  // what the services write; any other byte reads as counted too
    ITEM_SIGNED = 0x1000
};

// Where a name is delivered: the record library's name store for code set 4
// (Shift_JIS), its zero-filled scratch buffer for every other code set.
enum { NAME_STORE_SIZE = 99, NAME_BUFFER_SIZE = 93 };

// The one access module the services know, and the size of the buffer that
// access_block.module_name points at (zero-filled behind the name).
#define SERVICES_ACCESS_MODULE "DORVANEX.DLL"
enum { SERVICES_MODULE_NAME_SIZE = 64 };

SERVICES_API int16_t SERVICES_CALL c_frmloadacs(struct access_block *access);
SERVICES_API int16_t SERVICES_CALL c_frmdelacs(struct access_block *access);
SERVICES_API int16_t SERVICES_CALL c_fcrmain(struct fcr_parm_a *a, struct fcr_parm_b *b,
                                             struct fcr_parm_c *c, unsigned char mode,
                                             struct access_block *access);
SERVICES_API int16_t SERVICES_CALL c_frmedchk(struct form_block *form, struct access_block *access);
SERVICES_API int32_t SERVICES_CALL c_frmdinit(struct form_block *form, struct access_block *access);
SERVICES_API int16_t SERVICES_CALL c_frflvchk(int request, int one, struct access_block *access);
SERVICES_API int16_t SERVICES_CALL c_frmdcst(int one, struct form_block *form, char *name_buffer,
                                             struct access_block *access);
SERVICES_API int16_t SERVICES_CALL c_frmditm(int one, struct form_block *form, char *name_buffer,
                                             int mode, struct access_block *access);
SERVICES_API int16_t SERVICES_CALL c_fcmfree(struct fcr_parm_b *b, struct fcr_parm_c *c,
                                             unsigned char mode, struct access_block *access);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
// The results the services return, named once for both sides: the services
// return them, and the record library maps each failure to a detail code
// (the README's failure table lists which refusal returns which result).
// c_frmdinit returns a count above 0 on success instead.
namespace services_result {

constexpr int16_t ok = 0;                 // c_frmloadacs, c_fcrmain, c_fcmfree
constexpr int16_t done = 1;               // c_frmedchk, c_frflvchk, c_frmdcst; c_frmditm: an item delivered
constexpr int16_t item_delivered_last = 3;  // c_frmditm delivers an item with any result from done to this
constexpr int16_t bad_call = -1;          // arguments or calling order wrong
constexpr int16_t no_more_items = -1;     // c_frmditm: the last item was delivered
constexpr int16_t bad_item_call = -2;     // c_frmditm: arguments or calling order wrong
constexpr int16_t levels_invalid = -2;    // c_frmedchk: the form's level structure is invalid
constexpr int16_t form_unsupported = -3;  // c_frmedchk: the form is of a kind the record library cannot write
constexpr int16_t no_access_module = -8;  // no access module loaded on this access block

// c_fcrmain
constexpr int16_t out_of_memory = -401;
constexpr int16_t cannot_open = -254;          // the form file cannot be opened
constexpr int16_t cannot_read = -218;          // the form file cannot be read whole
constexpr int16_t invalid_json = -212;         // the file is not JSON
constexpr int16_t not_a_form = -209;           // JSON, but no form: not an object, or no "items"
constexpr int16_t form_refused = -253;         // unknown key, wrong type, value out of range
constexpr int16_t names_undeliverable = -252;  // a name does not fit the code set or the buffer

}  // namespace services_result
#endif

// Layout of every record, on 4-byte and 8-byte pointers alike.
#define SERVICES_PTR32 (sizeof(void *) == 4)
#define SERVICES_AT(type, field, off32, off64) \
    static_assert(offsetof(struct type, field) == (SERVICES_PTR32 ? (off32) : (off64)), #type "." #field)
#define SERVICES_SIZE(type, size32, size64) \
    static_assert(sizeof(struct type) == (SERVICES_PTR32 ? (size32) : (size64)), "sizeof " #type)

SERVICES_SIZE(access_block, 24, 32);
SERVICES_AT(access_block, access_param, 0, 0);
SERVICES_AT(access_block, module_name, 4, 8);
SERVICES_AT(access_block, zero, 8, 16);
SERVICES_AT(access_block, one, 12, 20);

SERVICES_SIZE(fcr_parm_a, 44, 56);
SERVICES_AT(fcr_parm_a, form_path, 0, 0);
SERVICES_AT(fcr_parm_a, question, 4, 8);
SERVICES_AT(fcr_parm_a, national_question, 8, 16);
SERVICES_AT(fcr_parm_a, byte_14, 14, 26);
SERVICES_AT(fcr_parm_a, read_option, 15, 27);
SERVICES_AT(fcr_parm_a, code_set, 21, 33);
SERVICES_AT(fcr_parm_a, byte_23, 23, 35);
SERVICES_AT(fcr_parm_a, byte_25, 25, 37);
SERVICES_AT(fcr_parm_a, zero_28, 28, 40);

SERVICES_SIZE(fcr_parm_b, 44, 56);
SERVICES_AT(fcr_parm_b, byte_3, 3, 3);
SERVICES_AT(fcr_parm_b, form_work, 28, 32);
SERVICES_AT(fcr_parm_b, form_work2, 32, 40);

SERVICES_SIZE(fcr_parm_c, 100, 100);
SERVICES_AT(fcr_parm_c, form_param, 4, 4);

SERVICES_SIZE(form_work, 1632, 1632);
SERVICES_AT(form_work, form_handle, 800, 800);

SERVICES_SIZE(form_block, 28, 40);
SERVICES_AT(form_block, form_handle, 0, 0);
SERVICES_AT(form_block, header, 4, 8);
SERVICES_AT(form_block, item, 8, 16);

SERVICES_SIZE(form_header, 32, 32);
SERVICES_AT(form_header, attr_flags, 2, 2);
SERVICES_AT(form_header, name_flags, 3, 3);
SERVICES_AT(form_header, name_format, 14, 14);
SERVICES_AT(form_header, mode_flags, 16, 16);
SERVICES_AT(form_header, first_position, 22, 22);

SERVICES_SIZE(item_info, 132, 132);
SERVICES_AT(item_info, position, 8, 8);
SERVICES_AT(item_info, field_len, 14, 14);
SERVICES_AT(item_info, item_type, 16, 16);
SERVICES_AT(item_info, item_flags, 28, 28);
SERVICES_AT(item_info, decimals, 31, 31);
SERVICES_AT(item_info, type_detail, 49, 49);
SERVICES_AT(item_info, raw_level, 56, 56);
SERVICES_AT(item_info, data_len, 58, 58);
SERVICES_AT(item_info, data_class, 60, 60);
SERVICES_AT(item_info, occurs_count, 62, 62);

#endif
