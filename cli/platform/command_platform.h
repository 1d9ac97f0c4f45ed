// What the command needs of the system, one implementation a platform
// (posix/, win32/): its arguments, the standard streams, the files it writes
// and the temporary files and folders it makes, and where its libraries were
// loaded from.
//
// Paths and arguments are strings of bytes: on Windows the arguments are
// taken from the wide command line and kept as UTF-8, so that a file name or
// a prefix in any script arrives whole, and the file functions here take
// UTF-8; elsewhere they are the bytes given, in the locale's encoding.
#ifndef TRAVOLEN_CLI_PLATFORM_COMMAND_PLATFORM_H
#define TRAVOLEN_CLI_PLATFORM_COMMAND_PLATFORM_H

#include <cstddef>
#include <cstdio>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace travolen::cli {

// ---- arguments ---------------------------------------------------------------

class Arguments {
public:
    explicit Arguments(std::vector<std::string> texts) : texts_(std::move(texts)) {
        for (std::string &t : texts_) pointers_.push_back(t.data());
        pointers_.push_back(nullptr);
    }
    Arguments(const Arguments &) = delete;
    Arguments &operator=(const Arguments &) = delete;
    int count() const { return static_cast<int>(texts_.size()); }
    char **values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char *> pointers_;  // argv-style: one per text, then nullptr
};

Arguments command_arguments(int argc, char **argv);

// The result of a platform conversion; one that could not be made at all
// (no memory) throws std::bad_alloc, so that it is reported as out of memory
// and never as text that is not valid.
inline int checked_conversion(int converted) {
    if (converted == travolen::platform::conversion_failed) throw std::bad_alloc();
    return converted;
}

// An argument's text as UTF-16; nothing when it is not valid text in the
// encoding of the arguments.
std::optional<std::u16string> argument_to_utf16(std::string_view text);

// A path given as an argument, in the ANSI code page, as the record library
// and the services open it; nothing when its name cannot be written there.
std::optional<std::string> ansi_path(const std::string &path);

// True where the arguments are in the ANSI code page (the locale's
// encoding), whose double-byte characters may end in a separator, a period
// or a space; false where they are UTF-8.
bool arguments_in_ansi_code_page();

// Bytes of the character at text[i] (a byte of 0x80 or more) in the encoding
// the command's messages are shown in: the locale's, UTF-8 on Windows; 0
// when no valid character begins there. A multibyte character may hold a
// byte below 0x80 after its first.
std::size_t shown_character_bytes(std::string_view text, std::size_t i);

// ---- memory ----------------------------------------------------------------------

// Has the allocator keep the memory the command frees for the command's own
// later allocations, where the platform hands large blocks back to the
// system at once; called first in main. Nothing elsewhere.
void keep_freed_memory();

// ---- standard streams ----------------------------------------------------------

// Puts standard input and output into binary mode where the platform would
// otherwise turn "\r\n" into "\n" and back.
void set_binary_stdin();
void set_binary_stdout();

// ---- files the command writes ------------------------------------------------------

// What stands at a path before it is written.
enum class FileKind {
    none_or_unknown,  // nothing, or the platform does not tell
    regular,          // a regular file
    directory,        // cannot be written
    link,             // a symbolic link (only when links are not followed)
    other             // a FIFO, a device or a socket
};
// What the path names: with follow, what the system opens for the user (its
// links followed by the system, with its guards); without, the entry itself.
FileKind file_kind(const std::string &path, bool follow);

// Which file a path names, to tell whether two paths name the same file.
struct FileId {
    unsigned long long device = 0;
    unsigned long long index = 0;
    bool operator==(const FileId &) const = default;
};
// With follow the file the system opens for the user, else the entry itself;
// nothing when there is none (or the platform cannot tell).
std::optional<FileId> file_id(const std::string &path, bool follow);

// The path of the existing file that `path` opens once the system has
// followed its symbolic links for the user: the system opens it (so that its
// guards on links in shared folders apply), and the name is taken only when
// it names that same file. Nothing, with errno set, when the system refuses,
// the file does not exist, or the name cannot be told.
std::optional<std::string> opened_file_path(const std::string &path);

