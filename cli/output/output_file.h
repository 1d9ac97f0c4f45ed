// Writing the record: line by line into a temporary file, so that memory does
// not grow with the record, and put in place only once it is whole.
//
//     record_output out;
//     if (problem = out.open(path); ...)      "" is standard output
//     ... out.write_line(line, length) for each line ...
//     problem = out.commit();                 nothing is left behind unless it succeeds
//
// A regular file (or a new one) is replaced by renaming the temporary file,
// which stands beside it, over it; the file keeps its permissions and, where
// the system allows, its owner. A regular file that already holds the
// record byte for byte is left untouched (its time stamp too), so that
// builds remake nothing that depends on it. With links followed (-o) the system follows
// a symbolic link as for any program of the user, and the file it leads to
// is replaced; standard output, a FIFO, a device, or a link to a file that
// does not exist yet, is written to directly, from a temporary file of its
// own, once the record is whole. Without (--output-dir), whatever stands at
// the path - a link, a FIFO, a device - is replaced by the new file, never
// written through. A signal that ends the program (SIGINT, SIGTERM, SIGHUP)
// removes the temporary file first.
#ifndef TRAVOLEN_CLI_OUTPUT_OUTPUT_FILE_H
#define TRAVOLEN_CLI_OUTPUT_OUTPUT_FILE_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "cleanup/signal_cleanup.h"

namespace travolen::cli {

// Writes text to standard output. Returns an empty string on success, else
// what went wrong.
std::string write_stdout(std::string_view text);

// Writes the whole text to path as record_output does (below). Returns an
// empty string on success, else what went wrong; path is then as it was.
std::string write_file_replacing(const std::string &path, bool follow, std::string_view text);

class record_output {
public:
    record_output() = default;
    record_output(const record_output &) = delete;
    record_output &operator=(const record_output &) = delete;
    // Removes the temporary file unless the record was committed.
    ~record_output();

    // Prepares the destination: path, or standard output when it is empty;
    // follow: the path's links are followed (as above). Returns "" or what is
    // wrong ("cannot write PATH: ...").
    std::string open(const std::string &path, bool follow);
    // Adds one line and its newline (or, with newline false, text alone).
    // Returns "" or what went wrong.
    std::string write_line(const char *text, std::size_t length, bool newline = true);
    // Puts the whole record in place. Returns "" or what went wrong; the
    // destination is then as it was before (a FIFO or device may have got
    // part of the record).
    std::string commit();

private:
    void discard();
    std::string failure(const char *what) const;

    std::string path_;       // as the user gave it; "" standard output
    std::string target_;     // the file to replace (links followed); "" write directly
    std::string temp_;       // the temporary file beside the target; "" none
    WatchedPath temp_watch_;  // temp_, for the signal handler
    std::FILE *stage_ = nullptr;
    std::string memory_;     // the record, where no temporary file can be had
    bool in_memory_ = false;
    int write_error_ = 0;    // errno of the first failed write
};

}  // namespace travolen::cli

#endif
