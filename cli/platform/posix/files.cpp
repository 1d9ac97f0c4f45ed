// Files, temporary folders and signals on POSIX systems.
#include "platform/command_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace travolen::cli {

namespace {

// Supplies the file, temporary-folder and signal operations as thin layers over POSIX calls. Most
// report failure by their return value and leave the reason in errno, so functions that close a
// descriptor first save errno and put it back. The pieces fit a replacement made in order: create
// a new file, copy the old one's owner and mode, sync it, rename it over the target, sync the
// folder. Paths for the signal handler are turned into plain bytes beforehand, so that removing
// them takes a single system call.
FileKind kind_of(const struct stat &st) {
    if (S_ISDIR(st.st_mode)) return FileKind::directory;
    if (S_ISLNK(st.st_mode)) return FileKind::link;
    return S_ISREG(st.st_mode) ? FileKind::regular : FileKind::other;
}

int stat_of(const std::string &path, bool follow, struct stat &st) {
    return follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
}

#ifdef O_PATH
// O_PATH only locates the file: no read permission on it is needed, and a FIFO or device is not
// really opened.
constexpr int open_to_look = O_PATH | O_CLOEXEC;
#else
// O_NONBLOCK keeps a FIFO without a writer from stalling the open, and O_NOCTTY keeps a terminal
// from becoming the controlling one.
constexpr int open_to_look = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
#endif

}  // namespace

FileKind file_kind(const std::string &path, bool follow) {
    struct stat st;
    // Every failure lands here, a folder that may not be searched as well as a missing file.
    if (stat_of(path, follow, st) != 0) return FileKind::none_or_unknown;
    return kind_of(st);
}

std::optional<FileId> file_id(const std::string &path, bool follow) {
    struct stat st;
    if (stat_of(path, follow, st) != 0) return std::nullopt;
    // Inode numbers repeat between file systems, so the device is needed too.
    return FileId{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// The system opens the path, following its links as it would for any program
// of the user (fs.protected_symlinks included); realpath() then gives a name,
// which is taken only when it names the file that was opened.
std::optional<std::string> opened_file_path(const std::string &path) {
    const int fd = ::open(path.c_str(), open_to_look);
    if (fd < 0) return std::nullopt;
    struct stat opened;
    const bool looked = ::fstat(fd, &opened) == 0;
    const int error = errno;
    ::close(fd);
    if (!looked) {
        errno = error;
        return std::nullopt;
    }
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        // Lack of memory says nothing about the path, so it is thrown rather than returned as "no
        // name".
        if (errno == ENOMEM) throw std::bad_alloc();
        return std::nullopt;
    }
    std::string name = resolved;
    std::free(resolved);
    struct stat named;
    if (::stat(name.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
        errno = EAGAIN;  // the path changed while it was being looked at
        return std::nullopt;
    }
    return name;
}

int open_new_file(const std::string &path) {
    // The umask cuts 0666 down: with 022 the file gets 0644. O_RDWR is what the "w+b" stream made
    // on it needs.
    return ::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0666);
}
// fdopen does not truncate. Once it succeeds the stream owns the descriptor, and fclose closes it;
// on null the descriptor is still the caller's.
std::FILE *stream_of(int fd) { return ::fdopen(fd, "w+b"); }
std::FILE *open_to_read(const std::string &path) { return std::fopen(path.c_str(), "rbe"); }
void close_file(int fd) { ::close(fd); }

// The owner comes first: a change of owner can clear the set-user-ID bits
// that the mode then restores.
void keep_owner_and_mode(int fd, const std::string &old_path) {
    struct stat old;
    if (::lstat(old_path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // An ordinary user usually cannot give a file away; an owner of -1 leaves it unchanged and
        // tries the group alone.
        int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        (void)ignored;
    }
    // The mask drops the file type and keeps the special bits: 0100644 becomes 0644.
    int ignored = ::fchmod(fd, old.st_mode & 07777);
    (void)ignored;
}

// fsync sees only what has reached the kernel, so the stream must be flushed before this call.
bool sync_file(std::FILE *stream) { return ::fsync(::fileno(stream)) == 0; }

#ifdef __linux__
const bool syncs_file_system = true;
#else
const bool syncs_file_system = false;
#endif

bool sync_file_system(const std::string &folder) {
#ifdef __linux__
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
#else
    (void)folder;
    errno = ENOSYS;
    return false;
#endif
}

bool sync_folder(const std::string &folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // A file system that cannot sync a folder (EINVAL) has nothing to sync.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}
std::FILE *unnamed_temp_file() { return std::tmpfile(); }
std::FILE *open_for_writing(const std::string &path) { return std::fopen(path.c_str(), "wb"); }

std::string replace_file(const std::string &from, const std::string &to, const std::string &shown) {
    // rename swaps the entry in one step, but only within one file system.
    if (std::rename(from.c_str(), to.c_str()) == 0) return {};
    return "cannot replace " + shown + ": " + platform::error_text(errno);
}

void remove_file(const std::string &path) { ::unlink(path.c_str()); }
int process_id() { return static_cast<int>(::getpid()); }

namespace {
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
}  // namespace

KeptPath keep_path(const std::string &path, bool folder, bool) {
    KeptPath kept;
    kept.folder = folder;
    kept.bytes.assign(path.begin(), path.end());
    kept.bytes.push_back(0);
    return kept;
}

void remove_kept(const KeptPath &kept) {
    const char *path = reinterpret_cast<const char *>(kept.bytes.data());
    if (kept.folder)
        ::rmdir(path);
    else
        ::unlink(path);
}

void on_ending_signals(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // While the handler runs, the other ending signals are blocked on its thread too, so none
    // interrupts it halfway.
    for (int s : ending_signals) sigaddset(&action.sa_mask, s);
    for (int s : ending_signals) {
        struct sigaction old {};
        // A signal that the program was started to ignore stays ignored.
        if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
}

// Holds do not nest: one release undoes any number of them.
void hold_ending_signals(bool hold) {
    sigset_t ending;
    sigemptyset(&ending);
    for (int s : ending_signals) sigaddset(&ending, s);
    ::pthread_sigmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &ending, nullptr);
}

void sleep_a_moment() {
    struct timespec moment {0, 1000000};
    ::nanosleep(&moment, nullptr);
}

// Inside a handler the raised signal is blocked and stays pending until the unblocking delivers it
// with its default action. The exit is a fallback, giving 130 for SIGINT (2).
void end_by_signal(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal_number);
    ::raise(signal_number);
    ::pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    ::_exit(128 + signal_number);
}

bool temporary_folder(std::string &folder, std::string &) {
    const char *tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which also keeps back() below off an empty string.
    folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    if (folder.back() != '/') folder += '/';
    return true;
}

MadeFolder make_folder(const std::string &path) {
    if (::mkdir(path.c_str(), 0700) == 0) return MadeFolder::made;
    return errno == EEXIST ? MadeFolder::name_taken : MadeFolder::failed;
}

// A symbolic link to the file; the services read the file itself, and a
// link costs nothing whatever the size of the form.
bool put_form_file(const std::string &source, const std::string &path) {
    std::string target = source;
    // A relative link target is resolved from the link's own folder, so "a.txt" given in /work
    // must become "/work/a.txt".
    if (target.empty() || target.front() != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return false;
        target = std::string(cwd) + "/" + source;
    }
    return ::symlink(target.c_str(), path.c_str()) == 0;
}

std::string last_system_error() { return std::strerror(errno); }
void remove_folder(const std::string &folder) { ::rmdir(folder.c_str()); }
const char folder_separator = '/';

}  // namespace travolen::cli
