#include "output_file.h"

#include "one_line.h"

#include "command_line.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <mutex>

#include "platform/platform.h"

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace travolen::cli {

namespace {

// ---- the temporary file and the signals that end the program ---------------

// The temporary files being written (several threads may each write one),
// for the signal handler: fixed arrays, since the handler may neither
// allocate nor take a lock. A slot is claimed by moving its state from free
// to filling, and is seen by the handler once it is ready.
enum slot_state : int { slot_free, slot_filling, slot_ready };
constexpr int watch_slots = 32;
#if defined(_WIN32)
// Paths are UTF-8 on Windows (see command_line.h); the handler gets them in
// the wide form that the wide functions take.
using path_char = wchar_t;
int remove_path(const wchar_t *path) { return _wunlink(path); }
int remove_path(const char *path) { return _wunlink(wide_path(path).c_str()); }
std::wstring system_path(const std::string &path) { return wide_path(path); }
#else
using path_char = char;
int remove_path(const char *path) { return ::unlink(path); }
const std::string &system_path(const std::string &path) { return path; }
#endif
path_char watched_temp[watch_slots][4096];
std::atomic<int> watched_state[watch_slots];

extern "C" void remove_temp_and_end(int signal_number) {
    for (int i = 0; i < watch_slots; ++i) {
        if (watched_state[i].load() == slot_ready) remove_path(watched_temp[i]);
    }
    // The program then ends by the signal, as it would have without us.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void install_handlers() {
#if defined(_WIN32)
    const int signals[] = {SIGINT, SIGTERM};
#else
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
#endif
    for (int s : signals) {
        // A signal that the program was started to ignore stays ignored.
        if (std::signal(s, remove_temp_and_end) == SIG_IGN) std::signal(s, SIG_IGN);
    }
}

// Registers the path for removal on a signal; the slot, or -1 when none is
// free or the path is too long to keep (the file is then not removed on a
// signal, but still on every other way out).
int watch_temp(const std::string &path) {
    static std::once_flag installed;
    std::call_once(installed, install_handlers);
    const auto &name = system_path(path);
    if (name.size() >= std::size(watched_temp[0])) return -1;
    for (int i = 0; i < watch_slots; ++i) {
        int expected = slot_free;
        if (!watched_state[i].compare_exchange_strong(expected, slot_filling)) continue;
        std::memcpy(watched_temp[i], name.c_str(), (name.size() + 1) * sizeof(path_char));
        watched_state[i].store(slot_ready);
        return i;
    }
    return -1;
}

void forget_temp(int slot) {
    if (slot >= 0) watched_state[slot].store(slot_free);
}

// ---- the platforms' calls -----------------------------------------------------

#if defined(_WIN32)
// The wide functions take any name, whatever the ANSI code page.
int open_new(const char *path) {
    return _wopen(wide_path(path).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
}
std::FILE *stream_of(int fd) { return _fdopen(fd, "wb"); }
int process_id() { return _getpid(); }
bool replace_file(const char *from, const char *to) {
    return MoveFileExW(wide_path(from).c_str(), wide_path(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
std::string replace_failure(const std::string &path) {
    return "cannot replace " + path + ": Windows error " + std::to_string(GetLastError());
}
#else
int open_new(const char *path) { return ::open(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666); }
std::FILE *stream_of(int fd) { return ::fdopen(fd, "wb"); }
int process_id() { return static_cast<int>(::getpid()); }
bool replace_file(const char *from, const char *to) { return std::rename(from, to) == 0; }
std::string replace_failure(const std::string &path) {
    return "cannot replace " + path + ": " + travolen::platform::error_text(errno);
}
#endif

#if !defined(_WIN32)
// The file a path names once its symbolic links are followed; a link to a
// file that does not exist yet gives that file.
std::string follow_links(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char link[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        if (n <= 0) return path;
        std::string next(link, static_cast<std::size_t>(n));
        std::size_t slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = next;
    }
    return path;
}

// The new file takes the old one's owner (where the system allows it) and
// permissions. The owner comes first: a change of owner can clear the
// set-user-ID bits that the mode then restores.
void keep_owner_and_mode(int fd, const struct stat &old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        (void)ignored;
    }
    int ignored = ::fchmod(fd, old.st_mode & 07777);
    (void)ignored;
}
#endif

bool copy_stream(std::FILE *from, std::FILE *to) {
    char chunk[65536];
    std::rewind(from);
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, from);
        if (got != 0 && std::fwrite(chunk, 1, got, to) != got) return false;
        if (got < sizeof chunk) return !std::ferror(from);
    }
}

}  // namespace

void set_binary_stdout() {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

std::string write_stdout(std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        return std::string("cannot write to standard output: ") + travolen::platform::error_text(errno);
    if (std::fflush(stdout) != 0)
        return std::string("cannot write to standard output: ") + travolen::platform::error_text(errno);
    return {};
}

std::string write_file_replacing(const std::string &path, std::string_view text) {
    record_output out;
    if (std::string problem = out.open(path); !problem.empty()) return problem;
    // The text is whole lines; the last one may lack its newline.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::size_t length = end == std::string_view::npos ? text.size() : end;
        if (std::string problem = out.write_line(text.data(), length, end != std::string_view::npos); !problem.empty())
            return problem;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return out.commit();
}

record_output::~record_output() { discard(); }

std::string record_output::failure(const char *what) const {
    std::string where = path_.empty() ? std::string("to standard output") : one_line(path_);
    return std::string(what) + " " + where + ": " + travolen::platform::error_text(errno);
}

std::string record_output::open(const std::string &path) {
    path_ = path;
    bool direct = path.empty();
#if !defined(_WIN32)
    struct stat st;
    if (!direct && ::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return failure("cannot write");
        }
        // A FIFO, a device (/dev/stdout, /dev/null) or a socket is written to,
        // never replaced.
        direct = !S_ISREG(st.st_mode);
    }
#endif
    if (direct) {
#if defined(_WIN32)
        in_memory_ = true;
#else
        // The record waits in an unnamed temporary file; without one, in memory.
        stage_ = std::tmpfile();
        in_memory_ = stage_ == nullptr;
#endif
        return {};
    }

#if defined(_WIN32)
    target_ = path;
#else
    target_ = follow_links(path);
    struct stat old;
    const bool replacing = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
#endif
    // The temporary file stands in the same folder as the target, so that the
    // rename never crosses file systems and either the old or the new file is
    // there at every moment.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp_ = target_ + ".tmp-" + std::to_string(process_id()) + "-" + std::to_string(attempt);
        fd = open_new(temp_.c_str());
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        temp_.clear();
        return failure("cannot write");
    }
    watch_slot_ = watch_temp(temp_);
#if !defined(_WIN32)
    if (replacing) keep_owner_and_mode(fd, old);
#endif
    stage_ = stream_of(fd);
    if (stage_ == nullptr) {
        std::string message = failure("cannot write");
#if defined(_WIN32)
        _close(fd);
#else
        ::close(fd);
#endif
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

std::string record_output::commit() {
    if (!target_.empty()) {
        // The whole record on disk first, then the rename.
        bool written = std::fflush(stage_) == 0;
#if !defined(_WIN32)
        written = written && ::fsync(::fileno(stage_)) == 0;
#endif
        int error = errno;
        written = std::fclose(stage_) == 0 && written;
        stage_ = nullptr;
        if (!written) {
            errno = error != 0 ? error : errno;
            std::string message = failure("cannot write");
            discard();
            return message;
        }
        if (!replace_file(temp_.c_str(), target_.c_str())) {
            std::string message = replace_failure(one_line(path_));
            discard();
            return message;
        }
        forget_temp(watch_slot_);
        watch_slot_ = -1;
        temp_.clear();
        return {};
    }

    // Written directly: standard output, a FIFO or a device.
    std::FILE *out = path_.empty() ? stdout : std::fopen(path_.c_str(), "wb");
    if (out == nullptr) return failure("cannot write");
    bool written = in_memory_ ? (memory_.empty() || std::fwrite(memory_.data(), 1, memory_.size(), out) == memory_.size())
                              : copy_stream(stage_, out);
    written = std::fflush(out) == 0 && written;
    int error = errno;
    if (out != stdout) written = std::fclose(out) == 0 && written;
    discard();
    if (!written) {
        errno = error;
        return failure("cannot write");
    }
    return {};
}

void record_output::discard() {
    if (stage_ != nullptr) {
        std::fclose(stage_);
        stage_ = nullptr;
    }
    if (!temp_.empty()) {
        remove_path(temp_.c_str());
        forget_temp(watch_slot_);
        watch_slot_ = -1;
        temp_.clear();
    }
}

}  // namespace travolen::cli
