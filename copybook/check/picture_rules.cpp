/*
 * Checks that the PICTURE of a record's entry is one the chosen dialect accepts. The text is
 * measured first, without regard to the dialect, and the result is then held against the dialect's
 * digit limit. A failure becomes a finding that names the length to change.
 */
#include "check/picture_rules.h"

#include <string>

namespace travolen::copybook {

namespace {

// Counts digit positions, with a repeat count standing for that many of the symbol before it. For
// 9(5)V99 the first 9 counts 1, the (5) adds 4 and the last two 9s add 2, which makes 7.
picture_size measure(std::string_view picture) {
    picture_size size;
    char symbol = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        if (c == '(') {
            // The digits up to the closing parenthesis (others are passed over).
            long long count = 0;
            std::size_t close = i + 1;
            for (; close < picture.size() && picture[close] != ')'; ++close) {
                // Once count reaches 1000000 further digits are passed over, so a long number
                // cannot overflow it, yet it stays far above the digit limit.
                if (picture[close] >= '0' && picture[close] <= '9' && count < 1000000)
                    count = count * 10 + (picture[close] - '0');
            }
            // Without a closing parenthesis the rest of the picture is not measured.
            if (close == picture.size()) break;
            // Empty parentheses count as 0 too.
            if (count == 0) size.zero_count = true;
            // The symbol before the parentheses was counted once already.
            if (symbol == '9' && count > 0) size.digits += count - 1;
            i = close;
            continue;
        }
        symbol = c;
        size.symbols = true;
        if (c == '9') ++size.digits;
    }
    return size;
}

}  // namespace

void check_picture(const RecordEntry &entry, std::size_t index, const dialect &d, item_source items,
                   picture_memo<picture_size> &pictures, findings &out) {
    if (!entry.has_picture) return;
    // measure sees only the picture's text, so its result holds for any entry with the same
    // picture.
    const picture_size size = pictures.get(entry.picture(), measure);
    if (size.symbols && !size.zero_count && size.digits <= d.max_digits) return;
    const std::string pic = "PIC " + std::string(entry.picture());
    // In retrieval mode 2 the length written is the item's "field_len".
    const bool by_type = items == item_source::type_and_field_len;
    const std::string length = by_type ? "its \"field_len\"" : "the item's length";
    const std::string give = by_type ? "give it a \"field_len\"" : "give it a length";
    // At most one finding is made for an entry, and the order decides which: "(0)" has no symbol
    // and also a zero count, and is reported as having no symbol.
    if (!size.symbols) {
        out.push_back({index, cause_key::length,
                       "\"" + pic + "\" has no picture symbol, because " + length + " is 0; " + give});
    } else if (size.zero_count) {
        out.push_back({index, cause_key::length,
                       "\"" + pic + "\" repeats a symbol 0 times, because " + length + " is 0 (or 1 for a "
                       "national item); " + give + (by_type ? " (an even one for a national item)" : "")});
    } else if (size.digits > d.max_digits) {
        out.push_back({index, cause_key::length,
                       "\"" + pic + "\" has " + std::to_string(size.digits) + " digit positions; the " +
                           std::string(d.name) + " dialect allows " + std::to_string(d.max_digits) + "; shorten " +
                           (by_type ? "\"field_len\"" : "\"length\"") + " or \"decimals\""});
    }
}

}  // namespace travolen::copybook
