#include "forms/named_form.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/command_platform.h"

namespace travolen::cli {
namespace {

bool write_bytes(const std::string &path, std::string_view bytes) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

// Tells the private folders of one process apart, and those of processes
// that had the same id before.
std::string folder_suffix() {
    static std::atomic<unsigned> counter{0};
    const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    return std::to_string(process_id()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
           std::to_string(now % 1000000007ULL);
}

}  // namespace

// The folder's name is watched before the folder is made, and the file's
// before it is put there, so that a signal at any moment leaves neither.
bool NamedForm::make(const std::string &name, std::string &problem,
                     const std::function<bool(const std::string &)> &put) {
    std::string base;
    if (!temporary_folder(base, problem)) return false;
    MadeFolder made = MadeFolder::failed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        folder_ = base + "travolen-" + folder_suffix();
        folder_watch_.watch(folder_, true, true);
        {
            MakingWatched making;
            made = make_folder(folder_);
        }
        if (made != MadeFolder::name_taken) break;
        folder_watch_.forget();
    }
    if (made != MadeFolder::made) {
        problem = "cannot make a temporary folder in " + base + ": " + last_system_error();
        folder_watch_.forget();
        folder_.clear();
        return false;
    }
    path_ = folder_ + folder_separator + name + ".json";
    path_watch_.watch(path_, false, true);
    bool put_there = false;
    {
        MakingWatched making;
        put_there = put(path_);
    }
    if (!put_there) {
        problem = last_system_error();
        remove_file_in_folder();
        return false;
    }
    return true;
}

std::unique_ptr<NamedForm> NamedForm::for_file(const std::string &source, const std::string &name,
                                               std::string &problem) {
    std::unique_ptr<NamedForm> form(new NamedForm);
    if (!form->make(name, problem, [&](const std::string &path) { return put_form_file(source, path); })) {
        if (!form->folder_.empty()) problem = "cannot put " + source + " in " + form->folder_ + ": " + problem;
        return nullptr;
    }
    return form;
}

std::unique_ptr<NamedForm> NamedForm::for_bytes(std::string_view bytes, const std::string &name,
                                                std::string &problem) {
    std::unique_ptr<NamedForm> form(new NamedForm);
    // The file is made empty while it is watched being made, and filled
    // after, so that a signal meanwhile never waits for the writing.
    if (!form->make(name, problem, [&](const std::string &path) { return write_bytes(path, {}); }) ||
        !write_bytes(form->path_, bytes)) {
        if (problem.empty()) problem = last_system_error();
        if (!form->folder_.empty()) problem = "cannot write the form to " + form->folder_ + ": " + problem;
        return nullptr;
    }
    return form;
}

void NamedForm::remove_file_in_folder() {
    if (!path_.empty()) std::remove(path_.c_str());
    path_watch_.forget();
    path_.clear();
}

NamedForm::~NamedForm() {
    remove_file_in_folder();
    if (!folder_.empty()) remove_folder(folder_);
    folder_watch_.forget();
}

std::string NamedForm::mention(std::string message, const std::string &shown) const {
    if (path_.empty()) return message;
    for (std::size_t at = message.find(path_); at != std::string::npos; at = message.find(path_, at + shown.size()))
        message.replace(at, path_.size(), shown);
    return message;
}

}  // namespace travolen::cli
