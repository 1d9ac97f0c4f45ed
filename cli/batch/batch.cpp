#include "batch/batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace travolen::cli {

unsigned threads_for(const Options &o) {
    unsigned threads = o.jobs > 0 ? static_cast<unsigned>(o.jobs) : std::thread::hardware_concurrency();
    return std::clamp<unsigned>(threads, 1, static_cast<unsigned>(o.form_files.size()));
}

namespace {

struct Slot {
    bool done = false;
    Outcome outcome;
};

// The forms handed out to the workers, and their outcomes.
struct Work {
    const Run &run;
    std::vector<Slot> slots;
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};

    // Converts forms until none is left; noexcept, so that nothing can leave
    // a worker's thread (convert_one_form tells out of memory as an outcome).
    void convert() noexcept {
        const std::vector<std::string> &forms = run.o.form_files;
        for (std::size_t i; (i = next.fetch_add(1)) < forms.size();) {
            Outcome outcome = convert_one_form(run, forms[i]);
            {
                std::lock_guard<std::mutex> lock(mutex);
                slots[i].outcome = std::move(outcome);
                slots[i].done = true;
            }
            finished.notify_all();
        }
    }
};

// Joins every worker however the report ends (out of memory included): no
// form is handed out any more, and those begun are finished.
struct Workers {
    Work &work;
    std::vector<std::thread> threads;
    ~Workers() {
        work.next.store(work.slots.size());
        for (std::thread &t : threads) t.join();
    }
};

}  // namespace

void convert_all(const Run &run, unsigned threads, const std::function<void(Outcome)> &report) {
    const std::vector<std::string> &forms = run.o.form_files;
    if (threads <= 1) {
        for (const std::string &form : forms) report(convert_one_form(run, form));
        return;
    }
    Work work{run, std::vector<Slot>(forms.size()), {}, {}, {}};
    Workers workers{work, {}};
    // A thread that cannot be started (a limit on processes or threads, no
    // memory) leaves the forms to those that could; with none, this thread
    // converts them all.
    try {
        workers.threads.reserve(threads);
        while (workers.threads.size() < threads) workers.threads.emplace_back(&Work::convert, &work);
    } catch (const std::system_error &) {
    } catch (const std::bad_alloc &) {
    }
    if (workers.threads.size() < threads)
        std::fprintf(stderr, "travolen: warning: %zu of %u threads could be started; the forms are converted %s\n",
                     workers.threads.size(), threads,
                     workers.threads.empty() ? "one at a time" : "on those");
    if (workers.threads.empty()) work.convert();
    for (Slot &slot : work.slots) {
        Outcome outcome;
        {
            std::unique_lock<std::mutex> lock(work.mutex);
            work.finished.wait(lock, [&] { return slot.done; });
            outcome = std::move(slot.outcome);
        }
        report(std::move(outcome));
    }
}

}  // namespace travolen::cli
