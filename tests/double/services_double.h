// A scriptable stand-in for the nine form-definition services, for unit tests.
//
// A test scripts the form (header bytes, record name, items with their raw
// names, the form handle) and the result of any call, then drives frreccr.
// The double records every call in order with copies of the records it
// received at that moment.
//
//     auto &form = services_double::reset();
//     form.header.attr_flags = HEADER_ATTR_PRESENT;
//     form.record_name = services_double::counted_national(u"受注");
//     form.items = {services_double::item(1, 1, 7, "CUSTNO").decimals(2)};
//     form.returns(services_double::call::frmditm, 3, -8);   // the 3rd c_frmditm
//     form.returns(services_double::call::fcrmain, -253);    // every c_fcrmain
//
// By default every call succeeds (c_frmloadacs, c_fcrmain, c_fcmfree,
// c_frmdelacs 0; c_frmedchk, c_frmdinit, c_frflvchk, c_frmdcst 1), c_frmditm
// delivers the scripted items in order (result 1 unless an item says
// otherwise) and then returns -1. The item cursor starts again at every
// c_fcrmain. c_frmdcst writes the header into form_header and the record name
// into the name buffer; c_frmditm writes the item into item_info and its name
// into the name buffer. Names are raw bytes, copied as given (the buffer is
// the caller's, so a name longer than the buffer is cut to the buffer: 93
// bytes for the scratch buffer, 99 for the name store).
#ifndef TRAVOLEN_SERVICES_DOUBLE_H
#define TRAVOLEN_SERVICES_DOUBLE_H

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/services.h"

namespace services_double {

enum class call { frmloadacs, frmdelacs, fcrmain, frmedchk, frmdinit, frflvchk, frmdcst, frmditm, fcmfree };

// "c_frmditm" etc., for messages.
const char *call_name(call fn);

// ---- names in their raw layouts -------------------------------------------

// Plain national layout: UTF-16LE text and a zero unit.
std::string plain_national(std::u16string_view text);
// Plain single-byte layout: the bytes and a NUL.
std::string plain_single(std::string_view text);
// Counted layout, flag 0: length byte (bytes of UTF-16LE text), flag 0, text.
std::string counted_national(std::u16string_view text);
// Counted layout, flag 1: length byte, flag 1, text.
std::string counted_single(std::string_view text);
// UTF-16LE bytes of the text, no terminator.
std::string utf16le(std::u16string_view text);

// ---- items ------------------------------------------------------------------

// One scripted item: the item record, the raw name bytes and the result of
// the c_frmditm that delivers it. Setters chain:
//     item(2, 2, 8, "NAME").name(counted_national(u"氏名")).occurs(5)
struct scripted_item {
    item_info info{};
    std::string raw_name;  // raw bytes written into the name buffer; empty: none
    int16_t result = 1;    // result of the c_frmditm that delivers it (1, 2 or 3)

    scripted_item &name(std::string raw) { raw_name = std::move(raw); return *this; }
    scripted_item &id(std::string_view item_name);
    scripted_item &level(uint8_t raw_level) { info.raw_level = raw_level; return *this; }
    scripted_item &data_class(uint8_t value) { info.data_class = value; return *this; }
    scripted_item &length(uint16_t data_len) { info.data_len = data_len; return *this; }
    scripted_item &field_len(uint16_t value) { info.field_len = value; return *this; }
    scripted_item &decimals(uint8_t value) { info.decimals = value; return *this; }
    scripted_item &is_signed(bool on = true);
    scripted_item &occurs(uint16_t count) { info.occurs_count = count; return *this; }
    scripted_item &position(uint16_t value) { info.position = value; return *this; }
    scripted_item &type(uint8_t item_type) { info.item_type = item_type; return *this; }
    scripted_item &type_detail(uint8_t value) { info.type_detail = value; return *this; }
    scripted_item &returns(int16_t value) { result = value; return *this; }
};

// Data classes of item_info.
enum : uint8_t { alphanumeric = 0, numeric = 1, national = 2, group = 16, filler = 32 };

// An item of raw level, data class and data length (field_len the same),
// with the single-byte item name (at most 6 bytes).
scripted_item item(uint8_t raw_level, uint8_t data_class, uint16_t data_len, std::string_view item_name = "");

// ---- the script -------------------------------------------------------------

struct script {
    form_header header{};            // written into form_header by c_frmdcst
    std::string record_name;         // raw bytes for c_frmdcst's name buffer
    std::vector<scripted_item> items;  // delivered by c_frmditm in order
    int32_t form_handle = 0x4d52;    // left at offset 800 of form_work by c_fcrmain

    // Results: every call of fn, or only its nth call (1-based, counted since
    // reset). A failing result of c_frmditm delivers nothing and keeps the
    // item cursor; a result of 1, 2 or 3 delivers the next item (if any).
    void returns(call fn, int32_t result) { every[fn] = result; }
    void returns(call fn, int nth, int32_t result) { nth_call[{fn, nth}] = result; }

    std::map<call, int32_t> every;
    std::map<std::pair<call, int>, int32_t> nth_call;
};

// ---- the record of calls ----------------------------------------------------

struct call_record {
    call fn{};
    int32_t result = 0;  // what the double returned
    int arg1 = 0;        // c_frflvchk request; c_frmdcst, c_frmditm first integer
    int arg2 = 0;        // c_frflvchk second integer; c_frmditm retrieval mode
    unsigned char byte_arg = 0;  // c_fcrmain, c_fcmfree

    const access_block *access_ptr = nullptr;
    access_block access{};
    std::array<unsigned char, SERVICES_MODULE_NAME_SIZE> module_name{};  // the bytes behind access.module_name

    const fcr_parm_a *parm_a_ptr = nullptr;
    fcr_parm_a parm_a{};
    std::array<unsigned char, 2> question{};           // the bytes behind parm_a.question
    std::array<unsigned char, 4> national_question{};  // the bytes behind parm_a.national_question
    const fcr_parm_b *parm_b_ptr = nullptr;
    fcr_parm_b parm_b{};
    const fcr_parm_c *parm_c_ptr = nullptr;
    fcr_parm_c parm_c{};

    const form_block *form_ptr = nullptr;
    form_block form{};

    char *name_buffer = nullptr;
    bool name_is_store = false;  // the buffer was the work block's name_store
    std::array<unsigned char, NAME_BUFFER_SIZE> name_before{};  // the buffer's bytes on entry
};

// Clears the script and the record of calls; returns the new script.
script &reset();
// The script in force.
script &form();
// Every call since reset, in order. Records stay in place while more calls
// come, so references to them stay valid until reset.
const std::deque<call_record> &calls();
// The functions called since reset, in order.
std::vector<call> call_order();
// The nth (1-based) call of fn since reset, or null.
const call_record *find(call fn, int nth = 1);
// How many times fn was called since reset.
int count(call fn);

// The bytes of a record, for comparisons.
template <class T>
std::span<const unsigned char> bytes_of(const T &record) {
    return {reinterpret_cast<const unsigned char *>(&record), sizeof record};
}

}  // namespace services_double

#endif
