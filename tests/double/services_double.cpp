/*
 * Replaces the form-definition services with functions that answer from a test's script and log
 * what they were given. Each c_ function takes a log record from begin, copies its arguments into
 * it, writes any scripted output into the caller's blocks and returns the record's result. Script,
 * log, call counts and item cursor share one static state, so a test calls reset before scripting,
 * then drives the code, then reads the log.
 */
#include "services_double.h"

#include <algorithm>
#include <cstddef>

#include "state/work_block.h"

namespace services_double {

namespace {

struct state {
    script form;
    std::deque<call_record> log;
    std::map<call, int> counts;
    std::size_t cursor = 0;  // next item to deliver
};

state &current() {
    static state s;
    return s;
}

// Every service call starts here: counts it and takes its scripted result.
call_record &begin(call fn, int32_t default_result) {
    state &s = current();
    // The map entry starts at zero, so the first call is number 1, matching the 1-based numbers
    // given to script::returns.
    int nth = ++s.counts[fn];
    call_record record;
    record.fn = fn;
    record.result = default_result;
    if (auto it = s.form.every.find(fn); it != s.form.every.end()) record.result = it->second;
    // Looked up last so that a result for one call wins over the one for every call: with -8 for
    // every call and 1 for call 3, calls 1 and 2 give -8 and call 3 gives 1.
    if (auto it = s.form.nth_call.find({fn, nth}); it != s.form.nth_call.end()) record.result = it->second;
    s.log.push_back(record);
    // Returns the stored record, not the local one, so what the service fills in afterwards lands
    // in the log. Appending to a deque leaves references to earlier records valid.
    return s.log.back();
}

void copy_access(call_record &r, const access_block *access) {
    r.access_ptr = access;
    if (access == nullptr) return;
    r.access = *access;
    // Copies a fixed number of bytes without looking for a terminator, so a non-null module_name
    // must point at that many readable bytes.
    if (access->module_name != nullptr) std::memcpy(r.module_name.data(), access->module_name, r.module_name.size());
}

void copy_parms(call_record &r, const fcr_parm_b *b, const fcr_parm_c *c) {
    r.parm_b_ptr = b;
    r.parm_c_ptr = c;
    if (b != nullptr) r.parm_b = *b;
    if (c != nullptr) r.parm_c = *c;
}

void copy_form(call_record &r, const form_block *form) {
    r.form_ptr = form;
    if (form != nullptr) r.form = *form;
}

// The work block that holds this form block's header, found from the header
// pointer, so that the double can tell the name store from the scratch buffer.
travolen::reccr_work *work_of(const form_block *form) {
    if (form == nullptr || form->header == nullptr) return nullptr;
    auto *header = reinterpret_cast<char *>(form->header);
    // Steps back from the header member to the start of its enclosing work block. The result is
    // meaningful only if form->header points at the header inside a reccr_work.
    return reinterpret_cast<travolen::reccr_work *>(header - offsetof(travolen::reccr_work, header));
}

// Records the name buffer and writes the raw name into it, bounded by the
// buffer's size.
void deliver_name(call_record &r, const form_block *form, char *buffer, const std::string &raw) {
    r.name_buffer = buffer;
    travolen::reccr_work *work = work_of(form);
    r.name_is_store = work != nullptr && buffer == work->name_store;
    if (buffer == nullptr) return;
    // Must come before the name is written, since it keeps what the caller left in the buffer. It
    // reads the full size of name_before even when there is no name to deliver.
    std::memcpy(r.name_before.data(), buffer, r.name_before.size());
    std::size_t room = r.name_is_store ? NAME_STORE_SIZE : NAME_BUFFER_SIZE;
    // No terminator is added, and an empty raw name leaves the buffer as it was.
    std::memcpy(buffer, raw.data(), std::min(room, raw.size()));
}

}  // namespace

const char *call_name(call fn) {
    switch (fn) {
        case call::frmloadacs: return "c_frmloadacs";
        case call::frmdelacs: return "c_frmdelacs";
        case call::fcrmain: return "c_fcrmain";
        case call::frmedchk: return "c_frmedchk";
        case call::frmdinit: return "c_frmdinit";
        case call::frflvchk: return "c_frflvchk";
        case call::frmdcst: return "c_frmdcst";
        case call::frmditm: return "c_frmditm";
        case call::fcmfree: return "c_fcmfree";
    }
    // Reached only for a value that is none of the enumerators.
    return "?";
}

std::string utf16le(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        // Low byte first: U+53D7 becomes D7, then 53.
        out.push_back(static_cast<char>(unit & 0xff));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

std::string plain_national(std::u16string_view text) { return utf16le(text) + std::string(2, '\0'); }

std::string plain_single(std::string_view text) { return std::string(text) + std::string(1, '\0'); }

std::string counted_national(std::u16string_view text) {
    std::string body = utf16le(text);
    // The length counts bytes, not characters: two units give 4. It is a single byte, so it can
    // express at most 127 units.
    return std::string{static_cast<char>(body.size()), '\0'} + body;
}

std::string counted_single(std::string_view text) {
    return std::string{static_cast<char>(text.size()), '\1'} + std::string(text);
}

scripted_item &scripted_item::id(std::string_view item_name) {
    // Clearing first pads a short name with zeros; a name that fills the field has no terminator.
    std::memset(info.item_name, 0, sizeof info.item_name);
    std::memcpy(info.item_name, item_name.data(), std::min(item_name.size(), sizeof info.item_name));
    return *this;
}

scripted_item &scripted_item::is_signed(bool on) {
    info.item_flags = on ? (info.item_flags | ITEM_SIGNED) : (info.item_flags & ~ITEM_SIGNED);
    return *this;
}

scripted_item item(uint8_t raw_level, uint8_t data_class, uint16_t data_len, std::string_view item_name) {
    scripted_item it;
    it.level(raw_level).data_class(data_class).length(data_len).field_len(data_len).id(item_name);
    return it;
}

script &reset() {
    // Assigns into the same static object, so a script reference from an earlier reset now sees
    // the new script, while pointers to old call records are no longer valid.
    current() = state{};
    return current().form;
}

script &form() { return current().form; }

const std::deque<call_record> &calls() { return current().log; }

std::vector<call> call_order() {
    std::vector<call> order;
    for (const call_record &r : current().log) order.push_back(r.fn);
    return order;
}

const call_record *find(call fn, int nth) {
    for (const call_record &r : current().log) {
        // nth drops only on a matching record: for nth 2 the first match leaves 1 and the second
        // reaches 0. An nth of zero or less finds nothing.
        if (r.fn == fn && --nth == 0) return &r;
    }
    return nullptr;
}

int count(call fn) {
    // Uses find rather than indexing so that asking about an uncalled function adds no entry.
    auto it = current().counts.find(fn);
    return it == current().counts.end() ? 0 : it->second;
}

}  // namespace services_double

using services_double::call;
using services_double::call_record;

extern "C" {

int16_t c_frmloadacs(access_block *access) {
    call_record &r = services_double::begin(call::frmloadacs, 0);
    services_double::copy_access(r, access);
    return static_cast<int16_t>(r.result);
}

int16_t c_frmdelacs(access_block *access) {
    call_record &r = services_double::begin(call::frmdelacs, 0);
    services_double::copy_access(r, access);
    return static_cast<int16_t>(r.result);
}

int16_t c_fcrmain(fcr_parm_a *a, fcr_parm_b *b, fcr_parm_c *c, unsigned char mode, access_block *access) {
    call_record &r = services_double::begin(call::fcrmain, 0);
    services_double::copy_access(r, access);
    services_double::copy_parms(r, b, c);
    r.byte_arg = mode;
    r.parm_a_ptr = a;
    if (a != nullptr) {
        r.parm_a = *a;
        if (a->question != nullptr) std::memcpy(r.question.data(), a->question, r.question.size());
        if (a->national_question != nullptr) {
            std::memcpy(r.national_question.data(), a->national_question, r.national_question.size());
        }
    }
    // Rewinds the items whatever the result, so a failed call also restarts delivery.
    services_double::current().cursor = 0;
    // A negative result leaves the caller's form_work untouched.
    if (r.result >= 0 && b != nullptr && b->form_work != nullptr) {
        static_cast<form_work *>(b->form_work)->form_handle = services_double::form().form_handle;
    }
    return static_cast<int16_t>(r.result);
}

int16_t c_frmedchk(form_block *form, access_block *access) {
    call_record &r = services_double::begin(call::frmedchk, 1);
    services_double::copy_access(r, access);
    services_double::copy_form(r, form);
    return static_cast<int16_t>(r.result);
}

int32_t c_frmdinit(form_block *form, access_block *access) {
    call_record &r = services_double::begin(call::frmdinit, 1);
    services_double::copy_access(r, access);
    services_double::copy_form(r, form);
    return r.result;
}

int16_t c_frflvchk(int request, int one, access_block *access) {
    call_record &r = services_double::begin(call::frflvchk, 1);
    services_double::copy_access(r, access);
    r.arg1 = request;
    r.arg2 = one;
    return static_cast<int16_t>(r.result);
}

int16_t c_frmdcst(int one, form_block *form, char *name_buffer, access_block *access) {
    call_record &r = services_double::begin(call::frmdcst, 1);
    services_double::copy_access(r, access);
    services_double::copy_form(r, form);
    r.arg1 = one;
    const services_double::script &s = services_double::form();
    // The header is written even when the scripted result is a failure; the record name is
    // delivered only for result 1.
    if (form != nullptr && form->header != nullptr) *form->header = s.header;
    services_double::deliver_name(r, form, name_buffer, r.result == 1 ? s.record_name : std::string());
    return static_cast<int16_t>(r.result);
}

int16_t c_frmditm(int one, form_block *form, char *name_buffer, int mode, access_block *access) {
    services_double::state &st = services_double::current();
    call_record &r = services_double::begin(call::frmditm, -1);
    services_double::copy_access(r, access);
    services_double::copy_form(r, form);
    r.arg1 = one;
    r.arg2 = mode;
    // Whether a result was scripted has to be looked up, because a scripted -1 looks the same as
    // the default. begin has already counted this call, so count gives its own number.
    bool scripted = st.form.every.count(call::frmditm) != 0 ||
                    st.form.nth_call.count({call::frmditm, services_double::count(call::frmditm)}) != 0;
    const services_double::scripted_item *next = st.cursor < st.form.items.size() ? &st.form.items[st.cursor] : nullptr;
    if (!scripted && next != nullptr) r.result = next->result;
    // With no item left, a scripted 1 is still returned but nothing is delivered.
    bool delivers = next != nullptr && r.result >= 1 && r.result <= 3;
    // The name goes first, so if the caller passes its item area as the name buffer, the item
    // record ends up on top.
    services_double::deliver_name(r, form, name_buffer, delivers ? next->raw_name : std::string());
    if (delivers) {
        if (form != nullptr && form->item != nullptr) *form->item = next->info;
        // Moves on only after a delivery. If call 3 is scripted to return -8, call 4 delivers the
        // third item. An item whose own result is outside 1 to 3 therefore stays next.
        ++st.cursor;
    }
    return static_cast<int16_t>(r.result);
}

// Only logs the call: the caller's blocks and the item cursor are left alone.
int16_t c_fcmfree(fcr_parm_b *b, fcr_parm_c *c, unsigned char mode, access_block *access) {
    call_record &r = services_double::begin(call::fcmfree, 0);
    services_double::copy_access(r, access);
    services_double::copy_parms(r, b, c);
    r.byte_arg = mode;
    return static_cast<int16_t>(r.result);
}

}  // extern "C"
