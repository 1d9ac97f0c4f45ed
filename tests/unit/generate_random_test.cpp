// Random forms, names and options through frreccr: every delivered line is
// exactly 80 bytes with nothing outside columns 7 to 72 (fixed lines), or
// at most 250 bytes without a NUL (long lines), and every request ends with
// a result and detail of the library's table. Seeded and bounded; the
// sanitizer build checks that nothing is written or read out of bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "state/work_block.h"
#include "support/form_fixture.h"

namespace generate_test {
namespace {

using sd::item;

// Each test gets a new fixture and so a new generator with the same seed: neither test depends on
// the other having run. The script helpers must run before open, and close before the next
// script_options.
class random_forms : public form_test {
protected:
    std::mt19937 rng{20261222};

    // A new distribution for each draw keeps no state between draws, so a copy of rng is enough to
    // replay a whole form. Both bounds are inclusive.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // High bytes start at 1, so the text holds no NUL and c_str() shows its full length. Length 0
    // is possible.
    std::string random_bytes(int max_length, bool high_bytes) {
        std::string s(static_cast<size_t>(pick(0, max_length)), ' ');
        for (char &c : s) c = static_cast<char>(high_bytes ? pick(1, 255) : pick('A', 'Z'));
        return s;
    }

    // The layout is drawn apart from name_format, so a name often disagrees with the format its
    // header announces. Only the national case looks at the format.
    std::string random_name(uint8_t name_format) {
        switch (pick(0, 5)) {
        case 0: return "";
        case 1: return sd::plain_single(random_bytes(60, false));
        case 2: return sd::counted_single(random_bytes(60, false));
        case 3: {
            std::u16string text(static_cast<size_t>(pick(0, 40)), u' ');
            // About one unit in ten is a surrogate drawn on its own, so unpaired halves turn up in
            // the text.
            for (char16_t &c : text) c = static_cast<char16_t>(chance(10) ? pick(0xD800, 0xDFFF) : pick(0x3000, 0x9FFF));
            return name_format == NAME_FORMAT_NATIONAL ? sd::plain_national(text) : sd::counted_national(text);
        }
        // Cases 4 and 5 both land here: a third of the names are raw bytes with no layout at all.
        default: return random_bytes(93, true);
        }
    }

    void script_form() {
        sd::reset();
        static const uint8_t formats[] = {NAME_FORMAT_NATIONAL, NAME_FORMAT_SINGLE_BYTE, NAME_FORMAT_COUNTED, 0x05};
        uint8_t name_format = formats[pick(0, 3)];
        form.header.name_format = name_format;
        form.header.attr_flags = static_cast<uint8_t>(pick(0, 255));
        form.header.mode_flags = chance(30) ? HEADER_MODE2 : 0;
        form.header.first_position = static_cast<uint8_t>(chance(70) ? 0 : pick(0, 6));
        form.record_name = random_name(name_format);
        int count = pick(0, 30);
        int raw = 1;
        static const uint8_t classes[] = {0, 1, 2, 16, 32, 7};
        for (int i = 0; i < count; ++i) {
            // Levels wander by at most 2 within 1 to 48, so items mostly nest plausibly: from 2, a
            // step of -2 gives 0, raised to 1. The 3 percent jump may give 0 or up to 60, and the
            // next ordinary step from 60 comes back to 48.
            raw = chance(3) ? pick(0, 60) : std::max(1, std::min(48, raw + pick(-2, 2)));
            static const uint8_t types[] = {0x01, 0x02, 0x03, 0x08, 0x0E, 0x41, 0x15, 0x1E, 0x0A, 0x00};
            // The length wraps in its cast: a draw of 70000 becomes 4464. Lengths above 65535
            // therefore never reach the item.
            form.items.push_back(item(static_cast<uint8_t>(raw), classes[pick(0, 5)], static_cast<uint16_t>(pick(0, 70000)),
                                      random_bytes(8, chance(20)))
                                     .name(random_name(name_format))
                                     .decimals(static_cast<uint8_t>(pick(0, 255)))
                                     .is_signed(chance(50))
                                     .occurs(static_cast<uint16_t>(chance(70) ? 0 : pick(1, 65535)))
                                     .position(static_cast<uint16_t>(pick(0, 8)))
                                     .type(types[pick(0, 9)])
                                     .type_detail(static_cast<uint8_t>(pick(0, 3)))
                                     .field_len(static_cast<uint16_t>(pick(0, 65535))));
        }
        if (chance(3)) form.returns(sd::call::frmditm, pick(1, 10), chance(50) ? -8 : -5);
    }

