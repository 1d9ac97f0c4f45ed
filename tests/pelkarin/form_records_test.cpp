// JSON form files become the header bytes and item records that the record
// library reads, with the defaults of every key that is left out.
#include <gtest/gtest.h>

#include "services_session.h"

namespace pelkarin_test {
namespace {

// A header of 32 bytes, zero but for the bytes given as {offset, value}.
bytes header_with(std::initializer_list<std::pair<int, std::uint8_t>> set) {
    bytes out(32, 0);
    for (auto [offset, value] : set) out[offset] = value;
    return out;
}

TEST(FormHeader, KeysBecomeTheHeaderBytes) {
    struct row {
        const char *keys;
        bytes expected;
    };
    const row rows[] = {
        {"", header_with({{14, 0x01}})},
        {R"("attributes": 0,)", header_with({{14, 0x01}})},
        {R"("attributes": 3,)", header_with({{2, 0x08}, {14, 0x01}})},
        {R"("attributes": 5,)", header_with({{2, 0x0a}, {14, 0x01}})},
        {R"("suppress_attributes": true,)", header_with({{2, 0x04}, {14, 0x01}})},
        {R"("flag": true,)", header_with({{2, 0x80}, {14, 0x01}})},
        {R"("flag": true, "attributes": 3, "suppress_attributes": true,)", header_with({{2, 0x8c}, {14, 0x01}})},
        {R"("flag": false, "suppress_attributes": false, "national_names": false, "mode2": false,)",
         header_with({{14, 0x01}})},
        {R"("national_names": true,)", header_with({{3, 0x80}, {14, 0x01}})},
        {R"("name_format": "national",)", header_with({})},
        {R"("name_format": "single-byte",)", header_with({{14, 0x80}})},
        {R"("name_format": "counted",)", header_with({{14, 0x01}})},
        {R"("mode2": true,)", header_with({{14, 0x01}, {16, 0x40}})},
        {R"("first_position": 5,)", header_with({{14, 0x01}, {22, 0x05}})},
        {R"("first_position": 255,)", header_with({{14, 0x01}, {22, 0xff}})},
    };
    for (const row &r : rows) {
        form_file file(std::string("{") + r.keys + R"( "items": []})");
        services_session s;
        s.open(file.path());
        std::memset(&s.header, untouched, sizeof s.header);
        ASSERT_EQ(c_frmdcst(1, &s.form, s.names, &s.access), 1) << r.keys;
        EXPECT_EQ(bytes_of(s.header), r.expected) << r.keys;
    }
}

// An item record of 132 bytes, zero but for the bytes given.
bytes item_with(std::initializer_list<std::pair<int, std::uint8_t>> set) {
    bytes out(132, 0);
    for (auto [offset, value] : set) out[offset] = value;
    return out;
}

TEST(ItemRecord, EveryKeyLandsAtItsOffset) {
    form_file file(R"({"items": [{
        "id": "CUSTNO", "name": "N", "level": 3, "class": "numeric", "length": 7,
        "field_len": 258, "decimals": 2, "signed": true, "occurs": 513, "position": 1027,
        "type": 65, "type_detail": 30}]})");
    services_session s;
    s.open(file.path());
    std::memset(&s.item, untouched, sizeof s.item);
    ASSERT_EQ(s.next(), 1) << pelkarin_last_error();
    bytes expected = item_with({
        {0, 'C'}, {1, 'U'}, {2, 'S'}, {3, 'T'}, {4, 'N'}, {5, 'O'},
        {8, 0x03}, {9, 0x04},    // position 1027
        {14, 0x02}, {15, 0x01},  // field_len 258
        {16, 65},                // type
        {28, 0x00}, {29, 0x10},  // signed
        {31, 2},                 // decimals
        {49, 30},                // type_detail
        {56, 3},                 // level
        {58, 7}, {59, 0},        // length
        {60, 1},                 // numeric
        {62, 0x01}, {63, 0x02},  // occurs 513
    });
    EXPECT_EQ(bytes_of(s.item), expected);
    EXPECT_EQ(s.next(), -1);
}