// Creates a new file for writing and reading back (it must not exist, and a
// link in its place is not followed; errno EEXIST then); the descriptor, or
// -1 with errno set.
int open_new_file(const std::string &path);
// A stream on such a file, for writing and reading back.
std::FILE *stream_of(int fd);
// An existing file opened for reading, or null.
std::FILE *open_to_read(const std::string &path);
void close_file(int fd);
// Gives the new file at fd the owner (where the system allows it) and the
// permissions of the regular file at old_path, if there is one (the entry
// itself: a link there is not followed).
void keep_owner_and_mode(int fd, const std::string &old_path);
// Puts what was written to the stream on the disk; true when done (or not
// needed).
bool sync_file(std::FILE *stream);
// Where one sync of a folder's whole file system is had (Linux), the records
// beside their files are synced so, once for all those finished before it,
// rather than each on its own: on a busy disk one sync costs about what a
// few of the files' own do.
extern const bool syncs_file_system;
// Puts everything written to the file system that holds the folder on the
// disk; true when done. errno is set when it fails.
bool sync_file_system(const std::string &folder);
// Puts the folder's entries (the renames in it) on the disk; true when done
// or where a rename is already on the disk when it returns. errno is set
// when it fails.
bool sync_folder(const std::string &folder);
// An unnamed temporary file that is gone when closed, or null where the
// platform has none to offer (the record then waits in memory).
std::FILE *unnamed_temp_file();
// Opens a file that is written to where it stands (a FIFO, a device, a file
// a link leads to); null with errno set.
std::FILE *open_for_writing(const std::string &path);
// Renames from over to (the entry at `to` is replaced, whatever it is);
// "" or what went wrong ("cannot replace SHOWN: ...").
std::string replace_file(const std::string &from, const std::string &to, const std::string &shown);
void remove_file(const std::string &path);
int process_id();

// ---- what a signal that ends the program leaves ------------------------------------

// A path kept for the signal handler, in the form the system's functions
// take: the handler may neither allocate nor take a lock, so it is made
// before the file or folder it names exists.
struct KeptPath {
    bool folder = false;
    std::vector<unsigned char> bytes;  // the system's form, ended by a zero
};
// The path kept (ansi: the path is in the ANSI code page, as the private
// folder's paths are, rather than in the encoding of the arguments). Throws
// std::bad_alloc.
KeptPath keep_path(const std::string &path, bool folder, bool ansi);
// Removes the file or the (empty) folder at a kept path; safe in a signal
// handler.
void remove_kept(const KeptPath &kept);
// Has `handler` called on each signal that ends the program (one at a time),
// unless the program was started with that signal ignored.
void on_ending_signals(void (*handler)(int));
// Holds back (hold true) or lets through again (false) the signals that end
// the program on the calling thread: one that comes while they are held
// waits, and is handled when they are let through or on another thread.
// Nothing where those signals are handled on a thread of their own.
void hold_ending_signals(bool hold);
// Waits a millisecond; safe in a signal handler.
void sleep_a_moment();
// Ends the program by the signal, as it would have ended without a handler.
[[noreturn]] void end_by_signal(int signal_number);

// ---- temporary folders ---------------------------------------------------------------

// The user's temporary folder, with the separator at its end; false with
// `problem` set when there is none.
bool temporary_folder(std::string &folder, std::string &problem);
// Makes a folder that only the user can enter (in the ANSI code page on
// Windows, where the record library reads it); last_system_error() tells
// why one could not be made.
enum class MadeFolder { made, name_taken, failed };
MadeFolder make_folder(const std::string &path);
// Puts the form file at `source` (a path as given) at `path` (in the private
// folder): a symbolic link where one costs nothing, else a copy.
bool put_form_file(const std::string &source, const std::string &path);
// What went wrong in the last call above.
std::string last_system_error();
void remove_folder(const std::string &folder);
// The separator of a folder and its files.
extern const char folder_separator;

// ---- documentation ----------------------------------------------------------------

// The last lines of the help: where the installed documentation is.
extern const std::string_view documentation_pointer;

// ---- the libraries loaded -----------------------------------------------------------------

// "LABEL VERSION (FILE)" for the library that holds `symbol` (named
// `windows_name` on Windows), ended by a newline; "LABEL unknown" when the
// system cannot tell.
std::string loaded_library_line(const char *label, const wchar_t *windows_name, const void *symbol);

}  // namespace travolen::cli

#endif
