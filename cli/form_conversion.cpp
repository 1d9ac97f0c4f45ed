/*
 * Turns one form into the text of its record by driving frreccr through an open, one call per line
 * and a close, all on one control block whose function field picks the step. Messages gather in
 * the result beside the record. A failing call leaves the record empty and converted false.
 */
#include "form_conversion.h"

#include "detail_text.h"
#include "pelkarin/pelkarin.h"
#include "travolen.h"

namespace travolen::cli {
namespace {

// One line: the detail code, its meaning, and what the form-definition
// services said about the file, when they said anything.
std::string failure_line(int detail, const std::string &shown, const NamedForm *named) {
    const char *said = pelkarin_last_error();
    std::string line = "travolen: ";
    // What the services said is passed on without putting the form's name in front; when they said
    // nothing, shown leads the line, as in "travolen: a.json: detail 7 (...)".
    if (said != nullptr && *said != '\0') {
        line += "detail " + std::to_string(detail) + " (" + detail_meaning(detail) + "): ";
        line += named != nullptr ? named->mention(said, shown) : std::string(said);
    } else {
        line += shown + ": detail " + std::to_string(detail) + " (" + detail_meaning(detail) + ")";
    }
    return line + "\n";
}

}  // namespace

FormResult convert_form(const Options &o, const std::string &prefix, const std::string &path,
                        const std::string &shown, const NamedForm *named) {
    FormResult result;
    // ctl holds bare pointers to line, path and prefix, so all three must stay alive and in place
    // until the last frreccr call.
    char line[256];
    reccr_ctl ctl{};
    ctl.form_param = o.form_param;
    ctl.line_out = line;
    ctl.long_lines = o.long_lines ? 1 : 0;
    ctl.form_path = path.c_str();
    ctl.mode1_only = o.mode1_only ? 1 : 0;
    ctl.national_names = o.form_names ? 1 : 0;
    ctl.attr_names = o.attribute_names ? 1 : 0;
    ctl.split_national = o.split_national ? 1 : 0;
    ctl.kind8_alnum = o.type8_alphanumeric ? 1 : 0;
    // prepare_run refuses a prefix over 179 bytes, so one that it has passed fits the 16-bit
    // length.
    ctl.prefix_len = static_cast<std::uint16_t>(o.have_prefix ? prefix.size() : 0);
    ctl.prefix = prefix.c_str();
    ctl.prefix_national = o.prefix_national ? 1 : 0;
    ctl.prefix_after = o.prefix_after ? 1 : 0;
    ctl.code_set = o.code_set;
    ctl.read_option = static_cast<std::uint8_t>(o.read_option);
    ctl.access_param = o.access_param;

    ctl.function = RECCR_OPEN;
    if (frreccr(&ctl) != 0) {
        result.messages = failure_line(ctl.detail, shown, named);
        return result;
    }
    // The whole record is collected first, so that a failure part-way leaves
    // no half-written output behind.
    bool warned = false;
    ctl.function = RECCR_NEXT_LINE;
    for (;;) {
        if (frreccr(&ctl) != 0) {
            // The message is made before the close, because that call works on the same ctl, whose
            // detail names this failure.
            result.messages += failure_line(ctl.detail, shown, named);
            result.record.clear();
            ctl.function = RECCR_CLOSE;
            frreccr(&ctl);
            return result;
        }
        if (ctl.detail == RECCR_END_OF_DATA) break;
        // This detail comes with a return value of 0, so the line is still added below; warned
        // keeps the message to one per form.
        if (ctl.detail == RECCR_PREFIX_KIND && !warned) {
            result.messages += "travolen: warning: detail " + std::to_string(RECCR_PREFIX_KIND) + " (" +
                               detail_meaning(RECCR_PREFIX_KIND) + "): the prefix is " +
                               (o.prefix_national ? "national" : "single-byte") + " but a data-name is " +
                               (o.prefix_national ? "single-byte" : "national") +
                               "; the record is written all the same\n";
            warned = true;
        }
        result.record.append(line, ctl.line_len);
        result.record.push_back('\n');
    }
    ctl.function = RECCR_CLOSE;
    // A failed close discards the record even though all its lines were delivered.
    if (frreccr(&ctl) != 0) {
        result.messages += failure_line(ctl.detail, shown, named);
        result.record.clear();
        return result;
    }
    result.converted = true;
    return result;
}

}  // namespace travolen::cli
