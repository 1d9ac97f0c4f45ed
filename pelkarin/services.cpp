// The nine form-definition services. Each keeps the form it works on in the
// context that the access block leads to (form_context.h); a failure sets
// the thread's last error and returns the result that the record library
// maps to its detail code. No exception leaves a service: one that a body
// throws (memory ran out) becomes a failure result.
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "form_context.h"
#include "form_reader.h"
#include "key_places.h"
#include "last_error.h"
#include "service_results.h"
#include "services/services.h"

namespace pelkarin {

namespace {

constexpr char access_module[] = SERVICES_ACCESS_MODULE;
constexpr std::size_t module_name_size = SERVICES_MODULE_NAME_SIZE;

// Length of a name in the 64-byte module-name buffer, which need not end in a NUL.
std::size_t module_name_length(const char *name) {
    std::size_t length = 0;
    while (length < module_name_size && name[length] != '\0') ++length;
    return length;
}

bool is_access_module(const char *name) {
    if (!name) return false;
    std::size_t length = module_name_length(name);
    if (length != sizeof access_module - 1) return false;
    for (std::size_t i = 0; i < length; ++i) {
        // ASCII letter case only: the locale's case rules must not matter.
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != access_module[i]) return false;
    }
    return true;
}

std::int16_t failure(std::int16_t result, const char *service, std::string_view what) {
    set_call_failure(service, what);
    return result;
}

void release_form(form_context &context) {
    context.form = form_definition{};
    context.handle = 0;
    context.next_item = 0;
}

// The context of the access block, when its access module is loaded (else
// result -8, with fault set).
form_context *loaded_context(const char *service, access_block *access, std::int16_t &fault) {
    form_context *context = context_of(access);
    if (!context) fault = failure(result::no_access_module, service, "no access module is loaded on this access block");
    return context;
}

bool deliver_header(form_context &context, form_block *form) {
    if (!form->header) return false;
    std::memcpy(form->header, &context.form.header, sizeof(form_header));
    return true;
}

void deliver_name(const delivered_name &name, char *buffer) { std::memcpy(buffer, name.bytes, name.size); }

// Runs a service body; an exception (memory ran out while composing a
// message or reading a form) becomes the failure result `fallback`.
template <typename Result, typename Body>
Result guarded(Result fallback, const char *service, Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc &) {
        set_call_failure(service, "out of memory");
    } catch (...) {
        set_call_failure(service, "unexpected failure");
    }
    return fallback;
}

// A service that works on the form read, as its opening checks see it: its
// name, and the result of a refused call.
struct form_service {
    const char *name;
    std::int16_t refused;
};

// Runs the body of a service on the form read, after the checks that every
// such service makes first: the form block is given (when the service takes
// one), the access module is loaded (else -8), a form has been read, and the
// form block holds its handle. Each refusal but -8 returns service.refused.
template <typename Result, typename Body>
Result on_form_read(const form_service &service, form_block *form, bool takes_form_block, access_block *access,
                    Body body) noexcept {
    return guarded<Result>(service.refused, service.name, [&]() -> Result {
        if (takes_form_block && !form) return failure(service.refused, service.name, "no form block");
        std::int16_t fault = 0;
        form_context *context = loaded_context(service.name, access, fault);
        if (!context) return fault;
        if (context->handle == 0) {
            return failure(service.refused, service.name, "no form has been read on this access block");
        }
        if (form && form->form_handle != context->handle) {
            return failure(service.refused, service.name, "the form block does not hold the handle of the form read");
        }
        return body(*context);
    });
}

// The same for a service that takes a form block, and for one that does not.
template <typename Result, typename Body>
Result on_form_read(const form_service &service, form_block *form, access_block *access, Body body) noexcept {
    return on_form_read<Result>(service, form, true, access, body);
}
template <typename Result, typename Body>
Result on_form_read(const form_service &service, access_block *access, Body body) noexcept {
    return on_form_read<Result>(service, nullptr, false, access, body);
}

}  // namespace

}  // namespace pelkarin

using namespace pelkarin;

