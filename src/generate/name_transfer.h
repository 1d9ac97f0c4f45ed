// Moving a name that the services delivered into the work block's name store.
//
// The item reader uses the same two calls as open does for the record name:
//
//     char scratch[NAME_BUFFER_SIZE];
//     char *buffer = name_buffer(ctl, work, scratch);  // pass to c_frmditm
//     ... c_frmditm(1, &work->form, buffer, mode, &work->access) ...
//     transfer_name(ctl, work, scratch);               // on results 1, 2, 3
//
//   char *name_buffer(const reccr_ctl *ctl, reccr_work *work, char *scratch);
//   int16_t transfer_name(reccr_ctl *ctl, reccr_work *work, const char *scratch);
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

// Moves the name in scratch into the name store by the layout that form
// header byte 14 selects. UTF-16 text becomes UTF-8, or EUC-JP with code
// set 3. A converted name longer than its area is cut at a character
// boundary (the counted layout's length byte says the length kept). Returns
// 0, or -1 with detail -36 when the conversion could not be made (no
// memory): the name is then unknown, and no empty name stands in for it.
int16_t transfer_name(reccr_ctl *ctl, reccr_work *work, const char *scratch);

}  // namespace travolen

#endif
