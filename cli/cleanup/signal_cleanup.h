// What the command removes when a signal ends it (SIGINT, SIGTERM, SIGHUP):
// the temporary files and private folders it has made and not yet put in
// place or removed, on every thread.
//
//     WatchedPath watch;
//     watch.watch(path);              before the file is made
//     { MakingWatched making;         while it is made
//       ... open, mkdir, symlink ... }
//     ... write, rename or remove it ...
//     watch.forget();                 once it is gone or in place (the destructor does it too)
//
// A path is kept for the handler before the file exists, so that there is
// no moment at which a signal finds a file it does not know of; removing a
// path that was never made does no harm. The handler waits for files being
// made on other threads at that moment, and none is begun after it, so that
// none is made after it has removed them; on the thread that makes one, a
// signal waits for the end of the making. So a file whose path is known only
// once the system has made it (where a link leads) is watched within its
// making:
//
//     { MakingWatched making;
//       ... open (the system makes the file), learn its path, watch.watch(path) }
//
// Any number of paths can be watched at once.
#ifndef TRAVOLEN_CLI_CLEANUP_SIGNAL_CLEANUP_H
#define TRAVOLEN_CLI_CLEANUP_SIGNAL_CLEANUP_H

#include <string>

namespace travolen::cli {

struct KeptPath;
struct WatchSlot;

class WatchedPath {
public:
    WatchedPath() = default;
    WatchedPath(const WatchedPath &) = delete;
    WatchedPath &operator=(const WatchedPath &) = delete;
    ~WatchedPath() { forget(); }

    // Watches path (a file, or with folder an empty folder, removed after
    // the files; ansi: the path is in the ANSI code page). Throws
    // std::bad_alloc, before anything is made.
    void watch(const std::string &path, bool folder = false, bool ansi = false);
    // No longer removed on a signal.
    void forget();

private:
    WatchSlot *slot_ = nullptr;
};

// Marks the making of a watched file or folder on this thread; once a
// signal is being handled, a thread that would begin one waits for the end.
class MakingWatched {
public:
    MakingWatched();
    ~MakingWatched();
    MakingWatched(const MakingWatched &) = delete;
    MakingWatched &operator=(const MakingWatched &) = delete;
};

}  // namespace travolen::cli

#endif
