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

namespace travolen::cli {

FileKind file_kind(const std::string &path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return FileKind::none_or_unknown;
    if (S_ISDIR(st.st_mode)) return FileKind::directory;
    return S_ISREG(st.st_mode) ? FileKind::regular : FileKind::other;
}

std::string follow_links(const std::string &start) {
    std::string path = start;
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

int open_new_file(const std::string &path) { return ::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666); }
std::FILE *stream_of(int fd) { return ::fdopen(fd, "w+b"); }
std::FILE *open_to_read(const std::string &path) { return std::fopen(path.c_str(), "rbe"); }
void close_file(int fd) { ::close(fd); }

// The owner comes first: a change of owner can clear the set-user-ID bits
// that the mode then restores.
void keep_owner_and_mode(int fd, const std::string &old_path) {
    struct stat old;
    if (::stat(old_path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        (void)ignored;
    }
    int ignored = ::fchmod(fd, old.st_mode & 07777);
    (void)ignored;
}

bool sync_file(std::FILE *stream) { return ::fsync(::fileno(stream)) == 0; }
std::FILE *unnamed_temp_file() { return std::tmpfile(); }

std::string replace_file(const std::string &from, const std::string &to, const std::string &shown) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return {};
    return "cannot replace " + shown + ": " + platform::error_text(errno);
}

void remove_file(const std::string &path) { ::unlink(path.c_str()); }
int process_id() { return static_cast<int>(::getpid()); }

bool keep_for_signal(const std::string &path, SignalSafePath &kept) {
    if (path.size() >= sizeof kept.bytes) return false;
    std::memcpy(kept.bytes, path.c_str(), path.size() + 1);
    return true;
}
void remove_kept(const SignalSafePath &kept) { ::unlink(reinterpret_cast<const char *>(kept.bytes)); }

std::span<const int> ending_signals() {
    static const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    return signals;
}

bool make_private_folder(std::string &folder, std::string &problem) {
    const char *tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    std::string pattern = base + "/travolen-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        problem = "cannot make a temporary folder in " + base + ": " + std::strerror(errno);
        return false;
    }
    folder = pattern;
    return true;
}

// A symbolic link to the file; the services read the file itself, and a
// link costs nothing whatever the size of the form.
bool put_form_file(const std::string &source, const std::string &path) {
    std::string target = source;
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
