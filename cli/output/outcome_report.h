// What the forms of a call give, told in order: messages to standard error,
// records or layouts to standard output. Several layouts in JSON make one
// array with an entry for each form in the order given: its layout, or for
// a form that gave none its file and what went wrong, so that a program
// matches every entry to its form. Several tables are parted by a blank
// line. A form's record is put in place when its outcome is told (the
// records of the forms before it are in place already), and each folder
// written to is synced once at the end.
#ifndef TRAVOLEN_CLI_OUTPUT_OUTCOME_REPORT_H
#define TRAVOLEN_CLI_OUTPUT_OUTCOME_REPORT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/one_form.h"

namespace travolen::cli {

class OutcomeReport {
public:
    explicit OutcomeReport(const Options &o);
    // Ends what begin() began if end() was not reached (out of memory), so
    // that standard output holds whole JSON all the same.
    ~OutcomeReport();
    OutcomeReport(const OutcomeReport &) = delete;
    OutcomeReport &operator=(const OutcomeReport &) = delete;
    void begin();
    void add(Outcome outcome);
    void end();
    // A form failed, or standard output could not be written.
    bool failed() const { return any_failed_ || output_failed_; }

private:
    void print(std::string_view text);
    void print(const kept_record &record);
    // A problem writing standard output (none when empty) is told once;
    // nothing more is written there.
    void told(const std::string &problem);

    const Options &o_;
    bool json_array_;
    bool array_open_ = false;
    bool any_failed_ = false;
    bool output_failed_ = false;
    std::size_t printed_count_ = 0;
    std::size_t forms_reported_ = 0;  // outcomes come in the order of o_.form_files
    std::vector<std::string> folders_;  // where records were put in place, to sync in end()
};

}  // namespace travolen::cli

#endif
