// The places of the items kept for the check come back as the services
// delivered them, packed or not.
#include "conversion/check/entry_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using travolen::cli::check::entry_sources;

pelkarin_item_places item(std::int32_t number, const char *id, std::int32_t line, std::int32_t column) {
    pelkarin_item_places p{};
    p.number = number;
    std::memcpy(p.id, id, std::min(std::strlen(id), sizeof p.id));
    p.item = {line, column};
    return p;
}

void expect_same(const pelkarin_item_places &got, const pelkarin_item_places &want) {
    EXPECT_EQ(got.number, want.number);
    EXPECT_EQ(std::memcmp(got.id, want.id, sizeof got.id), 0) << got.id << " / " << want.id;
    EXPECT_EQ(got.name_characters, want.name_characters);
    const pelkarin_place pelkarin_item_places::*places[] = {
        &pelkarin_item_places::item,     &pelkarin_item_places::id_key,     &pelkarin_item_places::name,
        &pelkarin_item_places::level,    &pelkarin_item_places::data_class, &pelkarin_item_places::length,
        &pelkarin_item_places::field_len, &pelkarin_item_places::decimals,  &pelkarin_item_places::occurs,
        &pelkarin_item_places::signed_key, &pelkarin_item_places::type,     &pelkarin_item_places::type_detail};
    for (std::size_t k = 0; k < std::size(places); ++k) {
        EXPECT_EQ((got.*places[k]).line, (want.*places[k]).line) << "item " << want.number << " place " << k;
        EXPECT_EQ((got.*places[k]).column, (want.*places[k]).column) << "item " << want.number << " place " << k;
    }
}

TEST(EntrySources, PlacesComeBackAsDelivered) {
    std::vector<pelkarin_item_places> items;
    // Keys on the item's line, as most forms write them.
    pelkarin_item_places a = item(1, "CUSTNO", 7, 5);
    a.name_characters = 4;
    a.id_key = {7, 6};
    a.name = {7, 22};
    a.level = {7, 40};
    a.length = {7, 71};
    items.push_back(a);
    // Keys on lines of their own, before and after the brace's, far columns
    // (a form on one line), places of the largest values, a key without a
    // line.
    pelkarin_item_places b = item(2, "", 100000, 9000000);
    b.level = {99990, 2};
    b.data_class = {2147483647, 2147483647};
    b.decimals = {1, 1};
    b.occurs = {0, 3};
    b.type_detail = {-5, -2147483647 - 1};
    items.push_back(b);
    // An id of all eight bytes, no NUL.
    pelkarin_item_places c = item(5, "ABCDEFGH", 3, 1);
    c.signed_key = {3, 200};
    c.name_characters = 1000;
    items.push_back(c);
    // An item numbered below the one before it, standing above it.
    items.push_back(item(4, "D", 2, 9));

    entry_sources sources;
    sources.line_delivered(pelkarin_item_places{});  // the record's line: no item yet
    for (const pelkarin_item_places &p : items) {
        sources.line_delivered(p);
        sources.line_delivered(p);  // a second line of the same item
    }

    EXPECT_EQ(sources.item_of_line(0), 0);
    EXPECT_EQ(sources.item_of_line(1), 0);
    EXPECT_EQ(sources.item_of_line(2), 1);
    EXPECT_EQ(sources.item_of_line(3), 1);
    EXPECT_EQ(sources.item_of_line(4), 2);
    EXPECT_EQ(sources.item_of_line(7), 5);
    EXPECT_EQ(sources.item_of_line(8), 4);
    EXPECT_EQ(sources.item_of_line(10), 0);

    for (const pelkarin_item_places &want : items) {
        pelkarin_item_places got{};
        ASSERT_TRUE(sources.item(want.number, got)) << want.number;
        expect_same(got, want);
    }
    pelkarin_item_places none{};
    EXPECT_FALSE(sources.item(0, none));
    EXPECT_FALSE(sources.item(3, none));   // never delivered
    EXPECT_FALSE(sources.item(6, none));
    EXPECT_FALSE(sources.item(1000, none));
    EXPECT_FALSE(sources.item(-1, none));

    // Every item gives "item"; only b gives "decimals" or "occurs", only
    // c "signed", none "field_len". Items of other numbers are not asked for.
    struct search {
        std::vector<pelkarin_place pelkarin_item_places::*> keys;
        std::int32_t only;  // asks for the keys of this item alone; 0: of every item
        std::vector<std::int32_t> numbers;
    };
    const search searches[] = {
        {{&pelkarin_item_places::item}, 0, {1, 2, 5, 4}},
        {{&pelkarin_item_places::decimals}, 0, {2}},
        {{&pelkarin_item_places::signed_key, &pelkarin_item_places::occurs}, 0, {2, 5}},
        {{&pelkarin_item_places::field_len}, 0, {}},
        {{&pelkarin_item_places::type_detail, &pelkarin_item_places::length}, 0, {1, 2}},
        {{&pelkarin_item_places::item}, 5, {5}},
        {{&pelkarin_item_places::decimals}, 5, {}},
        {{}, 0, {}},
    };
    for (const search &s : searches) {
        const unsigned mask = entry_sources::key_mask(s.keys);
        std::vector<std::int32_t> seen;
        sources.for_each_item_giving(
            [&](std::int32_t number) { return s.only == 0 || s.only == number ? mask : 0u; },
            [&](const pelkarin_item_places &got) {
                seen.push_back(got.number);
                for (const pelkarin_item_places &want : items)
                    if (want.number == got.number) expect_same(got, want);
            });
        EXPECT_EQ(seen, s.numbers);
    }
}

}  // namespace
