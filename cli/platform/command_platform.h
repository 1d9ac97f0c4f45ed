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
#include <vector>

#include "platform/platform.h"

namespace travolen::cli {

// ---- arguments ---------------------------------------------------------------

struct Arguments {
    std::vector<std::string> texts;
    std::vector<char *> pointers;  // argv-style: one per text, then nullptr
    int count() const { return static_cast<int>(texts.size()); }
    char **values() { return pointers.data(); }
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

// Bytes of the character at path[i] of a path as the command holds it (1 or
// 2): where the arguments are in the locale's encoding, a double-byte
// character may end in a separator, a period or a space.
std::size_t path_character_bytes(std::string_view path, std::size_t i);

// ---- standard streams ----------------------------------------------------------

// Puts standard input and output into binary mode where the platform would
// otherwise turn "\r\n" into "\n" and back.
void set_binary_stdin();
void set_binary_stdout();

// ---- files the command writes ------------------------------------------------------

// What stands at a path before it is written.
enum class FileKind {
    none_or_unknown,  // nothing, or the platform does not tell
    regular,          // a regular file: it is replaced
    directory,        // cannot be written
    other             // a FIFO, a device or a socket: written to, never replaced
};
FileKind file_kind(const std::string &path);

// The file a path names once its symbolic links are followed; a link to a
// file that does not exist yet gives that file.
std::string follow_links(const std::string &path);

// Creates a new file for writing and reading back (it must not exist; errno
// EEXIST when it does); the descriptor, or -1 with errno set.
int open_new_file(const std::string &path);
// A stream on such a file, for writing and reading back.
std::FILE *stream_of(int fd);
// An existing file opened for reading, or null.
std::FILE *open_to_read(const std::string &path);
void close_file(int fd);
// Gives the new file at fd the owner (where the system allows it) and the
// permissions of the regular file at old_path, if there is one.
void keep_owner_and_mode(int fd, const std::string &old_path);
// Puts what was written to the stream on the disk; true when done (or not
// needed).
bool sync_file(std::FILE *stream);
// An unnamed temporary file that is gone when closed, or null where the
// platform has none to offer (the record then waits in memory).
std::FILE *unnamed_temp_file();
// Renames from over to; "" or what went wrong ("cannot replace SHOWN: ...").
std::string replace_file(const std::string &from, const std::string &to, const std::string &shown);
void remove_file(const std::string &path);
int process_id();

// A path kept for the signal handler, in the form the system's functions
// take, in a fixed buffer: the handler may neither allocate nor take a lock.
struct SignalSafePath {
    alignas(wchar_t) unsigned char bytes[4096 * sizeof(wchar_t)];
};
// Fills `kept` with the path; false when it is too long to keep.
bool keep_for_signal(const std::string &path, SignalSafePath &kept);
// Removes the file at a kept path; safe in a signal handler.
void remove_kept(const SignalSafePath &kept);
// The signals that end the program and after which its temporary files go.
std::span<const int> ending_signals();

// ---- temporary folders ---------------------------------------------------------------

// A new folder under the user's temporary folder, named so that no other
// process or thread picks the same; false with `problem` set when none can
// be made.
bool make_private_folder(std::string &folder, std::string &problem);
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
