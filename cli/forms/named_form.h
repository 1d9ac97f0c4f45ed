// Handing a form to the record library under a name of our choosing.
//
// The record library names the record after the base name of the form path
// it is given (or after the form's own name with --form-names). To name the
// record independently of the file - for standard input, for a file whose
// name is no COBOL word, for a file whose name cannot be written in the
// ANSI code page - the form is put under the wanted name in a private
// temporary folder: a symbolic link to the file (a copy where links cannot
// be made, as on Windows without privileges), or the bytes read from
// standard input. The folder and its file are removed when the NamedForm
// goes away, or when a signal ends the program.
#ifndef TRAVOLEN_CLI_FORMS_NAMED_FORM_H
#define TRAVOLEN_CLI_FORMS_NAMED_FORM_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cleanup/signal_cleanup.h"

namespace travolen::cli {

class NamedForm {
public:
    // The form file at `source` under the name `name` (checked with
    // record_name_problem of forms/record_name.h first). Nothing, with `problem` set, when the
    // folder or the file cannot be made.
    static std::unique_ptr<NamedForm> for_file(const std::string &source, const std::string &name,
                                               std::string &problem);
    // A form whose bytes are given (read from standard input).
    static std::unique_ptr<NamedForm> for_bytes(std::string_view bytes, const std::string &name,
                                                std::string &problem);

    ~NamedForm();
    NamedForm(const NamedForm &) = delete;
    NamedForm &operator=(const NamedForm &) = delete;

    // The path to hand to the record library: FOLDER/NAME.json.
    const std::string &path() const { return path_; }

    // A message of the form-definition services about path(), with the
    // private path replaced by `shown` (the file as the user named it).
    std::string mention(std::string message, const std::string &shown) const;

private:
    NamedForm() = default;
    // Makes the folder and, by put, the file at path_.
    bool make(const std::string &name, std::string &problem, const std::function<bool(const std::string &)> &put);
    void remove_file_in_folder();

    std::string folder_;
    std::string path_;
    WatchedPath folder_watch_;
    WatchedPath path_watch_;
};

}  // namespace travolen::cli

#endif