TEST(ItemRecord, DefaultsFollowTheClass) {
    struct row {
        const char *item;
        std::uint8_t data_class, type;
    };
    const row rows[] = {
        {R"("level": 1)", 0, 0x02},
        {R"("level": 1, "class": "alphanumeric")", 0, 0x02},
        {R"("level": 1, "class": "numeric")", 1, 0x01},
        {R"("level": 1, "class": "national")", 2, 0x03},
        {R"("level": 1, "class": "group")", 16, 0x00},
        {R"("level": 1, "class": "filler")", 32, 0x02},
        {R"("level": 1, "class": "group", "type": 4)", 16, 0x04},
        {R"("level": 1, "class": "numeric", "type": 0)", 1, 0x00},
    };
    for (const row &r : rows) {
        form_file file(std::string(R"({"items": [{)") + r.item + R"(, "length": 2}]})");
        services_session s;
        s.open(file.path());
        ASSERT_EQ(s.next(), 1) << r.item;
        EXPECT_EQ(bytes_of(s.item), item_with({{14, 2}, {16, r.type}, {56, 1}, {58, 2}, {60, r.data_class}}))
            << r.item;
    }
}

TEST(FormHeader, ASchemaKeyIsAcceptedAndChangesNothing) {
    form_file file(R"({"$schema": "https://example.org/form.schema.json", "items": []})");
    services_session s;
    s.open(file.path());
    EXPECT_EQ(s.next(), -1);
}

TEST(ItemRecord, FieldLengthDefaultsToTheLength) {
    form_file file(R"({"items": [{"level": 1, "length": 300}, {"level": 1, "length": 300, "field_len": 0},
                                 {"level": 48, "length": 65535, "id": ""}]})");
    services_session s;
    s.open(file.path());
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(bytes_of(s.item), item_with({{14, 0x2c}, {15, 0x01}, {16, 2}, {56, 1}, {58, 0x2c}, {59, 0x01}}));
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(bytes_of(s.item), item_with({{16, 2}, {56, 1}, {58, 0x2c}, {59, 0x01}}));
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(bytes_of(s.item), item_with({{14, 0xff}, {15, 0xff}, {16, 2}, {56, 48}, {58, 0xff}, {59, 0xff}}));
    EXPECT_EQ(s.next(), -1);
    EXPECT_EQ(s.next(), -1) << "the end is reported again";
}

TEST(ItemRecord, ItemsComeInFileOrderInEitherRetrievalMode) {
    form_file file(R"({"mode2": true, "items": [
        {"level": 1, "id": "A", "length": 1}, {"level": 2, "id": "BB", "length": 1},
        {"level": 2, "id": "CCC", "length": 1}]})");
    services_session s;
    s.open(file.path());
    const int modes[] = {2, 1, 2};
    const char *ids[] = {"A", "BB", "CCC"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(s.next(modes[i]), 1) << i;
        std::string id(s.item.item_name, 6);
        id.resize(id.find('\0') == std::string::npos ? 6 : id.find('\0'));
        EXPECT_EQ(id, ids[i]);
    }
    EXPECT_EQ(s.next(2), -1);
}

// A large form: every item keeps its own record, name and place, however
// many come before it (the items and their names are kept in blocks).
TEST(ItemRecord, EveryItemOfALargeFormIsDeliveredAsWritten) {
    constexpr int count = 12000;
    std::string json = "{\"items\": [\n";
    for (int i = 1; i <= count; ++i) {
        json += "{\"level\": 1, \"length\": " + std::to_string(i) + ", \"name\": \"NAME" + std::to_string(i) +
                "\"}" + (i < count ? ",\n" : "\n");
    }
    json += "]}";
    form_file file(json);
    services_session s;
    s.open(file.path());
    for (int i = 1; i <= count; ++i) {
        ASSERT_EQ(s.next(), 1) << "item " << i;
        ASSERT_EQ(s.item.data_len, i) << "item " << i;
        // Counted layout, single-byte: length byte, flag 1, the text.
        std::string text = "NAME" + std::to_string(i);
        bytes expected{static_cast<std::uint8_t>(text.size()), 1};
        for (char c : text) expected.push_back(static_cast<std::uint8_t>(c));
        ASSERT_EQ(s.name(), expected) << "item " << i;
        ASSERT_EQ(pelkarin_last_item()->number, i);
        ASSERT_EQ(pelkarin_last_item()->item.line, i + 1) << "item " << i;
        ASSERT_EQ(pelkarin_last_item()->length.column, 14) << "item " << i;
    }
    EXPECT_EQ(s.next(), -1);
}

