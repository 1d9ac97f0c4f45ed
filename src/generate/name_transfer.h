// Moving a name that the services delivered into the work block's name store.
//
// The item reader uses the same two calls as open does for the record name:
//
//     char scratch[NAME_BUFFER_SIZE];
//     char *buffer = name_buffer(ctl, work, scratch);  // pass to c_frmditm
//     ... c_frmditm(1, &work->form, buffer, mode, &work->access) ...
//     transfer_name(ctl, work, scratch, target);       // on results 1, 2, 3
//
//   char *name_buffer(const reccr_ctl *ctl, reccr_work *work, char *scratch);
//   int16_t transfer_name(reccr_ctl *ctl, reccr_work *work, const char *scratch, name_target target);
//
// With code set 4 the services write straight into the name store and
// transfer_name does nothing.
#ifndef TRAVOLEN_NAME_TRANSFER_H
#define TRAVOLEN_NAME_TRANSFER_H

#include <cstdint>

#include "state/work_block.h"
#include "travolen.h"

namespace travolen {

// The buffer that the services write the next name into: the name store with
// code set 4; otherwise scratch (NAME_BUFFER_SIZE bytes), zero-filled here.
char *name_buffer(const reccr_ctl *ctl, reccr_work *work, char *scratch);

// Where a name that is taken whole may go. The builder's national_name is
// where every entry reads the name from, so a name converted straight into
// it is not copied again; the caller allows it only while national_name
// holds no name that a later request still writes.
enum class name_target : uint8_t { store, builder };

// Moves the name in scratch into the name store by the layout that form
// header byte 14 selects. UTF-16 text becomes UTF-8, or EUC-JP with code
// set 3. A converted name longer than its area is cut at a character
// boundary (the counted layout's length byte says the length kept). A name
// taken whole goes to the builder's national_name instead when target
// allows it (its length and the counted layout's two leading bytes are kept
// in the store all the same). Returns 0, or -1 with detail -36 when the
// conversion could not be made (no memory): the name is then unknown, and
// no empty name stands in for it.
int16_t transfer_name(reccr_ctl *ctl, reccr_work *work, const char *scratch, name_target target);

}  // namespace travolen

#endif
