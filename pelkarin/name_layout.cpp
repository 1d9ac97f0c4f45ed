#include "name_layout.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/platform.h"

namespace pelkarin {

namespace {

namespace platform = travolen::platform;

constexpr std::uint8_t code_set_euc_jp = 3;
constexpr std::uint8_t code_set_shift_jis = 4;

// A conversion's result; one that could not be made at all throws.
int checked(int converted) {
    if (converted == platform::conversion_failed) throw std::bad_alloc();
    return converted;
}

// Room for the converted text of a name: on the stack for every name that
// can be delivered, from the heap for a longer one (refused as too long, and
// converted first to tell by how much).
template <typename T, std::size_t on_stack>
class text_room {
public:
    explicit text_room(std::size_t size) {
        if (size > on_stack) {
            heap_ = std::make_unique_for_overwrite<T[]>(size);
            data_ = heap_.get();
        }
    }
    T *data() { return data_; }

private:
    T stack_[on_stack];
    std::unique_ptr<T[]> heap_;
    T *data_ = stack_;
};

// Puts the national text in the code set's encoding into out (room for two
// bytes for each byte of utf8): Shift_JIS bytes, or UTF-16LE bytes; size is
// how many. Returns "" or why the text cannot be delivered:
// a character without a Shift_JIS form, or with code set 3 one without an
// EUC-JP form (the record library writes the UTF-16LE text in EUC-JP, and a
// character it cannot convert would lose the whole name). A conversion that
// could not be made at all (no memory) throws std::bad_alloc, which the
// service turns into its out-of-memory result: it says nothing of the name.
std::string national_bytes(std::string_view utf8, std::uint8_t code_set, std::uint8_t *out, std::size_t &size) {
    const bool shift_jis = code_set == code_set_shift_jis;
    size = 0;
    if (utf8.empty()) return {};
    const int length = static_cast<int>(utf8.size());
    text_room<char16_t, name_store_capacity> units(utf8.size());
    int count = platform::utf8_to_utf16(utf8.data(), length, units.data(), length);
    if (count <= 0) return "cannot be written as UTF-16";
    if (shift_jis) {
        int written = checked(platform::utf16_to_cp932(units.data(), count, reinterpret_cast<char *>(out), count * 2));
        if (written <= 0) return "cannot be written in Shift_JIS";
        size = static_cast<std::size_t>(written);
        return {};
    }
    if (code_set == code_set_euc_jp && checked(platform::utf16_to_eucjp(units.data(), count, nullptr, 0)) <= 0) {
        return "cannot be written in EUC-JP";
    }
    for (int i = 0; i < count; ++i) {
        *out++ = static_cast<std::uint8_t>(units.data()[i] & 0xFF);
        *out++ = static_cast<std::uint8_t>(units.data()[i] >> 8);
    }
    size = static_cast<std::size_t>(count) * 2;
    return {};
}

std::string too_long(std::size_t need, bool shift_jis) {
    return "is too long: it needs " + std::to_string(need) + " bytes, the name " +
           (shift_jis ? "store holds " : "buffer holds ") +
           std::to_string(shift_jis ? name_store_capacity : name_buffer_capacity);
}

}  // namespace

std::string encode_name(std::string_view utf8, name_kind kind, std::uint8_t layout, std::uint8_t code_set,
                        delivered_name &out) {
    out.size = 0;
    const bool national = kind == name_kind::national;
    const bool shift_jis = code_set == code_set_shift_jis;
    std::string_view text = utf8;  // single-byte text is delivered as it is
    text_room<std::uint8_t, 2 * name_store_capacity> converted(national ? 2 * utf8.size() : 0);
    if (national) {
        std::size_t size = 0;
        if (std::string fault = national_bytes(utf8, code_set, converted.data(), size); !fault.empty()) return fault;
        text = std::string_view(reinterpret_cast<const char *>(converted.data()), size);
    }
    const bool wide = national && !shift_jis;  // UTF-16LE, which the record library turns into UTF-8
    const std::size_t capacity = shift_jis ? name_store_capacity : name_buffer_capacity;

    std::size_t head = 0;        // bytes in front of the text
    std::size_t tail = 0;        // zero bytes after it
    if (layout == layout_counted) {
        head = 2;
        tail = text.empty() ? 1 : 0;
    } else {
        tail = text.empty() || wide ? 2 : 1;
    }
    std::size_t need = head + text.size() + tail;
    // The record library converts UTF-16LE text to UTF-8 in place: that form
    // (with the NUL that ends a plain name) must fit as well.
    if (wide) need = std::max(need, head + utf8.size() + (layout == layout_counted ? 0 : 1));
    if (need > capacity) return too_long(need, shift_jis);

    std::uint8_t *at = out.bytes;
    if (layout == layout_counted) {
        *at++ = static_cast<std::uint8_t>(text.size());
        *at++ = national ? 0 : 1;
    }
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    at += text.size();
    std::memset(at, 0, tail);
    at += tail;
    out.size = static_cast<std::uint8_t>(at - out.bytes);
    return {};
}

}  // namespace pelkarin
