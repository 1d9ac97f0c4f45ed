/*
 * Passes each form's outcome on as it arrives, between begin() and end(). add() pairs an outcome
 * with its form by position alone, so it must be called once per form, in the order of
 * o_.form_files. A failed write to standard output silences both print() overloads from then on,
 * while records are still put in place and messages still told.
 */
#include "output/outcome_report.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "copybook/layout_listing.h"
#include "output/output_file.h"
#include "text/utf8_text.h"

namespace travolen::cli {

// Keeps a reference to the options, which must outlive the report.
OutcomeReport::OutcomeReport(const Options &o)
    : o_(o), json_array_(o.listing == Listing::layout_json && o.form_files.size() > 1) {}

void OutcomeReport::print(std::string_view text) {
    if (!output_failed_) told(write_stdout(text));
}

void OutcomeReport::print(const kept_record &record) {
    if (!output_failed_) told(record.write([](std::string_view piece) { return write_stdout(piece); }));
}

void OutcomeReport::told(const std::string &problem) {
    if (problem.empty()) return;
    std::fprintf(stderr, "travolen: %s\n", problem.c_str());
    output_failed_ = true;
}

OutcomeReport::~OutcomeReport() {
    try {
        end();
    } catch (const std::bad_alloc &) {
    }
}

void OutcomeReport::begin() {
    if (!json_array_) return;
    print("[\n");
    array_open_ = true;
}

void OutcomeReport::add(Outcome outcome) {
    const std::string &form = o_.form_files[forms_reported_++];
    if (outcome.record) {
        // What is noted of the record is made before it is put in place, so
        // that no failure (out of memory) comes after the rename.
        std::string folder = outcome.record->folder();
        const bool new_folder = std::find(folders_.begin(), folders_.end(), folder) == folders_.end();
        // With the room reserved, the push_back after the rename cannot run out of memory.
        if (new_folder) folders_.reserve(folders_.size() + 1);
        if (std::string problem = outcome.record->put_in_place(); !problem.empty()) {
            outcome.messages += "travolen: " + problem + "\n";
            outcome.ok = false;
            // Nothing of a record that was not put in place is printed; in an array, the empty
            // text makes the code below build a failure entry from the messages.
            outcome.printed.clear();
            outcome.record_text.clear();
        } else if (new_folder) {
            folders_.push_back(std::move(folder));
        }
        outcome.record.reset();
    }
    if (outcome.out_of_memory) {
        std::fputs("travolen: out of memory\n", stderr);
        any_failed_ = true;
        if (json_array_) outcome.messages = "travolen: out of memory\n";
    } else {
        if (!outcome.messages.empty()) std::fputs(outcome.messages.c_str(), stderr);
        if (!outcome.ok) any_failed_ = true;
    }
    if (json_array_ && outcome.printed.empty()) {
        std::string_view error = outcome.messages;
        while (!error.empty() && error.back() == '\n') error.remove_suffix(1);
        if (error.empty()) error = "the form gave no layout";
        outcome.printed = copybook::layout_failure_json(utf8_text(form), utf8_text(error));
    }
    if (!outcome.record_text.empty()) {
        print(outcome.record_text);
        ++printed_count_;
        return;
    }
    if (outcome.printed.empty()) return;
    // The separator goes before every entry but the first, and end() adds the last newline:
    // entries A and B give "[\nA,\nB\n]\n".
    if (printed_count_ > 0 && o_.listing != Listing::copybook) print(json_array_ ? ",\n" : "\n");
    if (json_array_ && outcome.printed.back() == '\n') outcome.printed.pop_back();
    print(outcome.printed);
    ++printed_count_;
}

void OutcomeReport::end() {
    // Each folder synced once, after the last of its renames.
    if (std::string problem = sync_folders(folders_); !problem.empty()) {
        std::fprintf(stderr, "travolen: %s\n", problem.c_str());
        any_failed_ = true;
    }
    // Emptied, like array_open_ below, so that the destructor's second call does nothing.
    folders_.clear();
    if (!array_open_) return;
    array_open_ = false;
    print("\n]\n");
}

}  // namespace travolen::cli
