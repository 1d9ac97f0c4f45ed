// The control block as a caller built apart from the library sees it: a
// block of bytes with fields at fixed offsets. The test writes every input
// field through its offset into a raw buffer, never through the struct,
// drives a whole conversion and reads every output back the same way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "double/services_double.h"
#include "support/counting_heap.h"
#include "travolen.h"

namespace {

namespace sd = services_double;

// Offsets of the control block's fields, read from the layout written out
// by hand for 4-byte pointers (32-bit callers) and for 8-byte pointers: one
// "field offset" a line, "length N" last. The COBOL copybook's test compares
// its program's output with the same files.
struct layout {
    std::size_t size = 0;
    std::map<std::string, std::size_t> offsets;
    // Bytes no field covers: the library never writes them.
    std::vector<std::size_t> reserved;

    std::size_t operator[](const std::string &field) const {
        auto found = offsets.find(field);
        if (found == offsets.end()) {
            ADD_FAILURE() << "the layout file has no field " << field;
            return 0;
        }
        return found->second;
    }
};

// The width of each field: pointers take the pointer size of the layout,
// every field not named here one byte.
std::size_t field_size(const std::string &field, std::size_t pointer) {
    static const std::map<std::string, std::size_t> widths = {
        {"form_param", 4}, {"status", 2},     {"detail", 2},     {"line_len", 2},
        {"attr_size", 2},  {"prefix_len", 2}, {"access_param", 4}};
    if (field == "work" || field == "line_out" || field == "form_path" || field == "prefix") return pointer;
    auto found = widths.find(field);
    return found == widths.end() ? 1 : found->second;
}

layout read_layout(std::size_t pointer) {
    layout l;
    const std::string path = std::string(CONTROL_BLOCK_LAYOUTS) + "/control_block_" + std::to_string(pointer * 8) + ".txt";
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::string field;
    std::size_t offset;
    while (file >> field >> offset) {
        if (field == "length") l.size = offset;
        else l.offsets[field] = offset;
    }
    std::vector<bool> covered(l.size, false);
    for (const auto &[name, at] : l.offsets)
        for (std::size_t i = at; i < at + field_size(name, pointer) && i < l.size; ++i) covered[i] = true;
    for (std::size_t i = 0; i < l.size; ++i)
        if (!covered[i]) l.reserved.push_back(i);
    return l;
}

const layout &native_layout() {
    static const layout native = read_layout(sizeof(void *));
    return native;
}

// A control block of raw bytes, with room behind it that the library must
// not touch either.
class raw_block {
public:
    static constexpr unsigned char pattern = 0xA5;
    static constexpr std::size_t guard = 16;

    explicit raw_block(const layout &l) : l_(l), bytes_(l.size + guard, pattern) {}

    template <class T>
    void put(std::size_t offset, T value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
    }
    template <class T>
    T get(std::size_t offset) const {
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }
    void put_pointer(std::size_t offset, const void *p) { put(offset, p); }
    const void *get_pointer(std::size_t offset) const { return get<const void *>(offset); }

    int16_t call(uint8_t function) {
        put<uint8_t>(l_["function"], function);
        return frreccr(reinterpret_cast<reccr_ctl *>(bytes_.data()));
    }