// An item that gives every key, then one that gives few and one without a
// name: each has the defaults of a new item, its name's kind found from its
// own text.
// Read either way: plain JSON, and with an escape (a "\/" in "$schema"),
// which is read by the parser.
TEST(ItemRecord, NothingOfAnItemCarriesOverToTheNext) {
    for (const char *schema : {"", R"("$schema": "s\/x", )"}) {
        form_file file(std::string("{") + schema + R"("items": [
        {"id": "X", "name": "A", "name_kind": "single-byte", "level": 1, "class": "numeric", "length": 4,
         "field_len": 9, "decimals": 2, "signed": true, "occurs": 3, "position": 5, "type": 8, "type_detail": 1},
        {"level": 1, "length": 2, "name": "顧客"}, {"level": 1, "length": 2}]})");
        services_session s;
        s.open(file.path());
        ASSERT_EQ(s.next(), 1) << schema;
        EXPECT_EQ(s.name(), (bytes{1, 1, 'A'})) << schema;
        EXPECT_EQ(pelkarin_last_item()->name_characters, 1) << schema;
        ASSERT_EQ(s.next(), 1) << schema;
        EXPECT_EQ(bytes_of(s.item), item_with({{14, 2}, {16, 0x02}, {56, 1}, {58, 2}, {60, 0}})) << schema;
        // Counted layout, national: length byte, flag 0, the UTF-16LE text.
        EXPECT_EQ(s.name(), (bytes{4, 0, 0x67, 0x98, 0xA2, 0x5B})) << schema;
        EXPECT_EQ(pelkarin_last_item()->name_characters, 2) << schema;
        ASSERT_EQ(s.next(), 1) << schema;
        EXPECT_EQ(s.name(), (bytes{0, 1, 0})) << "no name: an empty single-byte one; " << schema;
        EXPECT_EQ(pelkarin_last_item()->name_characters, 0) << schema;
        EXPECT_EQ(s.next(), -1) << schema;
    }
}

// A caller that gives its item area as the name buffer too finds the item's
// record there: the name is written first.
TEST(ItemRecord, AnItemAreaThatIsAlsoTheNameBufferHoldsTheRecord) {
    form_file file(R"({"items": [{"name": "LONG-NAME-OF-AN-ITEM", "level": 1, "length": 3}]})");
    services_session s;
    s.open(file.path());
    ASSERT_EQ(c_frflvchk(2, 1, &s.access), 1);
    std::memset(&s.item, untouched, sizeof s.item);
    ASSERT_EQ(c_frmditm(1, &s.form, reinterpret_cast<char *>(&s.item), 1, &s.access), 1) << pelkarin_last_error();
    EXPECT_EQ(bytes_of(s.item), item_with({{14, 3}, {16, 0x02}, {56, 1}, {58, 3}, {60, 0}}));
}

TEST(ItemRecord, AFormWithoutItemsEndsAtOnce) {
    form_file file(R"({"record": "EMPTY", "items": []})");
    services_session s;
    s.open(file.path());
    EXPECT_EQ(s.next(), -1);
    EXPECT_STREQ(pelkarin_last_error(), "") << "the end of the items is no failure";
    EXPECT_EQ(s.close(), 0);
}

}  // namespace
}  // namespace pelkarin_test
