// The services' reader of form definition files alone: JSON text in, a form
// (or a refusal with its faults) out. Byte 0 picks the code set (3 to 6) in
// which names are delivered; the rest is the file. Where the plain loop reads
// the text, the parser must read it to its end with the same events.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "form_reader.h"
#include "json_events.h"
#include "plain_json.h"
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

// Every event as a line of text.
struct recorder {
    std::string events;
    void value(const pelkarin::json_value &v) {
        events += "v" + std::to_string(static_cast<int>(v.kind)) + " " + std::to_string(v.offset) + " " +
                  std::to_string(v.boolean) + std::to_string(v.integer_too_large) + " " + std::to_string(v.integer) +
                  " " + std::to_string(v.text.size()) + ":" + std::string(v.text) + "\n";
    }
    void key(std::string_view text, std::size_t offset) {
        events += "k " + std::to_string(offset) + " " + std::to_string(text.size()) + ":" + std::string(text) + "\n";
    }
    void close() { events += "c\n"; }
};

void compare_plain_with_parsed(std::string_view data) {
    constexpr int depth = 4;
    const std::string text(data);  // followed by its NUL
    recorder plain, parsed;
    if (!pelkarin::read_plain_json(text, plain, depth)) return;
    const pelkarin::json_outcome outcome = pelkarin::read_json(text, parsed, depth);
    if (outcome.stop != pelkarin::json_stop::none) broken("the plain loop read a text the parser stops in", outcome.offset);
    if (plain.events != parsed.events) broken("the plain loop's events differ from the parser's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    const auto code_set = static_cast<std::uint8_t>(3 + (data[0] & 3));
    std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    compare_plain_with_parsed(text);
    pelkarin::form_definition form;
    pelkarin::read_outcome outcome = pelkarin::read_form_text(text, code_set, form);
    if (!is_read_result(outcome.result)) broken("a result outside the reader's list", outcome.result);
    if (outcome.result != pelkarin::result::ok) {
        // A refusal tells each fault at its place in the text (line and
        // column from 1), 20 at most, and where reading stopped when more
        // follow.
        const auto &faults = outcome.faults;
        if (faults.told.empty()) broken("a refusal without a fault");
        const auto told = static_cast<long>(faults.told.size());
        if (told > PELKARIN_FAULTS_TOLD) broken("more faults told than the limit", told);
        if (faults.stop && told != PELKARIN_FAULTS_TOLD) broken("a stop before the limit", told);
        auto placed = [](const pelkarin::form_fault &f) { return f.place.line >= 1 && f.place.column >= 1; };
        for (const pelkarin::form_fault &f : faults.told) {
            if (!placed(f)) broken("a fault without its place", f.place.line);
            if (f.text.empty()) broken("a fault that says nothing");
        }
        if (faults.stop && !placed(*faults.stop)) broken("a stop without its place", faults.stop->place.line);
        return 0;
    }
    const std::size_t room = code_set == 4 ? pelkarin::name_store_capacity : pelkarin::name_buffer_capacity;
    if (form.record_name.size > room) broken("a record name larger than its destination", form.record_name.size);
    for (std::size_t i = 0; i < form.items.size(); ++i) {
        const pelkarin::form_item &item = form.items[i];
        if (item.name_size > room) broken("an item name larger than its destination", item.name_size);
        if (item.name_at + item.name_size > form.names.size()) broken("an item name outside the names", i);
        if (item.places_at >= form.item_places.size()) broken("an item's places outside the places", i);
    }
    return 0;
}
