// Numbers packed seven bits a byte, low bits first: the bytes worked by
// hand, read back from them, and nothing read past a number's last byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/packed_numbers.h"

namespace {

namespace platform = travolen::platform;

struct unsigned_case {
    std::uint64_t value;
    std::vector<std::uint8_t> bytes;
};

struct signed_case {
    std::int64_t value;
    std::vector<std::uint8_t> bytes;
};

TEST(PackedNumbers, UnsignedBytesBothWays) {
    // 300 is 2 * 128 + 44: the low seven bits, 0x2C, go first with the top bit set because more
    // follows, giving 0xAC, then 0x02. The largest value takes ten bytes, as nine hold only 63 of
    // its 64 bits.
    const unsigned_case cases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x80, 0x80, 0x01}},
        {std::numeric_limits<std::uint64_t>::max(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (const auto &c : cases) {
        std::uint8_t out[platform::packed_number_room + 1] = {};
        // A wrong count ends the test here, since the comparison below looks only at as many bytes
        // as the case expects.
        ASSERT_EQ(platform::put_packed(c.value, out), c.bytes.size()) << c.value;
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + c.bytes.size()), c.bytes) << c.value;

        std::vector<std::uint8_t> in = c.bytes;
        in.push_back(0x05);  // the next number, left unread
        const std::uint8_t *at = in.data();
        // The call moves at past the bytes it used, so the second one starts on the added 0x05.
        EXPECT_EQ(platform::take_packed(at), c.value);
        EXPECT_EQ(at, in.data() + c.bytes.size()) << c.value;
        EXPECT_EQ(platform::take_packed(at), 5u) << "after " << c.value;
    }
}

TEST(PackedNumbers, SignedSmallMagnitudesSmall) {
    // A value v from 0 up is packed as 2v and a negative one as -2v - 1, so one byte holds -64 to
    // 63; -65 becomes 129, packed as 0x81, 0x01.
    const signed_case cases[] = {
        {0, {0x00}},
        {-1, {0x01}},
        {1, {0x02}},
        {-2, {0x03}},
        {63, {0x7E}},
        {-64, {0x7F}},
        {64, {0x80, 0x01}},
        {-65, {0x81, 0x01}},
        {std::numeric_limits<std::int64_t>::max(), {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {std::numeric_limits<std::int64_t>::min(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (const auto &c : cases) {
        std::uint8_t out[platform::packed_number_room + 1] = {};
        ASSERT_EQ(platform::put_packed_signed(c.value, out), c.bytes.size()) << c.value;
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + c.bytes.size()), c.bytes) << c.value;

        // Read from the case's own bytes, with no number after them.
        const std::uint8_t *at = c.bytes.data();
        EXPECT_EQ(platform::take_packed_signed(at), c.value);
        EXPECT_EQ(at, c.bytes.data() + c.bytes.size()) << c.value;
    }
}

}  // namespace
