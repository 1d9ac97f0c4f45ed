/*
 * Puts a form under a chosen record name in a private temporary folder and clears it away again.
 * Both factory functions create the object first, then the folder, then NAME.json inside it, so
 * that an early return destroys the object and its destructor removes the folder. The members
 * path_ and folder_ tell the destructor what to remove, which is why a failed step empties path_.
 * The record-name functions stand apart: one cuts a name out of a path, the other refuses names
 * that cannot serve.
 */
#include "named_form.h"

#include "platform/platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace travolen::cli {
namespace {

// In bytes; with ".json" added, the longest file name made here has 205.
constexpr std::size_t max_name_bytes = 200;

#if defined(_WIN32)
// A new folder under the user's temporary folder, named so that no other
// process or thread picks the same.
bool make_private_folder(std::string &folder, std::string &problem) {
    // Shared by all threads, so two of them never build the same name; the process id and the tick
    // count in the name keep processes apart.
    static std::atomic<unsigned> counter{0};
    char temp[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof temp, temp);
    // A result above MAX_PATH is the size the call would have needed, and temp then holds no path.
    if (n == 0 || n > MAX_PATH) {
        problem = "cannot find the temporary folder: Windows error " + std::to_string(GetLastError());
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        folder = std::string(temp) + "travolen-" + std::to_string(_getpid()) + "-" +
                 std::to_string(counter.fetch_add(1)) + "-" + std::to_string(GetTickCount());
        if (CreateDirectoryA(folder.c_str(), nullptr)) return true;
        // Only a name already in use is worth another try with the next counter value; other
        // errors would come back each time.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    problem = "cannot make a temporary folder in " + std::string(temp) + ": Windows error " +
              std::to_string(GetLastError());
    return false;
}
std::wstring widen(const std::string &text, UINT code_page) {
    // The size is passed without a final zero, so n counts only the text, and a failed or empty
    // conversion gives an empty string.
    int n = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}
// The command's arguments are UTF-8 on Windows; the folder's path is in the
// ANSI code page, as the record library reads it.
bool put_form_file(const std::string &source, const std::string &path) {
    // TRUE makes the copy fail rather than overwrite a file that is already there.
    return CopyFileW(widen(source, CP_UTF8).c_str(), widen(path, CP_ACP).c_str(), TRUE) != 0;
}
std::string last_error() { return "Windows error " + std::to_string(GetLastError()); }
void remove_folder(const std::string &folder) { RemoveDirectoryA(folder.c_str()); }
constexpr char separator = '\\';
#else
bool make_private_folder(std::string &folder, std::string &problem) {
    const char *tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    std::string pattern = base + "/travolen-XXXXXX";
    // mkdtemp writes the chosen letters over the six X in place, so pattern holds the real path
    // afterwards, and makes the folder open to its owner only.
    if (::mkdtemp(pattern.data()) == nullptr) {
        problem = "cannot make a temporary folder in " + base + ": " + std::strerror(errno);
        return false;
    }
    // Set only on success: after a failure folder_ stays empty and the destructor has nothing to
    // remove.
    folder = pattern;
    return true;
}
// A symbolic link to the file; the services read the file itself, and a
// link costs nothing whatever the size of the form.
bool put_form_file(const std::string &source, const std::string &path) {
    std::string target = source;
    // A relative link target is looked up from the link's own folder, not the current one, so it
    // is made absolute first: forms/a.json given in /home/u becomes /home/u/forms/a.json.
    if (target.empty() || target.front() != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return false;
        target = std::string(cwd) + "/" + source;
    }
    return ::symlink(target.c_str(), path.c_str()) == 0;
}
std::string last_error() { return std::strerror(errno); }
void remove_folder(const std::string &folder) { ::rmdir(folder.c_str()); }
constexpr char separator = '/';
#endif

bool write_bytes(const std::string &path, std::string_view bytes) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only now, so a full disk can show up here after fwrite
    // succeeded.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(path.c_str());
    return ok;
}

// Bytes of the character at `i` of a path as the command holds it. On Windows
// the command keeps its arguments in UTF-8, where no byte of a multibyte
// character is a separator, a period or a space; elsewhere they are in the
// locale's encoding, whose double-byte characters may end in such a byte.
std::size_t character_bytes(std::string_view path, std::size_t i) {
#if defined(_WIN32)
    (void)path;
    (void)i;
    return 1;
#else
    // A lead byte at the very end counts as one byte, so a step never goes past the end of the
    // path.
    return travolen::platform::is_ansi_lead_byte(static_cast<unsigned char>(path[i])) && i + 1 < path.size() ? 2 : 1;
#endif
}

}  // namespace

