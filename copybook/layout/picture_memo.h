// What a pass over the entries works out from a picture, kept for the
// pictures it met last: a record repeats a few pictures (the attribute
// bytes of every item, the common lengths), and looking one up costs less
// than reading it again. Each pass has its own, so that records checked on
// several threads share nothing.
#ifndef TRAVOLEN_COPYBOOK_PICTURE_MEMO_H
#define TRAVOLEN_COPYBOOK_PICTURE_MEMO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace travolen::copybook {

template <typename Facts>
class picture_memo {
public:
    // The facts of `picture`, as make(picture) gives them; made again for a
    // picture of more than 8 bytes or none.
    template <typename Make>
    Facts get(std::string_view picture, Make &&make) {
        const std::size_t n = picture.size();
        if (n == 0 || n > 8) return make(picture);
        // The bytes as one number: the first four and the last four (over
        // each other below eight bytes), or each byte of a shorter one. With
        // the length, no two pictures share it.
        std::uint64_t key = 0;
        if (n >= 4) {
            std::uint32_t first = 0, last = 0;
            std::memcpy(&first, picture.data(), 4);
            std::memcpy(&last, picture.data() + n - 4, 4);
            key = first | std::uint64_t{last} << 32;
        } else {
            for (std::size_t i = 0; i < n; ++i) key |= std::uint64_t{static_cast<unsigned char>(picture[i])} << (8 * i);
        }
        slot &s = slots_[((key + n) * 0x9E3779B97F4A7C15u) >> (64 - slot_bits)];
        if (s.key != key || s.bytes != n) {
            s.facts = make(picture);
            s.key = key;
            s.bytes = static_cast<std::uint8_t>(n);
        }
        return s.facts;
    }

private:
    // A record has a few hundred pictures at most of 8 bytes or fewer.
    static constexpr unsigned slot_bits = 10;
    struct slot {
        std::uint64_t key = 0;
        Facts facts{};
        std::uint8_t bytes = 0;  // of the picture; 0: empty
    };
    std::array<slot, std::size_t{1} << slot_bits> slots_{};
};

}  // namespace travolen::copybook

#endif
