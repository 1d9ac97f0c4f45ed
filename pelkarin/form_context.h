// The state of one form open through the services. It lives on the heap and
// is reached from the access block that every service call receives: the
// record library never writes the access block's reserved bytes (they are
// zero in a fresh work block), so a pointer to the context is kept there. No
// state is shared between access blocks, so forms open at the same time never
// meet.
#ifndef PELKARIN_FORM_CONTEXT_H
#define PELKARIN_FORM_CONTEXT_H

#include <cstddef>
#include <cstdint>

#include "form_definition.h"
#include "services/services.h"

namespace pelkarin {

struct form_context {
    std::uint32_t magic = 0;               // a fixed mark while alive, cleared when freed
    const access_block *owner = nullptr;   // the access block that holds the pointer
    std::int32_t handle = 0;               // handle of the form read; 0: no form
    std::int32_t reads = 0;                // forms read on this context, numbers the handles
    std::size_t next_item = 0;             // index of the item the next c_frmditm delivers
    form_definition form;
};

// Where in the access block the pointer lives: the first pointer-aligned
// offset inside the reserved bytes.
constexpr std::size_t context_slot =
    (offsetof(access_block, reserved) + alignof(void *) - 1) / alignof(void *) * alignof(void *);
static_assert(context_slot + sizeof(void *) <= sizeof(access_block), "the context pointer fits the access block");

// The live context of this access block, or null (none, or a stale pointer).
form_context *context_of(const access_block *access);
// A new context for this access block; a context that it already holds is
// freed first. Null when memory runs out.
form_context *create_context(access_block *access);
// Frees the context of this access block, if any, and clears the slot.
void destroy_context(access_block *access);

}  // namespace pelkarin

#endif
