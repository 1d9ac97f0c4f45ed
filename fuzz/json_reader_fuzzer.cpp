// The services' reader of form definition files alone: JSON text in, a form
// (or a refusal with its message) out. Byte 0 picks the code set (3 to 6) in
// which names are delivered; the rest is the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "form_reader.h"
#include "service_results.h"

namespace {

[[noreturn]] void broken(const char *what, long value = 0) {
    std::fprintf(stderr, "invariant broken: %s (%ld)\n", what, value);
    std::abort();
}

bool is_read_result(std::int16_t r) {
    namespace result = pelkarin::result;
    return r == result::ok || r == result::out_of_memory || r == result::invalid_json ||
           r == result::not_a_form || r == result::form_refused || r == result::names_undeliverable;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    const auto code_set = static_cast<std::uint8_t>(3 + (data[0] & 3));
    std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    pelkarin::form_definition form;
    pelkarin::read_outcome outcome = pelkarin::read_form_text(text, "fuzz.json", code_set, form);
    if (!is_read_result(outcome.result)) broken("a result outside the reader's list", outcome.result);
    if (outcome.result != pelkarin::result::ok) {
        // A refusal tells each fault on a line of its own, which says where:
        // "fuzz.json:LINE:COLUMN: what"; 20 faults at most, and a line that
        // says more follow.
        std::size_t lines = 0;
        for (std::size_t at = 0; at <= outcome.message.size(); ++lines) {
            std::size_t end = outcome.message.find('\n', at);
            if (end == std::string::npos) end = outcome.message.size();
            if (outcome.message.compare(at, 10, "fuzz.json:") != 0) broken("a fault whose line does not name the file");
            at = end + 1;
        }
        if (lines > 21) broken("more faults told than the limit", lines);
        return 0;
    }
    const std::size_t room = code_set == 4 ? pelkarin::name_store_capacity : pelkarin::name_buffer_capacity;
    if (form.record_name.size > room) broken("a record name larger than its destination", form.record_name.size);
    for (std::size_t i = 0; i < form.items.size(); ++i) {
        const pelkarin::form_item &item = form.items[i];
        if (item.name_size > room) broken("an item name larger than its destination", item.name_size);
        if (item.name_at + item.name_size > form.names.size()) broken("an item name outside the names", i);
    }
    return 0;
}
