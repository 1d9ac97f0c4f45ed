/*
 * Ties a heap-allocated form state to one access block through a pointer kept in the block's
 * bytes, which lookup and release accept only if its mark and owner match.
 */
#include "form_context.h"

#include <cstring>
#include <new>

namespace pelkarin {

namespace {

// Marks a live context, so that a stale or forged pointer in the slot is
// not taken for one.
constexpr std::uint32_t context_magic = 0x464B4C50;  // "PLKF"

form_context *slot_value(const access_block *access) {
    form_context *context = nullptr;
    std::memcpy(&context, reinterpret_cast<const unsigned char *>(access) + context_slot, sizeof context);
    return context;
}

void set_slot(access_block *access, form_context *context) {
    std::memcpy(reinterpret_cast<unsigned char *>(access) + context_slot, &context, sizeof context);
}

}  // namespace

form_context *context_of(const access_block *access) {
    if (!access) return nullptr;
    form_context *context = slot_value(access);
    // Alignment is tested before the pointer is followed to read its mark.
    if (!context || reinterpret_cast<std::uintptr_t>(context) % alignof(form_context) != 0) return nullptr;
    // The owner test refuses a pointer that came along when an access block was copied to another
    // address.
    if (context->magic != context_magic || context->owner != access) return nullptr;
    return context;
}

form_context *create_context(access_block *access) {
    // Frees the former context first, so a failed allocation leaves the slot null.
    destroy_context(access);
    form_context *context = new (std::nothrow) form_context;
    if (!context) return nullptr;
    context->magic = context_magic;
    context->owner = access;
    set_slot(access, context);
    return context;
}

void destroy_context(access_block *access) {
    if (!access) return;
    form_context *context = context_of(access);
    if (context) {
        context->magic = 0;
        delete context;
    }
    // Runs even when context_of refused the pointer, which is then dropped without being freed.
    set_slot(access, nullptr);
}

}  // namespace pelkarin