    void script_options(std::string &prefix, std::string &path) {
        static const uint8_t code_sets[] = {3, 4, 5, 6, 0, 9};
        // This also clears ctl.work, which close() needs to release the work block. A form still
        // open here could no longer be closed.
        ctl = {};
        ctl.line_out = out;
        ctl.code_set = code_sets[pick(0, 5)];
        ctl.long_lines = chance(50) ? 1 : 0;
        ctl.national_names = static_cast<uint8_t>(pick(0, 2));
        ctl.attr_names = static_cast<uint8_t>(pick(0, 1));
        ctl.split_national = static_cast<uint8_t>(pick(0, 1));
        ctl.kind8_alnum = static_cast<uint8_t>(pick(0, 1));
        ctl.mode1_only = static_cast<uint8_t>(pick(0, 1));
        prefix = chance(50) ? std::string() : random_bytes(260, chance(50));
        // ctl keeps pointers into the caller's strings, which is why both are passed by reference
        // and must outlive the last request and the close.
        ctl.prefix = prefix.c_str();
        // The length is drawn without regard to the text, so it can be shorter or longer than the
        // prefix itself.
        ctl.prefix_len = static_cast<uint16_t>(prefix.empty() ? 0 : pick(1, 300));
        ctl.prefix_national = static_cast<uint8_t>(pick(0, 1));
        ctl.prefix_after = static_cast<uint8_t>(pick(0, 2));
        path = "/forms/" + random_bytes(chance(20) ? 1000 : 20, chance(30)) + ".def";
        ctl.form_path = path.c_str();
    }
};

TEST_F(random_forms, lines_never_show_what_the_buffers_held_before_nor_change_what_follows_them) {
    // Each form is converted twice, its page filled with a different byte
    // before every refill and the caller's line buffer before every request:
    // a byte of a line that no writer set would show the byte of its run.
    // And no request changes a byte of the caller's buffer past the line it
    // delivers (every byte, when it delivers none).
    auto converted_on = [this](char filling) {
        std::vector<std::string> lines;
        ctl.function = RECCR_OPEN;
        if (frreccr(&ctl) != 0) return lines;
        for (int request = 0; request < 2000; ++request) {
            travolen::reccr_work *work = travolen::work_of(&ctl);
            // The page may be overwritten only when its lines are used up, just before the request
            // that refills it. Doing it earlier would destroy lines still waiting for delivery.
            if (work->page_pos >= work->page_fill) std::memset(work->page_buffer, filling, sizeof work->page_buffer);
            std::memset(out, filling, sizeof out);
            const int16_t result = form_fixture::next();
            const bool delivered = result == 0 && ctl.detail != RECCR_END_OF_DATA;
            // With no line delivered the length is 0, so the loop below checks the whole buffer.
            const size_t length = delivered ? ctl.line_len : 0;
            for (size_t at = length; at < sizeof out; ++at) {
                if (out[at] != filling) {
                    // A non-fatal failure is needed because the lambda returns a value, which the
                    // ASSERT macros do not allow. The break reports just the first changed byte.
                    ADD_FAILURE() << "byte " << at << " past a line of " << length << " changed";
                    break;
                }
            }
            if (!delivered) break;
            lines.emplace_back(out, length);
        }
        close();
        return lines;
    };
    for (int form_number = 0; form_number < 1000; ++form_number) {
        // Saved before any draw for this form. Restoring it makes the second run script the same
        // form and options, leaving the filling byte as the only difference.
        const std::mt19937 start = rng;
        std::vector<std::string> runs[2];
        for (int run = 0; run < 2; ++run) {
            rng = start;
            std::string prefix, path;
            script_form();
            script_options(prefix, path);
            // Two runs are compared because one cannot tell a leaked '#' from a '#' in a random
            // name. A leaked byte reads '#' in one run and '%' in the other.
            runs[run] = converted_on(run == 0 ? '#' : '%');
        }
        ASSERT_EQ(runs[0], runs[1]) << "form " << form_number << (ctl.long_lines ? " (long lines)" : "");
    }
}

TEST_F(random_forms, every_line_stays_within_its_format) {
    // The scripted failure -5 is not in this set, so it must reach the caller as one of these
    // details.
    const std::set<int16_t> details = {0, -4, -8, -24, -28, -32, -44};
    int delivered = 0;
    for (int form_number = 0; form_number < 1500; ++form_number) {
        std::string prefix, path;
        script_form();
        script_options(prefix, path);
        ctl.function = RECCR_OPEN;
        ASSERT_EQ(frreccr(&ctl), 0) << "form " << form_number;
        // The limit keeps a form that never reports its end from hanging the test.
        for (int request = 0; request < 2000; ++request) {
            std::string line;
            int16_t result = next(&line);
            ASSERT_TRUE(details.count(ctl.detail)) << "form " << form_number << " detail " << ctl.detail;
            if (result != 0 || ctl.detail == RECCR_END_OF_DATA) {
                EXPECT_TRUE(result == 0 || result == -1);
                break;
            }
            ++delivered;
            if (ctl.long_lines) {
                ASSERT_LE(ctl.line_len, 250) << "form " << form_number;
                ASSERT_EQ(std::memchr(line.data(), '\0', line.size()), nullptr) << "form " << form_number;
            } else {
                ASSERT_EQ(ctl.line_len, 80) << "form " << form_number;
                ASSERT_EQ(line.substr(0, 6), std::string(6, ' ')) << "form " << form_number;
                // Index 6 is column 7, where COBOL puts the continuation hyphen. Index 72 below
                // starts columns 73 to 80, which must stay blank.
                ASSERT_TRUE(line[6] == ' ' || line[6] == '-') << "form " << form_number;
                ASSERT_EQ(line.substr(72), std::string(8, ' ')) << "form " << form_number << ": " << line;
            }
        }
        close();
    }
    // Guards against an empty success: forms without items or with early failures deliver few
    // lines, and the checks above run only on delivered ones.
    EXPECT_GT(delivered, 1000);
}

}  // namespace
}  // namespace generate_test
