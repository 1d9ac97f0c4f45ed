// What the services receive at open and close: the bytes of every record,
// the arguments and the order of the calls; and what open reports back.
#include <cstring>
#include <vector>

#include "state/work_block.h"
#include "support/form_fixture.h"
#include "support/line_modes.h"

namespace {

using services_double::call;
using services_double::call_record;

constexpr bool ptr32 = sizeof(void *) == 4;
// Offset of a field: on 4-byte pointers, and where the same declarations put it on 8-byte ones.
constexpr std::size_t at(std::size_t off32, std::size_t off64) { return ptr32 ? off32 : off64; }

// Copies the bytes into a vector, because std::span has no equality operator and take_pointer
// needs an image it can write to.
std::vector<unsigned char> bytes(std::span<const unsigned char> s) { return {s.begin(), s.end()}; }

// Reads a pointer stored at an offset of a byte image, and blanks it, so
// that the rest of the image can be compared byte for byte.
const void *take_pointer(std::vector<unsigned char> &image, std::size_t offset) {
    const void *p = nullptr;
    // Copied with memcpy because the image is plain bytes with no promise of pointer alignment.
    std::memcpy(&p, image.data() + offset, sizeof p);
    std::memset(image.data() + offset, 0, sizeof p);
    return p;
}

// Builds an expected image of zeros with single bytes set, so that a stray value in a byte not
// listed also fails the comparison. For example, size 4 with {1, 2} gives 00 02 00 00. Offsets are
// not checked and must be below size.
std::vector<unsigned char> zeros_with(std::size_t size, std::initializer_list<std::pair<std::size_t, unsigned char>> set) {
    std::vector<unsigned char> v(size, 0);
    for (auto [offset, value] : set) v[offset] = value;
    return v;
}

class open_records : public form_fixture {
protected:
    // The pointer is good only while the form is open; close frees the block and sets ctl.work to
    // null.
    travolen::reccr_work *work() const { return static_cast<travolen::reccr_work *>(ctl.work); }
};

TEST_F(open_records, calls_come_in_order_with_their_arguments) {
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(close(), 0);
    // fcrmain must come before the three calls that take the form block, and the release runs in
    // the opposite order of the setup: the form first, then the access module.
    EXPECT_EQ(services_double::call_order(),
              (std::vector<call>{call::frmloadacs, call::fcrmain, call::frmedchk, call::frmdinit, call::frflvchk,
                                 call::frmdcst, call::fcmfree, call::frmdelacs}));
    EXPECT_EQ(services_double::find(call::fcrmain)->byte_arg, 1);
    EXPECT_EQ(services_double::find(call::frflvchk)->arg1, 1);
    EXPECT_EQ(services_double::find(call::frflvchk)->arg2, 1);
    EXPECT_EQ(services_double::find(call::frmdcst)->arg1, 1);
    EXPECT_EQ(services_double::find(call::fcmfree)->byte_arg, 2);
    // Every call gets the same access block.
    for (const call_record &r : services_double::calls()) {
        SCOPED_TRACE(services_double::call_name(r.fn));
        // Compares addresses, not contents: one block has to serve from the load to the final
        // release.
        EXPECT_EQ(r.access_ptr, services_double::calls()[0].access_ptr);
    }
}

TEST_F(open_records, access_block_and_module_name) {
    // Four different bytes, so the image shows their order: the value is stored low byte first, as
    // 04 03 02 01.
    ctl.access_param = 0x01020304;
    ASSERT_EQ(open(), 0);
    const call_record &load = *services_double::find(call::frmloadacs);
    std::vector<unsigned char> image = bytes(services_double::bytes_of(load.access));
    EXPECT_NE(take_pointer(image, at(4, 8)), nullptr);
    // With 8-byte pointers the flag moves from offset 12 to 20: four bytes of padding before the
    // pointer and four more for its width. The size grows from 24 to 32 for the same reason.
    EXPECT_EQ(image, zeros_with(at(24, 32), {{0, 0x04}, {1, 0x03}, {2, 0x02}, {3, 0x01}, {at(12, 20), 1}}));

    // The name is 12 characters, and the remaining 52 of the 64 bytes must be zero, which also
    // ends the string.
    std::vector<unsigned char> name(64, 0);
    std::memcpy(name.data(), "DORVANEX.DLL", 12);
    EXPECT_EQ(bytes(load.module_name), name);
    // The access block sits in the work block.
    EXPECT_EQ(load.access_ptr, &work()->access);
}

TEST_F(open_records, fcr_parm_a_carries_the_national_question_mark_of_each_code_set) {
    struct question_case {
        uint8_t code_set;
        std::vector<unsigned char> mark;
    };
    // Code sets 5 and 6 carry the same character, U+FF1F, in opposite byte orders: FF 1F and 1F
    // FF. Code sets 0 and 7, which have no mark of their own, get the bytes of code set 4.
    const question_case cases[] = {
        {3, {0xA1, 0xA9, 0x00, 0x00}}, {4, {0x81, 0x48, 0x00, 0x00}}, {5, {0xFF, 0x1F, 0x00, 0x00}},
        {6, {0x1F, 0xFF, 0x00, 0x00}}, {0, {0x81, 0x48, 0x00, 0x00}}, {7, {0x81, 0x48, 0x00, 0x00}},
    };
    for (const question_case &c : cases) {
        SCOPED_TRACE(int(c.code_set));
        services_double::reset();
        ctl.code_set = c.code_set;
        ctl.read_option = 0x5A;
        ASSERT_EQ(open(), 0);
        const call_record &read = *services_double::find(call::fcrmain);
        EXPECT_EQ(bytes(read.national_question), c.mark);
        EXPECT_EQ(bytes(read.question), (std::vector<unsigned char>{0x3F, 0x00}));

        std::vector<unsigned char> image = bytes(services_double::bytes_of(read.parm_a));
        // The service gets the caller's own path pointer, not a copy, so the string has to stay
        // valid during open.
        EXPECT_EQ(take_pointer(image, 0), ctl.form_path);
        EXPECT_NE(take_pointer(image, at(4, 8)), nullptr);
        EXPECT_NE(take_pointer(image, at(8, 16)), nullptr);
        // Three pointers stand at the front, each four bytes wider on a 64-bit build, so every
        // later offset moves by 12: 15 becomes 27, 21 becomes 33, and the size 44 becomes 56.
        EXPECT_EQ(image, zeros_with(at(44, 56), {{at(15, 27), 0x5A}, {at(21, 33), c.code_set}, {at(23, 35), 1}, {at(25, 37), 2}}));
        EXPECT_EQ(read.parm_a_ptr, &work()->parm_a);
        ASSERT_EQ(close(), 0);
    }
}

TEST_F(open_records, fcr_parm_b_and_c_reach_c_fcmfree_unchanged) {
    // A negative value shows that all four bytes of the parameter are carried over, not just the
    // low one.
    ctl.form_param = -2;  // FE FF FF FF
    ASSERT_EQ(open(), 0);
    const call_record &read = *services_double::find(call::fcrmain);

    std::vector<unsigned char> b = bytes(services_double::bytes_of(read.parm_b));
    EXPECT_EQ(take_pointer(b, at(28, 32)), &work()->work_area);
    EXPECT_EQ(take_pointer(b, at(32, 40)), work()->work_area2);
    // Both pointers have been checked and blanked, so what is left is the four leading bytes and
    // zeros. The entry for offset 2 only states that its byte is zero.
    EXPECT_EQ(b, zeros_with(at(44, 56), {{0, 1}, {1, 1}, {2, 0}, {3, 2}}));

    // This record holds no pointer in its 100 bytes, so its offsets are the same for both pointer
    // sizes. The form parameter starts at offset 4, low byte first.
    EXPECT_EQ(bytes(services_double::bytes_of(read.parm_c)),
              zeros_with(100, {{0, 1}, {4, 0xFE}, {5, 0xFF}, {6, 0xFF}, {7, 0xFF}}));

    // Release must be given the same two blocks that the read was given, at the same addresses and
    // with the same bytes, so nothing between open and close may write to them.
    std::vector<unsigned char> b_at_read = bytes(services_double::bytes_of(read.parm_b));
    std::vector<unsigned char> c_at_read = bytes(services_double::bytes_of(read.parm_c));
    ASSERT_EQ(close(), 0);
    const call_record &release = *services_double::find(call::fcmfree);
    EXPECT_EQ(release.parm_b_ptr, read.parm_b_ptr);
    EXPECT_EQ(release.parm_c_ptr, read.parm_c_ptr);
    EXPECT_EQ(bytes(services_double::bytes_of(release.parm_b)), b_at_read);
    EXPECT_EQ(bytes(services_double::bytes_of(release.parm_c)), c_at_read);
}

TEST_F(open_records, form_block_holds_the_handle_from_offset_800) {
    form.form_handle = 0x0A0B0C0D;
    ASSERT_EQ(open(), 0);
    // The handle has to be in the form block before frmedchk, the first of these calls, and must
    // still be there unchanged at frmdcst, the last.
    for (call fn : {call::frmedchk, call::frmdinit, call::frmdcst}) {
        SCOPED_TRACE(services_double::call_name(fn));
        const call_record &r = *services_double::find(fn);
        EXPECT_EQ(r.form_ptr, &work()->form);
        std::vector<unsigned char> image = bytes(services_double::bytes_of(r.form));
        EXPECT_EQ(take_pointer(image, at(4, 8)), &work()->header);
        EXPECT_EQ(take_pointer(image, at(8, 16)), &work()->item);
        // The handle's four bytes come first, low byte first: 0x0A0B0C0D is stored as 0D 0C 0B 0A.
        // Everything after the two blanked pointers must be zero.
        EXPECT_EQ(image, zeros_with(at(28, 40), {{0, 0x0D}, {1, 0x0C}, {2, 0x0B}, {3, 0x0A}}));
    }
}

TEST_F(open_records, the_record_name_buffer_is_the_name_store_only_with_shift_jis) {
    for (uint8_t code_set : {3, 4, 5, 6}) {
        SCOPED_TRACE(int(code_set));
        services_double::reset();
        ctl.code_set = code_set;
        ASSERT_EQ(open(), 0);
        const call_record &r = *services_double::find(call::frmdcst);
        // With code set 4 the service writes straight into the name store; with the others it
        // writes into a separate buffer, from which the name is converted.
        EXPECT_EQ(r.name_is_store, code_set == 4);
        if (code_set != 4) {
            // The separate buffer must be zero over its whole length before the call, so no
            // leftover bytes can follow a short name.
            EXPECT_EQ(bytes(r.name_before), std::vector<unsigned char>(NAME_BUFFER_SIZE, 0));
        }
        ASSERT_EQ(close(), 0);
    }
}

TEST_F(open_records, header_byte_2_gives_attr_size_and_form_flag) {
    struct header_case {
        uint8_t byte2;
        uint16_t attr_size;
        uint8_t form_flag;
    };
    // Bit 0x08 gives a size of 3, and bit 0x02 adds 2 to it, but only together with 0x08: 0x0a
    // gives 5, while 0x02 alone gives 0. Bit 0x04 changes nothing, and 0x80 sets the form flag.
    constexpr header_case cases[] = {
        {0x00, 0, 0}, {0x02, 0, 0}, {0x08, 3, 0}, {0x0a, 5, 0}, {0x0c, 3, 0}, {0x88, 3, 1},
    };
    for (const header_case &c : cases) {
        SCOPED_TRACE(int(c.byte2));
        services_double::reset().header.attr_flags = c.byte2;
        // The stale values show that open writes both outputs even when the result is 0.
        ctl.attr_size = 99;
        ctl.form_flag = 7;
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(ctl.attr_size, c.attr_size);
        EXPECT_EQ(ctl.form_flag, c.form_flag);
        ASSERT_EQ(close(), 0);
    }
}

TEST_F(open_records, header_byte_3_sets_national_names_and_never_clears_it) {
    struct names_case {
        uint8_t byte3;
        uint8_t caller;
        uint8_t after;
    };
    // Only the top bit counts. When it is set the result is 1, even over a caller's 2; when it is
    // clear, as in 0x7F, the caller's value stays.
    constexpr names_case cases[] = {
        {0x80, 0, 1}, {0x80, 2, 1}, {0xFF, 1, 1}, {0x00, 0, 0}, {0x00, 1, 1}, {0x7F, 2, 2},
    };
    for (const names_case &c : cases) {
        SCOPED_TRACE(testing::Message() << "byte 3 " << int(c.byte3) << ", caller " << int(c.caller));
        services_double::reset().header.name_flags = c.byte3;
        ctl.national_names = c.caller;
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(ctl.national_names, c.after);
        ASSERT_EQ(close(), 0);
    }
}

// Runs the test below once for each line mode, with the mode as the parameter.
class open_records_in_line_modes : public in_both_line_modes<open_records> {};
INSTANTIATE_IN_BOTH_LINE_MODES(open_records_in_line_modes);

TEST_P(open_records_in_line_modes, open_leaves_the_generator_at_its_start) {
    const uint8_t long_lines = GetParam();
    SCOPED_TRACE(int(long_lines));
    ctl.long_lines = long_lines;
    ASSERT_EQ(open(), 0);
    const travolen::line_builder &b = work()->builder;
    // Levels start at 1, not 0, and the last usable column follows the line mode: 249 with long
    // lines, otherwise 71.
    EXPECT_EQ(b.level, 1);
    EXPECT_EQ(b.long_lines, long_lines);
    EXPECT_EQ(b.last_col, long_lines ? 249 : 71);
    EXPECT_EQ(b.item_state, travolen::item_status::none);
    EXPECT_EQ(b.attr_pending, travolen::attribute_step::none);
    EXPECT_EQ(b.occurs_state, travolen::occurs_wrapper::none);
    EXPECT_EQ(work()->at_end, 0);
    EXPECT_EQ(work()->page_pos, 0);
    EXPECT_EQ(work()->page_fill, 0);
    ASSERT_EQ(close(), 0);
}

TEST_F(open_records, an_open_on_an_open_form_reuses_its_block_and_resets_it) {
    ASSERT_EQ(open(), 0);
    void *first = ctl.work;
    // State that a half-generated form leaves behind.
    travolen::reccr_work *w = work();
    // Each value differs from what a fresh open leaves, so a field that the second open forgot to
    // reset would show up below.
    w->at_end = 1;
    w->page_pos = 80;
    w->page_fill = 160;
    w->builder.level = 5;
    w->builder.last_raw_level = 4;
    w->builder.level_map[3] = 4;
    w->builder.item_state = travolen::item_status::pending;
    w->builder.attr_pending = travolen::attribute_step::color;
    w->builder.occurs_state = travolen::occurs_wrapper::open;
    w->builder.lines_used = 3;
    // The builder's line mode is changed here, but the one in ctl is not. The second open must
    // take the mode from ctl again, which brings back 0 and column 71.
    w->builder.long_lines = 1;
    w->builder.last_col = 249;

    ASSERT_EQ(open(), 0);
    EXPECT_EQ(ctl.work, first);
    // One allocation covers both opens. w therefore still points at the live block and may be read
    // below.
    EXPECT_EQ(counting_heap::allocations(), 1);
    EXPECT_EQ(services_double::count(call::frmdelacs), 0);
    EXPECT_EQ(services_double::count(call::fcmfree), 0);
    // The form is read again, while the reuse itself makes neither of the two release calls.
    EXPECT_EQ(services_double::count(call::fcrmain), 2);
    EXPECT_EQ(w->at_end, 0);
    EXPECT_EQ(w->page_pos, 0);
    EXPECT_EQ(w->page_fill, 0);
    EXPECT_EQ(w->builder.level, 1);
    EXPECT_EQ(w->builder.last_raw_level, 0);
    EXPECT_EQ(w->builder.level_map[3], 0);
    EXPECT_EQ(w->builder.item_state, travolen::item_status::none);
    EXPECT_EQ(w->builder.attr_pending, travolen::attribute_step::none);
    EXPECT_EQ(w->builder.occurs_state, travolen::occurs_wrapper::none);
    EXPECT_EQ(w->builder.lines_used, 0);
    EXPECT_EQ(w->builder.long_lines, 0);
    EXPECT_EQ(w->builder.last_col, 71);
    ASSERT_EQ(close(), 0);
    EXPECT_EQ(counting_heap::live(), 0);
}

TEST_F(open_records, two_control_blocks_hold_two_forms_at_once) {
    // The fixture's helpers work on ctl alone, so this second block is filled in, opened and
    // closed by direct calls to frreccr.
    reccr_ctl other{};
    other.form_path = "OTHER.frm";
    other.code_set = RECCR_EUC_JP;
    other.function = RECCR_OPEN;
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(frreccr(&other), 0);
    EXPECT_NE(other.work, ctl.work);
    EXPECT_EQ(counting_heap::live(), 2);
    // Both point the services at the same module name.
    const call_record &first = *services_double::find(call::frmloadacs, 1);
    // The last argument picks the occurrence, counted from 1: the first load belongs to ctl and
    // the second to the other block.
    const call_record &second = *services_double::find(call::frmloadacs, 2);
    EXPECT_EQ(first.access.module_name, second.access.module_name);
    EXPECT_EQ(bytes(first.module_name), bytes(second.module_name));

    // Closing one leaves the other open.
    other.function = RECCR_CLOSE;
    ASSERT_EQ(frreccr(&other), 0);
    EXPECT_EQ(other.work, nullptr);
    EXPECT_NE(ctl.work, nullptr);
    // It released its own form.
    EXPECT_EQ(services_double::find(call::fcmfree)->parm_b_ptr, services_double::find(call::fcrmain, 2)->parm_b_ptr);
    ASSERT_EQ(close(), 0);
    // Each close frees one block, so the two live blocks counted above are both gone only now.
    EXPECT_EQ(counting_heap::live(), 0);
}

}  // namespace
