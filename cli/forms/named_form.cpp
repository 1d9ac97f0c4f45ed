#include "forms/named_form.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/command_platform.h"

namespace travolen::cli {
namespace {

bool write_bytes(const std::string &path, std::string_view bytes) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace

std::unique_ptr<NamedForm> NamedForm::for_file(const std::string &source, const std::string &name,
                                               std::string &problem) {
    std::unique_ptr<NamedForm> form(new NamedForm);
    if (!make_private_folder(form->folder_, problem)) return nullptr;
    form->path_ = form->folder_ + folder_separator + name + ".json";
    if (!put_form_file(source, form->path_)) {
        problem = "cannot put " + source + " in " + form->folder_ + ": " + last_system_error();
        form->path_.clear();
        return nullptr;
    }
    return form;
}

std::unique_ptr<NamedForm> NamedForm::for_bytes(std::string_view bytes, const std::string &name,
                                                std::string &problem) {
    std::unique_ptr<NamedForm> form(new NamedForm);
    if (!make_private_folder(form->folder_, problem)) return nullptr;
    form->path_ = form->folder_ + folder_separator + name + ".json";
    if (!write_bytes(form->path_, bytes)) {
        problem = "cannot write the form to " + form->path_ + ": " + std::strerror(errno);
        form->path_.clear();
        return nullptr;
    }
    return form;
}

NamedForm::~NamedForm() {
    if (!path_.empty()) std::remove(path_.c_str());
    if (!folder_.empty()) remove_folder(folder_);
}

std::string NamedForm::mention(std::string message, const std::string &shown) const {
    if (path_.empty()) return message;
    for (std::size_t at = message.find(path_); at != std::string::npos; at = message.find(path_, at + shown.size()))
        message.replace(at, path_.size(), shown);
    return message;
}

}  // namespace travolen::cli
