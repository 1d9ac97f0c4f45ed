// A file of the copybook library that includes the services' header; the
// check that the library includes neither the services nor the command must
// find it.
#include <cstddef>

#include "pelkarin.h"
