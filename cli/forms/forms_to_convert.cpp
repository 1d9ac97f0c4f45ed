/*
 * Settles, before conversion, what the forms of a call share, and refuses calls whose outputs
 * would collide with each other or with a form. prepare_run fills the Run in order: prefix, output
 * folder, standard input; the first problem ends it with an exit status. The collision checks and
 * output_file_for both build DIR/NAME.cpy from record_name_for, so the path checked is the path
 * handed out later.
 */
#include "forms/forms_to_convert.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "exit_status.h"
#include "forms/record_name.h"
#include "forms/standard_input.h"
#include "options/national_prefix.h"
#include "options/usage.h"
#include "platform/command_platform.h"
#include "text/one_line.h"

namespace travolen::cli {

namespace {

// The library uses at most this many bytes of a prefix.
constexpr std::size_t max_prefix_bytes = 179;

// A form that an output would replace: -o FILE as the system opens it
// (links followed), or DIR/NAME.cpy itself (a link there is replaced, not
// followed). "" when there is none.
std::string form_replaced_by_output(const Options &o, const std::string &output_dir) {
    // Files are compared by their ids, not by spelling, so that two paths to one file match. Forms
    // without an id are left out. The pointers lead into o.form_files, which must not change
    // meanwhile.
    std::vector<std::pair<FileId, const std::string *>> forms;
    for (const std::string &form : o.form_files) {
        if (is_standard_input(form)) continue;
        if (std::optional<FileId> id = file_id(form, true)) forms.emplace_back(*id, &form);
    }
    auto replaced = [&](const std::string &output, bool follow) -> const std::string * {
        std::optional<FileId> id = file_id(output, follow);
        // An output without an id is taken to replace no form.
        if (!id) return nullptr;
        for (const auto &[form_id, form] : forms)
            if (form_id == *id) return form;
        return nullptr;
    };
    if (!o.output_file.empty()) {
        if (const std::string *form = replaced(o.output_file, true))
            return "-o " + one_line(o.output_file) + " is the form file " + one_line(*form) +
                   ", which its record would replace";
    }
    if (!output_dir.empty()) {
        // Each form's output is held against all the forms of the call, since one record could
        // land on another form's file. Record name ABC in folder "out/" is looked up as
        // "out/ABC.cpy".
        for (const std::string &form : o.form_files) {
            const std::string output = output_dir + record_name_for(o, form) + ".cpy";
            if (const std::string *replaced_form = replaced(output, false))
                return one_line(output) + " is the form file " + one_line(*replaced_form) +
                       ", which the record of " + (is_standard_input(form) ? standard_input_shown : one_line(form)) +
                       " would replace";
        }
    }
    return {};
}

}  // namespace

std::string record_name_for(const Options &o, const std::string &form) {
    // --record-name wins even for standard input.
    if (o.have_record_name) return o.record_name;
    if (is_standard_input(form)) return standard_input_record;
    return record_name_of_path(form);
}

std::string output_file_for(const Run &run, const std::string &form) {
    // prepare_run sets run.output_dir only once the folder is made; until then this gives the -o
    // file or "".
    if (!run.output_dir.empty()) return run.output_dir + record_name_for(run.o, form) + ".cpy";
    return run.o.output_file;
}

std::optional<int> prepare_run(Run &run, bool locale_set) {
    const Options &o = run.o;
    run.prefix = o.prefix;
    if (o.have_prefix && o.prefix_national) {
        auto converted = national_prefix(o.prefix, o.code_set);
        // Without the locale the text cannot be read: that is no fault of the
        // prefix or of its usage.
        if (!converted && !locale_set) {
            std::fprintf(stderr, "travolen: the locale of the environment could not be set up (not installed, "
                                 "or out of memory), so the national prefix cannot be read\n");
            return exit_failed;
        }
        if (!converted)
            return usage("the national prefix \"" + o.prefix +
                         "\" is not valid text in this locale or cannot be written in " +
                         std::string(encoding_name(o.code_set)));
        run.prefix = *converted;
    }
    // Measured after the conversion, since the limit counts bytes in the code set: 100 characters
    // of two bytes each make 200 bytes and are refused, while 100 of one byte pass.
    if (run.prefix.size() > max_prefix_bytes)
        return usage("the prefix is " + std::to_string(run.prefix.size()) + " bytes long; at most " +
                     std::to_string(max_prefix_bytes) + " bytes can be used");

    if (!o.output_dir.empty()) {
        // Each record needs a file of its own in the folder.
        std::set<std::string> names;
        for (const std::string &form : o.form_files) {
            const std::string name = record_name_for(o, form);
            if (!record_name_problem(name).empty())
                return usage(one_line(form) + ": no file name in " + one_line(o.output_dir) +
                             " can be made from this name (" + record_name_problem(name) + "); give --record-name NAME");
            // insert gives false in second for a name already in the set, so two forms under one
            // --record-name stop here.
            if (!names.insert(name).second)
                return usage("two forms would both be written to " + one_line(o.output_dir) + "/" + name + ".cpy");
        }
        std::string folder = o.output_dir;
        if (folder.back() != '/' && folder.back() != '\\') folder += '/';
        // Checked before the folder is made, so that a call refused here leaves no new folder
        // behind.
        if (std::string problem = form_replaced_by_output(o, folder); !problem.empty()) return usage(problem);
        std::error_code error;
        // A folder that is already there is no error here.
        std::filesystem::create_directories(o.output_dir, error);
        if (error) {
            std::fprintf(stderr, "travolen: cannot make the folder %s: %s\n", one_line(o.output_dir).c_str(),
                         error.message().c_str());
            return exit_failed;
        }
        run.output_dir = folder;
    } else if (std::string problem = form_replaced_by_output(o, {}); !problem.empty()) {
        return usage(problem);
    }
    // Standard input comes last, so a call refused above never waits for it, and it is read once
    // however often "-" is given.
    if (std::find(o.form_files.begin(), o.form_files.end(), "-") != o.form_files.end()) {
        bool ok = false, too_large = false;
        run.input = read_standard_input(ok, too_large);
        if (!ok) {
            std::fprintf(stderr, "travolen: cannot read standard input%s\n",
                         too_large ? ": more than the most a form file may hold" : "");
            return exit_failed;
        }
    }
    return std::nullopt;
}

}  // namespace travolen::cli
