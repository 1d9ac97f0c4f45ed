// Files, temporary folders and signals on Windows. Paths are UTF-8 (see
// command_platform.h) and go to the wide functions, which take any name.
#include "platform/command_platform.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <csignal>
#include <cstdlib>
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
FileKind file_kind(const std::string &path, bool) {
    const DWORD attributes = GetFileAttributesW(wide_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::none_or_unknown;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::directory : FileKind::regular;
}
std::optional<std::string> opened_file_path(const std::string &path) { return path; }

std::optional<FileId> file_id(const std::string &path, bool follow) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE h = CreateFileW(wide_path(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!known) return std::nullopt;
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

int open_new_file(const std::string &path) {
    return _wopen(wide_path(path).c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _S_IREAD | _S_IWRITE);
}
std::FILE *stream_of(int fd) { return _fdopen(fd, "w+b"); }
std::FILE *open_to_read(const std::string &path) { return _wfopen(wide_path(path).c_str(), L"rb"); }
void close_file(int fd) { _close(fd); }
void keep_owner_and_mode(int, const std::string &) {}
bool sync_file(std::FILE *stream) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)))) != 0;
}
const bool syncs_file_system = false;
bool sync_file_system(const std::string &) { return false; }
// A folder cannot be synced here; the rename is written through instead.
bool sync_folder(const std::string &) { return true; }
std::FILE *unnamed_temp_file() { return nullptr; }
std::FILE *open_for_writing(const std::string &path) { return _wfopen(wide_path(path).c_str(), L"wb"); }

std::string replace_file(const std::string &from, const std::string &to, const std::string &shown) {
    if (MoveFileExW(wide_path(from).c_str(), wide_path(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) return {};
    return "cannot replace " + shown + ": Windows error " + std::to_string(GetLastError());
}

void remove_file(const std::string &path) { _wunlink(wide_path(path).c_str()); }
int process_id() { return _getpid(); }

KeptPath keep_path(const std::string &path, bool folder, bool ansi) {
    const std::wstring wide = ansi ? wide_ansi_path(path) : wide_path(path);
    KeptPath kept;
    kept.folder = folder;
    const auto *first = reinterpret_cast<const unsigned char *>(wide.c_str());
    kept.bytes.assign(first, first + (wide.size() + 1) * sizeof(wchar_t));
    return kept;
}

void remove_kept(const KeptPath &kept) {
    const auto *path = reinterpret_cast<const wchar_t *>(kept.bytes.data());
    if (kept.folder)
        RemoveDirectoryW(path);
    else
        _wunlink(path);
}

// A console's Ctrl+C comes on a thread of its own, which waits for the files
// being made.
void hold_ending_signals(bool) {}

void on_ending_signals(void (*handler)(int)) {
    for (int s : {SIGINT, SIGTERM}) {
        // A signal that the program was started to ignore stays ignored.
        if (std::signal(s, handler) == SIG_IGN) std::signal(s, SIG_IGN);
    }
}

void sleep_a_moment() { Sleep(1); }

void end_by_signal(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    std::_Exit(3);
}

bool temporary_folder(std::string &folder, std::string &problem) {
    char temp[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof temp, temp);
    if (n == 0 || n > MAX_PATH) {
        problem = "cannot find the temporary folder: Windows error " + std::to_string(GetLastError());
        return false;
    }
    folder = temp;
    return true;
}

MadeFolder make_folder(const std::string &path) {
    if (CreateDirectoryA(path.c_str(), nullptr)) return MadeFolder::made;
    return GetLastError() == ERROR_ALREADY_EXISTS ? MadeFolder::name_taken : MadeFolder::failed;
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
