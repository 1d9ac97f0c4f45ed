// Large pages asked for a block: the system marks the 2 MiB stretches that
// lie whole in it and nothing around it, and what the block holds stays.
#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr std::size_t kib = std::size_t{1} << 10;
constexpr std::size_t mib = std::size_t{1} << 20;
using stretch = std::pair<std::size_t, std::size_t>;  // [from, to) in bytes from the region's start

// The parts of [begin, begin + size) in mappings that the system marks for
// large pages ("hg" in their flags), as offsets from begin.
std::vector<stretch> marked(std::uintptr_t begin, std::size_t size) {
    std::vector<stretch> found;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    std::uintptr_t from = 0, to = 0;
    while (std::getline(smaps, line)) {
        unsigned long long a = 0, b = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx ", &a, &b) == 2 && line.find('-') < line.find(' ')) {
            from = a;
            to = b;
        } else if (line.rfind("VmFlags:", 0) == 0) {
            std::istringstream flags(line.substr(8));
            std::string flag;
            bool large = false;
            while (flags >> flag) large = large || flag == "hg";
            std::uintptr_t lo = std::max(from, begin), hi = std::min(to, begin + size);
            if (!large || lo >= hi) continue;
            if (!found.empty() && found.back().second == lo - begin) {
                found.back().second = hi - begin;
            } else {
                found.emplace_back(lo - begin, hi - begin);
            }
        }
    }
    return found;
}

TEST(LargePages, OnlyTheStretchesWholeInTheBlockAreMarked) {
    struct advice_case {
        std::size_t offset;  // of the block in a region that starts at a 2 MiB boundary
        std::size_t size;
        std::vector<stretch> expected;
    };
    const advice_case cases[] = {
        {0, 4 * mib, {{0, 4 * mib}}},
        {0, 0, {}},
        {1, 4 * mib, {{2 * mib, 4 * mib}}},          // the first stretch lacks its first byte
        {1, 4 * mib - 1, {{2 * mib, 4 * mib}}},      // ends where the second stretch ends
        {1, 4 * mib - 2, {}},                        // one byte short of it
        {2 * mib, 2 * mib - 1, {}},                  // one stretch but its last byte
        {4 * kib, 6 * mib, {{2 * mib, 6 * mib}}},    // a block from a page boundary
        {2 * mib - 16, 2 * mib + 32, {{2 * mib, 4 * mib}}},
        {16, 10 * mib, {{2 * mib, 10 * mib}}},       // a large form's text: 16 bytes past the heap's boundary
    };
    for (const advice_case &c : cases) {
        SCOPED_TRACE("block at " + std::to_string(c.offset) + ", " + std::to_string(c.size) + " bytes");
        // A region of 14 MiB at a 2 MiB boundary, in a mapping of 2 MiB more
        // that leaves room to find one; a fresh one for each case.
        const std::size_t region_size = 14 * mib, mapped = region_size + 2 * mib;
        void *mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mapping, MAP_FAILED);
        auto start = (reinterpret_cast<std::uintptr_t>(mapping) + 2 * mib - 1) & ~(2 * mib - 1);
        auto *region = reinterpret_cast<unsigned char *>(start);
        if (madvise(region, 2 * mib, MADV_HUGEPAGE) != 0) {
            munmap(mapping, mapped);
            GTEST_SKIP() << "the system has no large pages to advise";
        }
        madvise(region, 2 * mib, MADV_NOHUGEPAGE);
        ASSERT_TRUE(marked(start, region_size).empty());

        std::memset(region, 0xA5, region_size);
        for (std::size_t i = 0; i < c.size; ++i) region[c.offset + i] = static_cast<unsigned char>(i * 7 + 1);
        travolen::platform::advise_large_pages(region + c.offset, c.size);

        EXPECT_EQ(marked(start, region_size), c.expected);
        std::size_t changed = 0;
        for (std::size_t i = 0; i < region_size; ++i) {
            bool inside = i >= c.offset && i < c.offset + c.size;
            auto expected = inside ? static_cast<unsigned char>((i - c.offset) * 7 + 1) : 0xA5;
            changed += region[i] != expected;
        }
        EXPECT_EQ(changed, 0u);
        munmap(mapping, mapped);
    }
}

}  // namespace
#endif
