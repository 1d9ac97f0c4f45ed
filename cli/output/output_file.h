// Writing the record: line by line into a temporary file, so that memory does
// not grow with the record, and put in place only once it is whole.
//
//     record_output out;
//     if (problem = out.open(path); ...)      "" is standard output
//     ... out.write_line(line, length) for each line ...
//     problem = out.finish();                 the record whole and on disk
//     problem = out.put_in_place();           then renamed over the file
//     ... once every record is in place: sync_folders({out.folder(), ...})
//
// Nothing is left behind unless both succeed. The steps are apart so that
// the records of many forms are synced at once (on Linux by a sync of the
// file system, which covers all records finished before it; elsewhere on
// the threads that wrote them) and put in place one after another in the
// order of the forms; a folder is synced once, after all of its renames.
// A crash at any moment leaves each file either as it was or whole with its
// new record.
//
// A regular file (or a new one) is replaced by renaming the temporary file,
// which stands beside it, over it; the file keeps its permissions and, where
// the system allows, its owner. A regular file that already holds the
// record byte for byte is left untouched (its time stamp too), so that
// builds remake nothing that depends on it. With links followed (-o) the system follows
// a symbolic link as for any program of the user, and the file it leads to
// is replaced; standard output, a FIFO, a device, or a link to a file that
// does not exist yet, is written to directly, from a temporary file of its
// own, once the record is whole. The file the system makes where such a link
// leads is removed again when the record cannot be written whole, or when a
// signal comes before it is. Without (--output-dir), whatever stands at
// the path - a link, a FIFO, a device - is replaced by the new file, never
// written through. A signal that ends the program (SIGINT, SIGTERM, SIGHUP)
// removes the temporary file first.
#ifndef TRAVOLEN_CLI_OUTPUT_OUTPUT_FILE_H
#define TRAVOLEN_CLI_OUTPUT_OUTPUT_FILE_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/signal_cleanup.h"
#include "platform/command_platform.h"

namespace travolen::cli {

// Writes text to standard output. Returns an empty string on success, else
// what went wrong.
std::string write_stdout(std::string_view text);

// Syncs each folder, so that the renames in it survive a crash. Returns ""
// or what went wrong ("cannot write the folder DIR: ...").
std::string sync_folders(const std::vector<std::string> &folders);

class record_output {
public:
    record_output() = default;
    record_output(const record_output &) = delete;
    record_output &operator=(const record_output &) = delete;
    // Removes the temporary file unless the record was put in place.
    ~record_output();

    // Prepares the destination: path, or standard output when it is empty;
    // follow: the path's links are followed (as above). Returns "" or what is
    // wrong ("cannot write PATH: ...").
    std::string open(const std::string &path, bool follow);
    // Adds one line and its newline (or, with newline false, text alone).
    // Returns "" or what went wrong.
    std::string write_line(const char *text, std::size_t length, bool newline = true);
    // Adds text of whole lines (the last may lack its newline).
    std::string write_text(std::string_view text);
    // One record of many: where the system has one, a sync of the file
    // system covers it with the others; a record alone is synced alone,
    // which costs less than syncing all that others wrote.
    void share_sync() { share_sync_ = true; }
    // Ends the record: a file to replace is flushed and synced to disk (or,
    // when it already holds these bytes, left as it is and the temporary
    // file removed); standard output, a FIFO or a device is written. Returns
    // "" or what went wrong; the destination is then as it was before (a
    // FIFO or device may have got part of the record).
    std::string finish();
    // A finished record is waiting to be put in place.
    bool ready() const { return ready_; }
    // Renames a ready record over its file, once it is on the disk; nothing
    // when none is ready.
    // Returns "" or what went wrong; the file is then as it was before.
    std::string put_in_place();
    // The folder of the file replaced, to be synced once its record is in
    // place.
    std::string folder() const;

private:
    void discard();
    // Opens path_ where it leads to a file that does not exist yet: the
    // system makes it, and it is watched for removal at once. Null, with
    // errno set, when it cannot be made or its path cannot be told.
    std::FILE *create_where_link_leads();
    void forget_created();
    bool by_file_system() const { return share_sync_ && syncs_file_system; }
    std::string failure(const char *what) const;

    std::string path_;       // as the user gave it; "" standard output
    std::string target_;     // the file to replace (links followed); "" write directly
    std::string temp_;       // the temporary file beside the target; "" none
    WatchedPath temp_watch_;  // temp_, for the signal handler
    bool creates_ = false;   // written directly, to a file the system makes where a link leads
    std::string created_;    // that file, once made and until the record in it is whole
    WatchedPath created_watch_;  // created_, for the signal handler
    std::FILE *stage_ = nullptr;
    std::string memory_;     // the record, where no temporary file can be had
    bool in_memory_ = false;
    int write_error_ = 0;    // errno of the first failed write
    bool share_sync_ = false;
    unsigned long finished_ = 0;  // its number among the records finished
    bool ready_ = false;     // finished, synced and closed; temp_ waits to be renamed
};

}  // namespace travolen::cli

#endif
