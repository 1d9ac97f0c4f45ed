// Attribute entries written ahead of an item: NAME-MODE, NAME-OPTION and
// NAME-COLOR (PIC X each), or one FILLER of three or five bytes.
#ifndef TRAVOLEN_FORMAT_ATTRIBUTE_ENTRY_H
#define TRAVOLEN_FORMAT_ATTRIBUTE_ENTRY_H

#include <cstdint>

#include "travolen.h"

namespace travolen {

// Writes the attribute entry due next (attr_pending) from the start of the
// builder's line, advances attr_pending and returns the page lines in use.
uint16_t emit_attribute_entry(reccr_ctl *ctl);

}  // namespace travolen

#endif
