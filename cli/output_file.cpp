#include "output_file.h"

#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace travolen::cli {

namespace {

#if defined(_WIN32)
// Paths are UTF-8 on Windows (see command_line.h): the wide functions take
// any name, whatever the ANSI code page.
int open_new(const char *path) {
    return _wopen(wide_path(path).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int write_some(int fd, const char *data, std::size_t size) {
    return _write(fd, data, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
}
int close_fd(int fd) { return _close(fd); }
int process_id() { return _getpid(); }
bool replace_file(const char *from, const char *to) {
    return MoveFileExW(wide_path(from).c_str(), wide_path(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
std::string replace_failure(const std::string &path) {
    return "cannot replace " + path + ": Windows error " + std::to_string(GetLastError());
}
void remove_file(const std::string &path) { _wremove(wide_path(path).c_str()); }
#else
int open_new(const char *path) { return ::open(path, O_CREAT | O_EXCL | O_WRONLY, 0666); }
long write_some(int fd, const char *data, std::size_t size) { return ::write(fd, data, size); }
int close_fd(int fd) { return ::close(fd); }
int process_id() { return static_cast<int>(::getpid()); }
bool replace_file(const char *from, const char *to) { return std::rename(from, to) == 0; }
std::string replace_failure(const std::string &path) {
    return "cannot replace " + path + ": " + std::strerror(errno);
}
void remove_file(const std::string &path) { std::remove(path.c_str()); }
#endif

std::string describe_errno(const std::string &what, const std::string &path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

void set_binary_stdout() {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

std::string write_stdout(std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        return std::string("cannot write to standard output: ") + std::strerror(errno);
    if (std::fflush(stdout) != 0)
        return std::string("cannot write to standard output: ") + std::strerror(errno);
    return {};
}

std::string write_file_replacing(const std::string &path, std::string_view text) {
    // The temporary file stands in the same folder as the target, so that the
    // rename never crosses file systems and either the old or the new file is
    // there at every moment.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp-" + std::to_string(process_id()) + "-" + std::to_string(attempt);
        fd = open_new(temp.c_str());
        if (fd < 0 && errno != EEXIST) return describe_errno("cannot write", path);
    }
    if (fd < 0) return describe_errno("cannot write", path);

    std::size_t done = 0;
    while (done < text.size()) {
        auto n = write_some(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            std::string message = describe_errno("cannot write", path);
            close_fd(fd);
            remove_file(temp);
            return message;
        }
        done += static_cast<std::size_t>(n);
    }
    if (close_fd(fd) != 0) {
        std::string message = describe_errno("cannot write", path);
        remove_file(temp);
        return message;
    }
    if (!replace_file(temp.c_str(), path.c_str())) {
        std::string message = replace_failure(path);
        remove_file(temp);
        return message;
    }
    return {};
}

}  // namespace travolen::cli
