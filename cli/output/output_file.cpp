#include "output/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "cleanup/signal_cleanup.h"
#include "platform/command_platform.h"
#include "text/one_line.h"

namespace travolen::cli {

namespace {

// Records finished (written and closed) so far, numbered in that order, and
// the last of them that a sync of the file system began after. The records
// of a call go to one folder (--output-dir) or one file (-o), and each
// temporary file stands beside its file, so all are on the one file system
// synced.
std::atomic<unsigned long> finished_records{0};
std::mutex file_system_sync;
unsigned long records_synced = 0;  // under file_system_sync

bool copy_stream(std::FILE *from, std::FILE *to) {
    char chunk[65536];
    std::rewind(from);
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, from);
        if (got != 0 && std::fwrite(chunk, 1, got, to) != got) return false;
        if (got < sizeof chunk) return !std::ferror(from);
    }
}

// Whether the file at path holds exactly what `written` holds (read from its
// start). A file that cannot be read counts as different.
bool same_bytes(std::FILE *written, const std::string &path) {
    std::FILE *old = open_to_read(path);
    if (old == nullptr) return false;
    char ours[16384];
    char theirs[sizeof ours];
    std::rewind(written);
    bool same = true;
    while (same) {
        std::size_t got = std::fread(ours, 1, sizeof ours, written);
        std::size_t had = std::fread(theirs, 1, sizeof theirs, old);
        same = got == had && std::memcmp(ours, theirs, got) == 0;
        if (got < sizeof ours) break;
    }
    same = same && !std::ferror(written) && !std::ferror(old);
    std::fclose(old);
    return same;
}

}  // namespace

std::string write_stdout(std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        return std::string("cannot write to standard output: ") + travolen::platform::error_text(errno);
    if (std::fflush(stdout) != 0)
        return std::string("cannot write to standard output: ") + travolen::platform::error_text(errno);
    return {};
}

std::string record_output::write_text(std::string_view text) {
    // The text is whole lines; the last one may lack its newline.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::size_t length = end == std::string_view::npos ? text.size() : end;
        if (std::string problem = write_line(text.data(), length, end != std::string_view::npos); !problem.empty())
            return problem;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return {};
}

record_output::~record_output() { discard(); }

std::string record_output::failure(const char *what) const {
    std::string where = path_.empty() ? std::string("to standard output") : one_line(path_);
    return std::string(what) + " " + where + ": " + travolen::platform::error_text(errno);
}

std::string record_output::open(const std::string &path, bool follow) {
    path_ = path;
    bool direct = path.empty();
    if (!direct) {
        const FileKind kind = file_kind(path, follow);
        if (kind == FileKind::directory) {
            errno = EISDIR;
            return failure("cannot write");
        }
        // Followed, a FIFO, a device (/dev/stdout, /dev/null) or a socket is
        // written to, never replaced; so is a link to a file that does not
        // exist yet, which the system then makes as it would for any program.
        // Not followed, whatever stands there is replaced.
        creates_ = follow && kind == FileKind::none_or_unknown && file_kind(path, false) == FileKind::link;
        direct = creates_ || (follow && kind == FileKind::other);
    }
    if (direct) {
        // The record waits in an unnamed temporary file; without one, in memory.
        stage_ = unnamed_temp_file();
        in_memory_ = stage_ == nullptr;
        return {};
    }

    // A link is followed by the system, never by a reading of our own, so
    // that its guards for links in shared folders hold.
    target_ = path;
    if (follow && file_kind(path, false) == FileKind::link) {
        std::optional<std::string> opened = opened_file_path(path);
        if (!opened) return failure("cannot write");
        target_ = *opened;
    }
    // The temporary file stands in the same folder as the target, so that the
    // rename never crosses file systems and either the old or the new file is
    // there at every moment. It is watched before it exists.
    int fd = -1;
    int error = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp_ = target_ + ".tmp-" + std::to_string(process_id()) + "-" + std::to_string(attempt);
        temp_watch_.watch(temp_);
        {
            MakingWatched making;
            fd = open_new_file(temp_);
            error = errno;
        }
        if (fd < 0) temp_watch_.forget();
        if (fd < 0 && error != EEXIST) break;
    }
    if (fd < 0) {
        temp_.clear();
        errno = error;
        return failure("cannot write");
    }
    keep_owner_and_mode(fd, target_);
    stage_ = stream_of(fd);
    if (stage_ == nullptr) {
        std::string message = failure("cannot write");
        close_file(fd);
        discard();
        return message;
    }
    return {};
}