// Works in two passes: the last separator fixes the start, then the first period or space after it
// fixes the end. For /forms/ORDER.v2.json the start is 7 and the name ORDER; a file name that
// begins with a period gives an empty name. Both passes move by whole characters, so a trail byte
// that looks like a separator is not taken for one.
std::string record_name_of_path(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += character_bytes(path, i))
        if (path[i] == '/' || path[i] == '\\' || path[i] == ':') start = i + 1;
    std::size_t end = start;
    while (end < path.size() && path[end] != '.' && path[end] != ' ') end += character_bytes(path, end);
    return std::string(path.substr(start, std::min(end, path.size()) - start));
}

std::string record_name_problem(std::string_view name) {
    if (name.empty()) return "the record name is empty";
    if (name.size() > max_name_bytes)
        return "the record name is " + std::to_string(name.size()) + " bytes long; at most " +
               std::to_string(max_name_bytes) + " can be used";
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return "the record name holds a control character";
        // strchr would also find a zero byte, at the end of the list; the test above has already
        // refused it.
        if (std::strchr(" ./\\:*?\"<>|", c) != nullptr)
            return std::string("the record name holds '") + c +
                   "', which a record named after a file cannot hold";
    }
    return {};
}

std::unique_ptr<NamedForm> NamedForm::for_file(const std::string &source, const std::string &name,
                                               std::string &problem) {
    std::unique_ptr<NamedForm> form(new NamedForm);
    if (!make_private_folder(form->folder_, problem)) return nullptr;
    form->path_ = form->folder_ + separator + name + ".json";
    if (!put_form_file(source, form->path_)) {
        problem = "cannot put " + source + " in " + form->folder_ + ": " + last_error();
        // No file was put there, so the destructor is left with the folder alone.
        form->path_.clear();
        return nullptr;
    }
    return form;
}

std::unique_ptr<NamedForm> NamedForm::for_bytes(std::string_view bytes, const std::string &name,
                                                std::string &problem) {
    std::unique_ptr<NamedForm> form(new NamedForm);
    if (!make_private_folder(form->folder_, problem)) return nullptr;
    form->path_ = form->folder_ + separator + name + ".json";
    if (!write_bytes(form->path_, bytes)) {
        problem = "cannot write the form to " + form->path_ + ": " + std::strerror(errno);
        form->path_.clear();
        return nullptr;
    }
    return form;
}

NamedForm::~NamedForm() {
    // The file goes first, since only an empty folder can be removed. For a symbolic link this
    // removes the link and leaves the user's form alone.
    if (!path_.empty()) std::remove(path_.c_str());
    if (!folder_.empty()) remove_folder(folder_);
}

std::string NamedForm::mention(std::string message, const std::string &shown) const {
    // An empty path would be found at every position, and the loop would not end.
    if (path_.empty()) return message;
    // The search goes on behind the inserted text, so a shown name that itself contains the path
    // is not replaced again.
    for (std::size_t at = message.find(path_); at != std::string::npos; at = message.find(path_, at + shown.size()))
        message.replace(at, path_.size(), shown);
    return message;
}

}  // namespace travolen::cli