    // Offsets of the reserved bytes and of the bytes behind the block that
    // no longer hold the pattern.
    std::vector<std::size_t> touched_reserved() const {
        std::vector<std::size_t> touched;
        for (std::size_t offset : l_.reserved)
            if (bytes_[offset] != pattern) touched.push_back(offset);
        for (std::size_t offset = l_.size; offset < l_.size + guard; ++offset)
            if (bytes_[offset] != pattern) touched.push_back(offset);
        return touched;
    }

private:
    const layout &l_;
    std::vector<unsigned char> bytes_;  // aligned for any field, as operator new aligns
};

// One whole conversion through the raw bytes: open reports the header facts,
// the first line comes through line_out and line_len, an unknown function
// code leaves the form alone, close releases it, and a second close finds no
// form. Inputs reach the services from their offsets.
TEST(control_block_layout, a_conversion_through_raw_offsets) {
    const layout &l = native_layout();
    ASSERT_EQ(l.size, sizeof(reccr_ctl)) << "the layout file and travolen.h disagree on the block's length";
    counting_heap::reset();
    sd::script &form = sd::reset();
    form.header.attr_flags = HEADER_FORM_FLAG | HEADER_ATTR_PRESENT;
    form.header.name_flags = HEADER_FORM_NAMES;
    form.header.name_format = NAME_FORMAT_SINGLE_BYTE;
    form.record_name = sd::plain_single("ORDER");
    form.items = {sd::item(1, sd::alphanumeric, 5, "CUSTNO")};

    static const char path[] = "C:\\forms\\stock.def";
    static const char prefix[] = "WS";
    char line[256];
    std::memset(line, '#', sizeof line);

    raw_block block(l);
    block.put_pointer(l["work"], nullptr);
    block.put<int32_t>(l["form_param"], 0x11223344);
    block.put<int16_t>(l["status"], 0x7777);  // stale values: every call clears them
    block.put<int16_t>(l["detail"], 0x7777);
    block.put_pointer(l["line_out"], line);
    block.put<uint16_t>(l["line_len"], 0xBEEF);
    block.put<uint8_t>(l["long_lines"], 1);
    block.put_pointer(l["form_path"], path);
    block.put<uint16_t>(l["attr_size"], 0xEEEE);
    block.put<uint8_t>(l["mode1_only"], 0);
    block.put<uint8_t>(l["national_names"], 0);
    block.put<uint8_t>(l["form_flag"], 7);
    block.put<uint8_t>(l["attr_names"], 0);
    block.put<uint8_t>(l["split_national"], 0);
    block.put<uint8_t>(l["kind8_alnum"], 0);
    block.put<uint16_t>(l["prefix_len"], 2);
    block.put_pointer(l["prefix"], prefix);
    block.put<uint8_t>(l["prefix_national"], 0);
    block.put<uint8_t>(l["prefix_after"], 1);
    block.put<uint8_t>(l["code_set"], RECCR_UTF8_BE);
    block.put<uint8_t>(l["read_option"], 0x5A);
    block.put<int32_t>(l["access_param"], 0x55667788);

    // Open.
    ASSERT_EQ(block.call(RECCR_OPEN), 0) << "detail " << block.get<int16_t>(l["detail"]);
    EXPECT_EQ(block.get<int16_t>(l["status"]), 0);
    EXPECT_EQ(block.get<int16_t>(l["detail"]), 0);
    EXPECT_NE(block.get_pointer(l["work"]), nullptr);
    EXPECT_EQ(block.get<uint16_t>(l["attr_size"]), 3);
    EXPECT_EQ(block.get<uint8_t>(l["form_flag"]), 1);
    EXPECT_EQ(block.get<uint8_t>(l["national_names"]), 1);
    EXPECT_EQ(block.get<uint16_t>(l["line_len"]), 0xBEEF) << "open writes no line length";

    const sd::call_record *read = sd::find(sd::call::fcrmain);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->parm_a.form_path, path);
    EXPECT_EQ(read->parm_a.code_set, RECCR_UTF8_BE);
    EXPECT_EQ(read->parm_a.read_option, 0x5A);
    EXPECT_EQ(read->parm_c.form_param, 0x11223344);
    EXPECT_EQ(read->access.access_param, 0x55667788);

    // The first line: the record entry named by the form, the prefix behind
    // it, a long line up to its period.
    ASSERT_EQ(block.call(RECCR_NEXT_LINE), 0) << "detail " << block.get<int16_t>(l["detail"]);
    EXPECT_EQ(block.get<int16_t>(l["status"]), 0);
    EXPECT_EQ(block.get<int16_t>(l["detail"]), 0);
    const std::string expected = "       01  ORDER-WS.";
    ASSERT_EQ(block.get<uint16_t>(l["line_len"]), expected.size());
    EXPECT_EQ(std::string(line, expected.size()), expected);

    // An unknown function code: status 0, detail -16, the form stays open.
    const void *work = block.get_pointer(l["work"]);
    EXPECT_EQ(block.call(4), -1);
    EXPECT_EQ(block.get<int16_t>(l["status"]), 0);
    EXPECT_EQ(block.get<int16_t>(l["detail"]), RECCR_BAD_FUNCTION);
    EXPECT_EQ(block.get_pointer(l["work"]), work);

    // Close, then a second close that finds no form.
    EXPECT_EQ(block.call(RECCR_CLOSE), 0);
    EXPECT_EQ(block.get_pointer(l["work"]), nullptr);
    EXPECT_EQ(block.call(RECCR_CLOSE), -1);
    EXPECT_EQ(block.get<int16_t>(l["status"]), -1);
    EXPECT_EQ(block.get<int16_t>(l["detail"]), RECCR_NO_FORM);
    EXPECT_EQ(counting_heap::live(), 0);

    EXPECT_EQ(block.touched_reserved(), std::vector<std::size_t>{}) << "reserved bytes or bytes behind the block";
}

}  // namespace