std::string record_output::write_line(const char *text, std::size_t length, bool newline) {
    if (in_memory_) {
        memory_.append(text, length);
        if (newline) memory_.push_back('\n');
        return {};
    }
    if (write_error_ == 0 &&
        (std::fwrite(text, 1, length, stage_) != length || (newline && std::fputc('\n', stage_) == EOF))) {
        write_error_ = errno != 0 ? errno : EIO;
    }
    if (write_error_ != 0) {
        errno = write_error_;
        return failure("cannot write");
    }
    return {};
}

std::string record_output::finish() {
    if (!target_.empty()) {
        bool written = std::fflush(stage_) == 0;
        // A file that already holds these bytes is left as it is, its time
        // stamp too, so that a build does not remake what copies it.
        // Only a regular file is read: what else stands at the entry (a FIFO,
        // a link in the output folder) is replaced without being opened.
        if (written && file_kind(target_, false) == FileKind::regular && same_bytes(stage_, target_)) {
            discard();
            return {};
        }
        // The whole record on disk before it may be put in place: each on
        // the thread that wrote it, at once with the other forms', or where
        // the file system is synced whole, by put_in_place.
        written = written && (by_file_system() || sync_file(stage_));
        int error = errno;
        written = std::fclose(stage_) == 0 && written;
        stage_ = nullptr;
        if (!written) {
            errno = error != 0 ? error : errno;
            std::string message = failure("cannot write");
            discard();
            return message;
        }
        finished_ = ++finished_records;
        ready_ = true;
        return {};
    }

    // Written directly: standard output, a FIFO, a device, or the file the
    // system makes where a link leads, which is removed unless the record in
    // it is whole.
    std::FILE *out = path_.empty() ? stdout : creates_ ? create_where_link_leads() : open_for_writing(path_);
    if (out == nullptr) return failure("cannot write");
    bool written = in_memory_ ? (memory_.empty() || std::fwrite(memory_.data(), 1, memory_.size(), out) == memory_.size())
                              : copy_stream(stage_, out);
    written = std::fflush(out) == 0 && written;
    int error = errno;
    if (out != stdout) written = std::fclose(out) == 0 && written;
    discard();
    if (!written) {
        if (!created_.empty()) remove_file(created_);
        forget_created();
        errno = error;
        return failure("cannot write");
    }
    forget_created();
    return {};
}

std::FILE *record_output::create_where_link_leads() {
    // The system follows the link and makes the file; its path is had only
    // then, so it is watched within the making: a signal meanwhile waits.
    MakingWatched making;
    std::FILE *out = open_for_writing(path_);
    if (out == nullptr) return nullptr;
    std::optional<std::string> made;
    try {
        made = opened_file_path(path_);
        if (made) created_watch_.watch(*made);
    } catch (...) {
        if (made) remove_file(*made);
        std::fclose(out);
        throw;
    }
    if (!made) {
        const int error = errno;
        std::fclose(out);
        errno = error;
        return nullptr;
    }
    created_ = std::move(*made);
    return out;
}

void record_output::forget_created() {
    created_watch_.forget();
    created_.clear();
}

std::string record_output::put_in_place() {
    if (!ready_) return {};
    if (by_file_system()) {
        // One sync covers every record finished before it began.
        std::lock_guard<std::mutex> lock(file_system_sync);
        if (finished_ > records_synced) {
            const unsigned long finished = finished_records.load();
            if (!sync_file_system(folder())) {
                std::string message = failure("cannot write");
                discard();
                return message;
            }
            records_synced = finished;
        }
    }
    if (std::string message = replace_file(temp_, target_, one_line(path_)); !message.empty()) {
        discard();
        return message;
    }
    ready_ = false;
    temp_watch_.forget();
    temp_.clear();
    return {};
}

std::string record_output::folder() const {
    std::size_t end = target_.find_last_of(folder_separator == '/' ? "/" : "/\\");
    if (end == std::string::npos) return ".";
    return end == 0 ? target_.substr(0, 1) : target_.substr(0, end);
}

std::string sync_folders(const std::vector<std::string> &folders) {
    for (const std::string &folder : folders)
        if (!sync_folder(folder))
            return "cannot write the folder " + one_line(folder) + ": " + travolen::platform::error_text(errno);
    return {};
}

void record_output::discard() {
    ready_ = false;
    if (stage_ != nullptr) {
        std::fclose(stage_);
        stage_ = nullptr;
    }
    if (!temp_.empty()) {
        remove_file(temp_);
        temp_watch_.forget();
        temp_.clear();
    }
}

}  // namespace travolen::cli
