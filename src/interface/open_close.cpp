#include "interface/open_close.h"

#include <cstring>

#include "generate/name_transfer.h"
#include "generate/national_name.h"
#include "platform/platform.h"
#include "state/failure.h"

namespace travolen {

namespace {

// The access module's file name, zero-padded to its buffer. Filled at compile
// time: every open hands the services the same bytes, and nothing writes
// them at run time, so that opens on different control blocks may run at the
// same time.
constexpr char module_name[SERVICES_MODULE_NAME_SIZE] = SERVICES_ACCESS_MODULE;

constexpr char ascii_question[2] = {'?', '\0'};

// The full-width question mark in the encoding of the national data, with a
// zero 16-bit unit behind it.
constexpr char question_euc_jp[4] = {'\xA1', '\xA9', '\0', '\0'};
constexpr char question_shift_jis[4] = {'\x81', '\x48', '\0', '\0'};
constexpr char question_utf16_be[4] = {'\xFF', '\x1F', '\0', '\0'};
constexpr char question_utf16_le[4] = {'\x1F', '\xFF', '\0', '\0'};

const char *national_question(uint8_t code_set) {
    switch (code_set) {
        case RECCR_EUC_JP: return question_euc_jp;
        case RECCR_UTF8_BE: return question_utf16_be;
        case RECCR_UTF8_LE: return question_utf16_le;
        default: return question_shift_jis;
    }
}

int16_t read_failure(reccr_ctl *ctl, int16_t result) {
    switch (result) {
        case services_result::out_of_memory: return fail(ctl, RECCR_NO_MEMORY);
        case services_result::cannot_open:
        case services_result::cannot_read:
        case services_result::invalid_json:
        case services_result::not_a_form: return fail(ctl, RECCR_READ_FAILED);
        case services_result::form_refused: return fail(ctl, RECCR_FORM_REFUSED);
        case services_result::names_undeliverable: return fail(ctl, RECCR_FORM_UNSUPPORTED);
        default: return fail_service(ctl, result, RECCR_SERVICE_FAILED);
    }
}

int16_t check_failure(reccr_ctl *ctl, int16_t result) {
    switch (result) {
        case services_result::form_unsupported: return fail(ctl, RECCR_FORM_UNSUPPORTED);
        case services_result::levels_invalid: return fail(ctl, RECCR_BAD_LEVEL);
        default: return fail_service(ctl, result, RECCR_SERVICE_FAILED);
    }
}

void report_header(reccr_ctl *ctl, const form_header &header) {
    if (header.name_flags & HEADER_FORM_NAMES) ctl->national_names = 1;
    ctl->form_flag = (header.attr_flags & HEADER_FORM_FLAG) ? 1 : 0;
    switch (header.attr_flags & (HEADER_ATTR_PRESENT | HEADER_ATTR_FIVE)) {
        case HEADER_ATTR_PRESENT: ctl->attr_size = 3; break;
        case HEADER_ATTR_PRESENT | HEADER_ATTR_FIVE: ctl->attr_size = 5; break;
        default: ctl->attr_size = 0; break;
    }
}

void reset_generator(const reccr_ctl *ctl, reccr_work *work) {
    line_builder &b = work->builder;
    b = line_builder{};
    b.level = 1;  // the record's level-01 entry comes first
    b.long_lines = ctl->long_lines;
    // Long lines end at offset 249 so that the slot keeps room for its NUL.
    b.last_col = ctl->long_lines ? 249 : 71;
}

// Checks the form, fetches the record name, reports the header's facts to
// the control block and sets the generator to its starting state.
int16_t prepare_form(reccr_ctl *ctl, reccr_work *work) {
    form_block &form = work->form;
    form = form_block{};
    form.form_handle = work->form_handle;
    form.header = &work->header;
    form.item = &work->item;

    if (int16_t r = c_frmedchk(&form, &work->access); r != services_result::done) return check_failure(ctl, r);
    if (int32_t r = c_frmdinit(&form, &work->access); r <= 0) return fail_service(ctl, r, RECCR_SERVICE_FAILED);
    if (int16_t r = c_frflvchk(1, 1, &work->access); r != services_result::done) return fail_service(ctl, r, RECCR_SERVICE_FAILED);

    char scratch[NAME_BUFFER_SIZE];
    char *buffer = name_buffer(ctl, work, scratch);
    if (int16_t r = c_frmdcst(1, &form, buffer, &work->access); r != services_result::done) {
        return fail_service(ctl, r, RECCR_SERVICE_FAILED);
    }
    // The generator is reset below: the record's name waits in the store.
    if (transfer_name(ctl, work, scratch, name_target::store) < 0) return -1;

    // The control block learns the header's facts only from an open that succeeds.
    report_header(ctl, work->header);
    reset_generator(ctl, work);
    // The record's name is taken now: reading the first item puts other names
    // into the name store, and a failed first refill is tried again.
    load_national_name(ctl);
    return 0;
}

}  // namespace

int16_t open_work(reccr_ctl *ctl) {
    reccr_work *work = work_of(ctl);
    if (work == nullptr) {
        // A reused block is not cleared; a new one comes zero-filled.
        work = static_cast<reccr_work *>(platform::heap_alloc(sizeof(reccr_work)));
        if (work == nullptr) return fail(ctl, RECCR_NO_MEMORY);
        ctl->work = work;
    }
    access_block &access = work->access;
    access.access_param = ctl->access_param;
    access.module_name = module_name;
    access.zero = 0;
    access.one = 1;
    if (c_frmloadacs(&access) != services_result::ok) {
        release_work(ctl);
        return fail(ctl, RECCR_ACCESS_FAILED);
    }
    return 0;
}

int16_t read_form(reccr_ctl *ctl) {
    reccr_work *work = work_of(ctl);

    fcr_parm_a &a = work->parm_a;
    a = fcr_parm_a{};
    a.form_path = ctl->form_path;
    a.question = ascii_question;
    a.national_question = national_question(ctl->code_set);
    a.byte_14 = 0;
    a.read_option = ctl->read_option;
    a.code_set = ctl->code_set;
    a.byte_23 = 1;
    a.byte_25 = 2;
    a.zero_28 = 0;

    fcr_parm_b &b = work->parm_b;
    b = fcr_parm_b{};
    work->work_area = form_work{};
    b.byte_0 = 1;
    b.byte_1 = 1;
    b.byte_2 = 0;
    b.byte_3 = 2;
    b.form_work = &work->work_area;
    b.form_work2 = work->work_area2;

    fcr_parm_c &c = work->parm_c;
    c = fcr_parm_c{};
    c.byte_0 = 1;
    c.form_param = ctl->form_param;

    int16_t result = c_fcrmain(&a, &b, &c, 1, &work->access);
    if (result < 0) {
        read_failure(ctl, result);
        release_work(ctl);
        return -1;
    }
    // The handle stands at offset 800 of the area that fcr_parm_b names.
    const auto *area = static_cast<const form_work *>(b.form_work != nullptr ? b.form_work : &work->work_area);
    work->form_handle = area->form_handle;

    if (prepare_form(ctl, work) < 0) {
        release_work(ctl);
        return -1;
    }
    work->page_pos = 0;
    work->page_fill = 0;
    work->at_end = 0;
    work->leading_skipped = 0;
    work->final_detail = 0;
    return 0;
}

int16_t release_form(reccr_ctl *ctl) {
    reccr_work *work = work_of(ctl);
    if (work == nullptr) return fail(ctl, RECCR_NO_FORM);
    int16_t result = c_fcmfree(&work->parm_b, &work->parm_c, 2, &work->access);
    if (result != services_result::ok) return fail_service(ctl, result, RECCR_RELEASE_FAILED);
    return 0;
}

int16_t release_work(reccr_ctl *ctl) {
    reccr_work *work = work_of(ctl);
    if (work == nullptr) return fail(ctl, RECCR_NO_FORM);
    c_frmdelacs(&work->access);  // its result tells nothing the caller can act on
    platform::heap_free(work);
    ctl->work = nullptr;
    return 0;
}

}  // namespace travolen
