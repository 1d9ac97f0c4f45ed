#include "output/outcome_report.h"

#include <cstdio>

#include "output/output_file.h"

namespace travolen::cli {

OutcomeReport::OutcomeReport(const Options &o)
    : o_(o), json_array_(o.listing == Listing::layout_json && o.form_files.size() > 1) {}

void OutcomeReport::print(std::string_view text) {
    if (output_failed_) return;
    std::string problem = write_stdout(text);
    if (!problem.empty()) {
        std::fprintf(stderr, "travolen: %s\n", problem.c_str());
        output_failed_ = true;
    }
}

void OutcomeReport::begin() {
    if (json_array_) print("[\n");
}

void OutcomeReport::add(Outcome outcome) {
    if (outcome.out_of_memory) {
        std::fputs("travolen: out of memory\n", stderr);
        any_failed_ = true;
        return;
    }
    if (!outcome.messages.empty()) std::fputs(outcome.messages.c_str(), stderr);
    if (!outcome.ok) any_failed_ = true;
    if (outcome.printed.empty()) return;
    if (printed_count_ > 0 && o_.listing != Listing::copybook) print(json_array_ ? ",\n" : "\n");
    if (json_array_ && outcome.printed.back() == '\n') outcome.printed.pop_back();
    print(outcome.printed);
    ++printed_count_;
}

void OutcomeReport::end() {
    if (json_array_) print("\n]\n");
}

}  // namespace travolen::cli
