// Eight threads convert different forms at the same time, each on its own
// control block, through the real shared libraries; every record must be
// byte for byte what a single-threaded run gives, and that must be the
// example's expected copybook. Built with ThreadSanitizer (tsan preset) it
// also shows any data race between the conversions.
//
//   thread_test EXAMPLES-FOLDER
#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "travolen.h"

namespace {

struct conversion {
    const char *form;
    const char *expected;  // in examples/expected
    uint8_t code_set = RECCR_UTF8_BE;
    bool long_lines = false;
    bool form_names = false;
    bool attr_names = false;
    bool split_national = false;
    bool kind8_alnum = false;
    bool mode1_only = false;
    const char *prefix = nullptr;  // in the code set's encoding
    bool prefix_national = false;
    bool prefix_after = false;
};

// A row per option set, several code sets and both line modes among them.
const std::vector<conversion> conversions = {
    {"order-entry.json", "order-entry.fixed.cpy"},
    {"order-entry.json", "order-entry.long.cpy", RECCR_UTF8_BE, true},
    {"order-entry.json", "order-entry.attr-names.cpy", RECCR_UTF8_BE, false, false, true},
    {"order-entry.json", "order-entry.prefix-after.cpy", RECCR_UTF8_BE, false, false, false, false, false, false,
     "WS", false, true},
    {"customer-inquiry.json", "customer-inquiry.form-names.cpy", RECCR_UTF8_LE, false, true},
    {"customer-inquiry.json", "customer-inquiry.attr-names.sjis.cpy", RECCR_SHIFT_JIS, false, true, true},
    {"customer-inquiry.json", "customer-inquiry.attr-names.eucjp.cpy", RECCR_EUC_JP, false, true, true},
    {"customer-inquiry.json", "customer-inquiry.split.cpy", RECCR_UTF8_BE, false, true, false, true},
    {"customer-inquiry.json", "customer-inquiry.prefix-national.cpy", RECCR_UTF8_BE, false, true, false, false,
     false, false, "\xE7\x94\xBB\xE9\x9D\xA2", true},
    {"sales-report.json", "sales-report.mode2.type8.cpy", RECCR_UTF8_BE, false, false, false, false, true},
    {"sales-report.json", "sales-report.mode1.cpy", RECCR_UTF8_BE, false, false, false, false, false, true},
    {"stock-inquiry.json", "stock-inquiry.long.cpy", RECCR_UTF8_BE, true},
    {"shipment-tracking.json", "shipment-tracking.form-names.long.cpy", RECCR_UTF8_BE, true, true},
};

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The record as the command writes it, or "detail N" after a failure.
std::string convert(const std::string &folder, const conversion &c) {
    const std::string path = folder + "/" + c.form;
    const std::string prefix = c.prefix != nullptr ? c.prefix : "";
    char line[256];
    reccr_ctl ctl{};
    ctl.form_path = path.c_str();
    ctl.code_set = c.code_set;
    ctl.long_lines = c.long_lines ? 1 : 0;
    ctl.national_names = c.form_names ? 1 : 0;
    ctl.attr_names = c.attr_names ? 1 : 0;
    ctl.split_national = c.split_national ? 1 : 0;
    ctl.kind8_alnum = c.kind8_alnum ? 1 : 0;
    ctl.mode1_only = c.mode1_only ? 1 : 0;
    ctl.prefix = prefix.c_str();
    ctl.prefix_len = static_cast<uint16_t>(prefix.size());
    ctl.prefix_national = c.prefix_national ? 1 : 0;
    ctl.prefix_after = c.prefix_after ? 1 : 0;
    ctl.line_out = line;
    ctl.function = RECCR_OPEN;
    if (frreccr(&ctl) != 0) return "open: detail " + std::to_string(ctl.detail);
    std::string text;
    ctl.function = RECCR_NEXT_LINE;
    for (;;) {
        if (frreccr(&ctl) != 0) {
            text = "next line: detail " + std::to_string(ctl.detail);
            break;
        }
        if (ctl.detail == RECCR_END_OF_DATA) break;
        text.append(line, ctl.line_len);
        text.push_back('\n');
    }
    ctl.function = RECCR_CLOSE;
    if (frreccr(&ctl) != 0) return "close: detail " + std::to_string(ctl.detail);
    return text;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: thread_test EXAMPLES-FOLDER\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    const std::string folder = argv[1];
    const std::size_t n = conversions.size();
    int failures = 0;

    // The threads run first, so that the iconv modules are loaded while they
    // run. Each thread walks the table from its own row, so that at every moment
    // the threads convert different forms with different options.
    constexpr int threads = 8;
    constexpr int rounds = 10;
    std::vector<std::vector<std::string>> got(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (std::size_t k = 0; k < n * rounds; ++k) got[t].push_back(convert(folder, conversions[(t + k) % n]));
        });
    }
    for (auto &th : pool) th.join();
    std::vector<std::string> single(n);
    for (std::size_t i = 0; i < n; ++i) {
        single[i] = convert(folder, conversions[i]);
        if (single[i] != read_file(folder + "/expected/" + conversions[i].expected)) {
            std::fprintf(stderr, "single thread: %s differs from %s\n", conversions[i].form, conversions[i].expected);
            ++failures;
        }
    }

    for (int t = 0; t < threads; ++t) {
        for (std::size_t k = 0; k < got[t].size(); ++k) {
            const std::size_t i = (t + k) % n;
            if (got[t][k] != single[i]) {
                std::fprintf(stderr, "thread %d, conversion %zu (%s as %s) differs from the single-threaded run\n", t,
                             k, conversions[i].form, conversions[i].expected);
                ++failures;
            }
        }
    }
    std::printf("%d threads, %zu conversions each: %d differences\n", threads, n * rounds, failures);
    return failures == 0 ? 0 : 1;
}
