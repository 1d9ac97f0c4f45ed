// Converts a synthetic form of 10,000 items (every item class, attribute
// areas of 3 and 5 bytes, OCCURS wrappers, national names) through frreccr
// in both line modes. Reports nanoseconds per delivered line and, as a
// floor, the time to memcpy the same bytes line by line, with the ratio: the
// fastest run of each side and, beside it, the median run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "memory_services.h"
#include "travolen.h"

namespace {

constexpr int item_count = 10000;

// A counted name: length byte, flag, text (flag 0: UTF-16LE).
std::string counted(std::u16string_view text) {
    std::string raw;
    raw += static_cast<char>(text.size() * 2);
    raw += '\0';
    for (char16_t c : text) {
        raw += static_cast<char>(c & 0xFF);
        raw += static_cast<char>(c >> 8);
    }
    return raw;
}

std::string counted_single(std::string_view text) {
    std::string raw;
    raw += static_cast<char>(text.size());
    raw += '\1';
    raw += text;
    return raw;
}

bench::memory_form make_form(uint8_t attr_flags) {
    bench::memory_form form;
    form.header.attr_flags = attr_flags;
    form.header.name_format = 0x01;
    form.record_name = counted(u"受注画面");
    static const char16_t *national_names[] = {u"顧客番号", u"受注日", u"金額", u"商品名称", u"数量"};
    uint8_t raw_level = 1;
    for (int i = 0; i < item_count; ++i) {
        bench::memory_item item;
        item_info &info = item.info;
        int kind = i % 10;
        // Groups open a level below; every tenth item goes back to the top.
        if (kind == 0) raw_level = 1;
        info.raw_level = raw_level;
        std::string id(1, 'I');
        id += std::to_string(i % 100000);
        std::memcpy(info.item_name, id.data(), std::min<std::size_t>(id.size(), sizeof info.item_name));
        switch (kind) {
        case 0: case 5: info.data_class = 16; raw_level = static_cast<uint8_t>(raw_level + 1); break;  // group
        case 1: case 6: info.data_class = 0; info.data_len = 20; break;                                 // alphanumeric
        case 2: info.data_class = 1; info.data_len = 9; info.decimals = 2; info.item_flags = 0x1000; break;
        case 3: case 8: info.data_class = 2; info.data_len = 16; break;  // national
        case 4: info.data_class = 32; info.data_len = 4; break;        // filler
        default: info.data_class = 1; info.data_len = 5; break;
        }
        if (kind == 6 || kind == 8) info.occurs_count = static_cast<uint16_t>(1 + i % 12);
        item.raw_name = i % 2 == 0 ? counted(national_names[i % 5]) : counted_single(id);
        form.items.push_back(std::move(item));
    }
    return form;
}

struct run_result {
    long lines = 0;
    long bytes = 0;
};

// One whole conversion: open, every line, close.
run_result convert(reccr_ctl &ctl) {
    run_result r;
    ctl.function = RECCR_OPEN;
    if (frreccr(&ctl) != 0) return r;
    ctl.function = RECCR_NEXT_LINE;
    while (frreccr(&ctl) == 0 && ctl.detail != RECCR_END_OF_DATA) {
        ++r.lines;
        r.bytes += ctl.line_len;
    }
    ctl.function = RECCR_CLOSE;
    frreccr(&ctl);
    return r;
}

// The floor: lines copied one by one into the caller's buffer. Not inlined,
// so that an instruction count can name it beside frreccr. Its loop was seen
// 10% slower or faster with nothing changed but where the linker put it;
// starting it on a cache line of its own keeps the floor where it is
// whatever the library's code does around it.
[[gnu::noinline, gnu::aligned(64)]] void copy_floor(char *out, const char *from, long lines, long line_bytes) {
    for (long i = 0; i < lines; ++i) {
        std::memcpy(out, from, static_cast<std::size_t>(line_bytes));
        benchmark::ClobberMemory();
        from += line_bytes;
    }
}

void conversion(benchmark::State &state) {
    uint8_t long_lines = static_cast<uint8_t>(state.range(0));
    uint8_t attr_flags = static_cast<uint8_t>(state.range(1));
    bench::memory_form form = make_form(attr_flags);
    bench::use_form(&form);
    char out[256];
    reccr_ctl ctl{};
    ctl.form_path = "/forms/order.json";
    ctl.code_set = RECCR_UTF8_LE;
    ctl.long_lines = long_lines;
    ctl.national_names = 1;
    ctl.attr_names = 1;
    ctl.line_out = out;

    // Each repetition converts the form once and then copies the same
    // bytes once, so both sides see the same load of the machine; the
    // minimum of each side is the figure least disturbed by other work, the
    // median is shown beside it.
    run_result last = convert(ctl);
    if (last.lines == 0) {
        state.SkipWithError("the form did not convert");
        return;
    }
    // The floor: the same number of lines of the same total size, each
    // copied with memcpy into the caller's buffer.
    std::vector<char> page(static_cast<std::size_t>(last.bytes) + 256, ' ');
    const long line_bytes = last.bytes / last.lines;
    using clock = std::chrono::steady_clock;
    auto ns_since = [](clock::time_point t) { return std::chrono::duration<double, std::nano>(clock::now() - t).count(); };
    std::vector<double> ours;
    std::vector<double> floor;
    for (auto _ : state) {
        auto began = clock::now();
        last = convert(ctl);
        benchmark::DoNotOptimize(out);
        ours.push_back(ns_since(began));
        began = clock::now();
        copy_floor(out, page.data(), last.lines, line_bytes);
        floor.push_back(ns_since(began));
    }
    auto per_line = [&](std::vector<double> &runs, bool median) {
        std::sort(runs.begin(), runs.end());
        double run = median ? runs[runs.size() / 2] : runs.front();
        return run / static_cast<double>(last.lines);
    };
    const double line_ns = per_line(ours, false);
    const double floor_ns = per_line(floor, false);
    const double line_median_ns = per_line(ours, true);
    const double floor_median_ns = per_line(floor, true);

    state.counters["lines"] = static_cast<double>(last.lines);
    state.counters["ns_per_line"] = line_ns;
    state.counters["memcpy_ns_per_line"] = floor_ns;
    state.counters["ratio"] = line_ns / floor_ns;
    state.counters["median_ns_per_line"] = line_median_ns;
    state.counters["median_memcpy_ns_per_line"] = floor_median_ns;
    state.counters["median_ratio"] = line_median_ns / floor_median_ns;
    state.counters["lines_per_s"] = 1e9 / line_ns;
}

}  // namespace

// Arguments: long_lines, form header byte 2 (0x08: three attribute bytes,
// 0x0a: five).
BENCHMARK(conversion)
    ->ArgNames({"long_lines", "attr_flags"})
    ->Args({0, 0x08})
    ->Args({0, 0x0a})
    ->Args({1, 0x08})
    ->Args({1, 0x0a})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
