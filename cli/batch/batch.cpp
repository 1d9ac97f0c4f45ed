#include "batch/batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace travolen::cli {

unsigned threads_for(const Options &o) {
    unsigned threads = o.jobs > 0 ? static_cast<unsigned>(o.jobs) : std::thread::hardware_concurrency();
    return std::clamp<unsigned>(threads, 1, static_cast<unsigned>(o.form_files.size()));
}

void convert_all(const Run &run, unsigned threads, const std::function<void(Outcome)> &report) {
    const std::vector<std::string> &forms = run.o.form_files;
    if (threads <= 1) {
        for (const std::string &form : forms) report(convert_one_form(run, form));
        return;
    }
    struct Slot {
        bool done = false;
        Outcome outcome;
    };
    std::vector<Slot> slots(forms.size());
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        for (std::size_t i; (i = next.fetch_add(1)) < forms.size();) {
            Outcome outcome = convert_one_form(run, forms[i]);
            {
                std::lock_guard<std::mutex> lock(mutex);
                slots[i].outcome = std::move(outcome);
                slots[i].done = true;
            }
            finished.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    for (Slot &slot : slots) {
        Outcome outcome;
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return slot.done; });
            outcome = std::move(slot.outcome);
        }
        report(std::move(outcome));
    }
    for (std::thread &w : workers) w.join();
}

}  // namespace travolen::cli
