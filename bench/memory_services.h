// In-memory form-definition services for the benchmark: a synthetic form
// held in plain arrays, delivered without any bookkeeping, so that the
// benchmark measures the record library and not the services.
#ifndef TRAVOLEN_BENCH_MEMORY_SERVICES_H
#define TRAVOLEN_BENCH_MEMORY_SERVICES_H

#include <cstdint>
#include <string>
#include <vector>

#include "services/services.h"

namespace bench {

struct memory_item {
    item_info info{};
    std::string raw_name;  // bytes for the name buffer, in the form's layout
};

struct memory_form {
    form_header header{};
    std::string record_name;
    std::vector<memory_item> items;
};

// The form that the services deliver from the next c_fcrmain on.
void use_form(const memory_form *form);

}  // namespace bench

#endif
