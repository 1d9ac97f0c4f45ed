#include "cleanup/signal_cleanup.h"

#include <atomic>
#include <mutex>

#include "platform/command_platform.h"

namespace travolen::cli {

// The handler may neither allocate nor take a lock: it walks blocks of
// slots, each an atomic pointer to a kept path. A block is added (never
// removed) when all are taken, so that any number can be watched.
struct WatchSlot {
    std::atomic<KeptPath *> kept{nullptr};
};

namespace {

constexpr int block_slots = 64;
struct Block {
    WatchSlot slots[block_slots];
    std::atomic<Block *> next{nullptr};
};
Block first_block;
// Set by the handler: a path forgotten from now on is left to the end of the
// program rather than freed, since the handler may be reading it.
std::atomic<bool> ending{false};
// Threads between the beginning and the end of making a watched file.
std::atomic<int> making{0};
thread_local bool making_here = false;
// How long the handler waits for the files being made on other threads.
constexpr int wait_for_making_ms = 1000;

extern "C" void remove_watched_and_end(int signal_number) {
    ending.store(true);
    // A thread interrupted here while making a file does not go on with it.
    const int own = making_here ? 1 : 0;
    for (int waited = 0; making.load() > own && waited < wait_for_making_ms; ++waited) sleep_a_moment();
    // The files first, then the folders that held them.
    for (bool folders : {false, true}) {
        for (Block *b = &first_block; b != nullptr; b = b->next.load()) {
            for (WatchSlot &slot : b->slots) {
                const KeptPath *kept = slot.kept.load();
                if (kept != nullptr && kept->folder == folders) remove_kept(*kept);
            }
        }
    }
    end_by_signal(signal_number);
}

WatchSlot *take_slot(KeptPath *kept) {
    for (Block *b = &first_block;;) {
        for (WatchSlot &slot : b->slots) {
            KeptPath *expected = nullptr;
            if (slot.kept.compare_exchange_strong(expected, kept)) return &slot;
        }
        Block *next = b->next.load();
        if (next == nullptr) {
            Block *fresh = new Block;
            if (b->next.compare_exchange_strong(next, fresh))
                next = fresh;
            else
                delete fresh;  // another thread added one first: next is it
        }
        b = next;
    }
}

}  // namespace

void WatchedPath::watch(const std::string &path, bool folder, bool ansi) {
    static std::once_flag installed;
    std::call_once(installed, [] { on_ending_signals(remove_watched_and_end); });
    forget();
    KeptPath *kept = new KeptPath(keep_path(path, folder, ansi));
    try {
        slot_ = take_slot(kept);
    } catch (...) {
        delete kept;
        throw;
    }
}

void WatchedPath::forget() {
    if (slot_ == nullptr) return;
    KeptPath *kept = slot_->kept.exchange(nullptr);
    slot_ = nullptr;
    if (!ending.load()) delete kept;
}

MakingWatched::MakingWatched() {
    // A signal on this thread waits for the end of the making, so that a
    // file whose path is had only once it is made is watched first.
    hold_ending_signals(true);
    making_here = true;
    making.fetch_add(1);
    if (ending.load()) {
        making.fetch_sub(1);
        for (;;) sleep_a_moment();  // the handler ends the program
    }
}

MakingWatched::~MakingWatched() {
    making.fetch_sub(1);
    making_here = false;
    hold_ending_signals(false);
}

}  // namespace travolen::cli