extern "C" {

SERVICES_API int16_t SERVICES_CALL c_frmloadacs(access_block *access) {
    clear_last_error();
    return guarded<int16_t>(result::bad_call, "c_frmloadacs", [&]() -> int16_t {
        if (!access) return failure(result::bad_call, "c_frmloadacs", "no access block");
        if (!is_access_module(access->module_name)) {
            std::string name = access->module_name
                                   ? std::string(access->module_name, module_name_length(access->module_name))
                                   : std::string("(none)");
            return failure(result::bad_call, "c_frmloadacs",
                           "cannot load access module \"" + name + "\": only " + access_module + " is known");
        }
        if (!create_context(access)) return failure(result::out_of_memory, "c_frmloadacs", "out of memory");
        return result::ok;
    });
}

SERVICES_API int16_t SERVICES_CALL c_frmdelacs(access_block *access) {
    destroy_context(access);
    return result::ok;
}

SERVICES_API int16_t SERVICES_CALL c_fcrmain(fcr_parm_a *a, fcr_parm_b *b, fcr_parm_c *c, unsigned char mode,
                                             access_block *access) {
    clear_last_error();
    std::int16_t fault = 0;
    form_context *context = loaded_context("c_fcrmain", access, fault);
    if (!context) return fault;
    release_form(*context);  // a form read before on this block is replaced
    forget_form();
    int16_t read = guarded<int16_t>(result::out_of_memory, "c_fcrmain", [&]() -> int16_t {
        if (!a || !b || !c || !a->form_path || !b->form_work) {
            return failure(result::bad_call, "c_fcrmain", "the parameter records are incomplete");
        }
        if (mode != 1) return failure(result::bad_call, "c_fcrmain", "the mode byte is not 1");
        form_definition form;
        read_outcome outcome = read_form_file(a->form_path, a->code_set, form);
        if (outcome.result != result::ok) {
            set_form_faults(a->form_path, outcome.faults);
            return outcome.result;
        }
        context->form = std::move(form);
        remember_form(context->form.places);
        context->reads = context->reads % 0x7FFFFFFF + 1;  // handles 1, 2, ... never 0
        context->handle = context->reads;
        std::memcpy(static_cast<unsigned char *>(b->form_work) + offsetof(form_work, form_handle),
                    &context->handle, sizeof context->handle);
        return result::ok;
    });
    if (read != result::ok) release_form(*context);
    return read;
}

SERVICES_API int16_t SERVICES_CALL c_frmedchk(form_block *form, access_block *access) {
    constexpr form_service service{"c_frmedchk", 0};
    return on_form_read<int16_t>(service, form, access, [&](form_context &) -> int16_t { return result::done; });
}

SERVICES_API int32_t SERVICES_CALL c_frmdinit(form_block *form, access_block *access) {
    constexpr form_service service{"c_frmdinit", 0};
    return on_form_read<int32_t>(service, form, access, [&](form_context &context) -> int32_t {
        if (!deliver_header(context, form)) {
            return failure(service.refused, service.name, "the form block has no header area");
        }
        context.next_item = 0;
        return result::done;
    });
}

SERVICES_API int16_t SERVICES_CALL c_frflvchk(int request, int one, access_block *access) {
    constexpr form_service service{"c_frflvchk", result::bad_call};
    return on_form_read<int16_t>(service, access, [&](form_context &) -> int16_t {
        if ((request != 1 && request != 2) || one != 1) {
            return failure(service.refused, service.name,
                           "arguments " + std::to_string(request) + ", " + std::to_string(one) +
                               " are not 1 or 2, 1");
        }
        return result::done;
    });
}

SERVICES_API int16_t SERVICES_CALL c_frmdcst(int one, form_block *form, char *name_buffer, access_block *access) {
    constexpr form_service service{"c_frmdcst", result::bad_call};
    return on_form_read<int16_t>(service, form, access, [&](form_context &context) -> int16_t {
        if (one != 1) return failure(service.refused, service.name, "the first argument is not 1");
        if (!name_buffer) return failure(service.refused, service.name, "no name buffer");
        if (!deliver_header(context, form)) {
            return failure(service.refused, service.name, "the form block has no header area");
        }
        deliver_name(context.form.record_name, name_buffer);
        return result::done;
    });
}

SERVICES_API int16_t SERVICES_CALL c_frmditm(int one, form_block *form, char *name_buffer, int mode,
                                             access_block *access) {
    constexpr form_service service{"c_frmditm", result::bad_item_call};
    return on_form_read<int16_t>(service, form, access, [&](form_context &context) -> int16_t {
        if (one != 1) return failure(service.refused, service.name, "the first argument is not 1");
        if (mode != 1 && mode != 2) {
            return failure(service.refused, service.name, "retrieval mode " + std::to_string(mode) + " is not 1 or 2");
        }
        if (!name_buffer || !form->item) {
            return failure(service.refused, service.name, "no name buffer or item area");
        }
        pelkarin_item_places &delivered = remember_retrieval_mode(mode);
        if (context.next_item >= context.form.items.size()) return result::no_more_items;
        context.form.deliver(context.next_item++, *form->item, name_buffer, delivered);
        return result::done;
    });
}

SERVICES_API int16_t SERVICES_CALL c_fcmfree(fcr_parm_b *b, fcr_parm_c *c, unsigned char mode,
                                             access_block *access) {
    constexpr form_service service{"c_fcmfree", result::bad_call};
    return on_form_read<int16_t>(service, access, [&](form_context &context) -> int16_t {
        if (!b || !c) return failure(service.refused, service.name, "the parameter records are missing");
        if (mode != 2) return failure(service.refused, service.name, "the mode byte is not 2");
        release_form(context);
        return result::ok;
    });
}

}  // extern "C"
