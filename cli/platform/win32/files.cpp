// Files, temporary folders and signals on Windows. Paths are UTF-8 (see
// command_platform.h) and go to the wide functions, which take any name.
#include "platform/command_platform.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/win32/wide_path.h"

namespace travolen::cli {

namespace {

// A path in the ANSI code page for the wide functions.
std::wstring wide_ansi_path(const std::string &text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

}  // namespace

// A file is replaced whatever stands there; links are not followed.
FileKind file_kind(const std::string &) { return FileKind::none_or_unknown; }
std::string follow_links(const std::string &path) { return path; }

int open_new_file(const std::string &path) {
    return _wopen(wide_path(path).c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _S_IREAD | _S_IWRITE);
}
std::FILE *stream_of(int fd) { return _fdopen(fd, "w+b"); }
std::FILE *open_to_read(const std::string &path) { return _wfopen(wide_path(path).c_str(), L"rb"); }
void close_file(int fd) { _close(fd); }
void keep_owner_and_mode(int, const std::string &) {}
bool sync_file(std::FILE *) { return true; }
std::FILE *unnamed_temp_file() { return nullptr; }

std::string replace_file(const std::string &from, const std::string &to, const std::string &shown) {
    if (MoveFileExW(wide_path(from).c_str(), wide_path(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return {};
    return "cannot replace " + shown + ": Windows error " + std::to_string(GetLastError());
}

void remove_file(const std::string &path) { _wunlink(wide_path(path).c_str()); }
int process_id() { return _getpid(); }

bool keep_for_signal(const std::string &path, SignalSafePath &kept) {
    const std::wstring wide = wide_path(path);
    if ((wide.size() + 1) * sizeof(wchar_t) > sizeof kept.bytes) return false;
    std::memcpy(kept.bytes, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return true;
}
void remove_kept(const SignalSafePath &kept) { _wunlink(reinterpret_cast<const wchar_t *>(kept.bytes)); }

std::span<const int> ending_signals() {
    static const int signals[] = {SIGINT, SIGTERM};
    return signals;
}

bool make_private_folder(std::string &folder, std::string &problem) {
    static std::atomic<unsigned> counter{0};
    char temp[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof temp, temp);
    if (n == 0 || n > MAX_PATH) {
        problem = "cannot find the temporary folder: Windows error " + std::to_string(GetLastError());
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        folder = std::string(temp) + "travolen-" + std::to_string(_getpid()) + "-" +
                 std::to_string(counter.fetch_add(1)) + "-" + std::to_string(GetTickCount());
        if (CreateDirectoryA(folder.c_str(), nullptr)) return true;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    problem = "cannot make a temporary folder in " + std::string(temp) + ": Windows error " +
              std::to_string(GetLastError());
    return false;
}

// A copy: links need privileges here. The command's arguments are UTF-8;
// the folder's path is in the ANSI code page, as the record library reads it.
bool put_form_file(const std::string &source, const std::string &path) {
    return CopyFileW(wide_path(source).c_str(), wide_ansi_path(path).c_str(), TRUE) != 0;
}

std::string last_system_error() { return "Windows error " + std::to_string(GetLastError()); }
void remove_folder(const std::string &folder) { RemoveDirectoryA(folder.c_str()); }
const char folder_separator = '\\';

}  // namespace travolen::cli
