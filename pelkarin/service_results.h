// The services' results (services/services.h names them for both sides)
// under the short name the services' code uses.
#ifndef PELKARIN_SERVICE_RESULTS_H
#define PELKARIN_SERVICE_RESULTS_H

#include "services/services.h"

namespace pelkarin {
namespace result = ::services_result;
}  // namespace pelkarin

#endif
