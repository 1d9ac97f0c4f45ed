// The faults of the last failure as records (pelkarin_last_faults()): each
// fault's place and text, the same faults that the message joins, kept per
// thread and cleared as the message is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "last_error.h"
#include "services_session.h"

namespace pelkarin_test {
namespace {

// One fault a test expects, in the order the faults are told. It holds its text as a std::string,
// so it stays valid after the record it was compared with or copied from has changed.
struct expected_fault {
    std::int32_t line;
    std::int32_t column;
    // The bare text, without the path, line and column that pelkarin_last_error() puts in front of
    // it.
    std::string text;
};

// Compares the whole record of this thread's last failure with the expected faults, including the
// slots that must be empty. With more set, the stop is left for the caller to check, since its
// place and text depend on the form.
void expect_faults(const std::vector<expected_fault> &expected, bool more = false) {
    const pelkarin_faults &got = *pelkarin_last_faults();
    // The count comes first because the loop below indexes both lists by it. A mismatch leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(got.count, static_cast<std::int32_t>(expected.size())) << pelkarin_last_error();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const pelkarin_fault &f = got.fault[i];
        EXPECT_EQ(f.place.line, expected[i].line) << "fault " << i + 1;
        EXPECT_EQ(f.place.column, expected[i].column) << "fault " << i + 1;
        // A std::string cannot be made from a null pointer, so this has to stop the helper before
        // the next line. A fault whose text found no room has an empty text, not a null one.
        ASSERT_NE(f.text, nullptr) << "fault " << i + 1;
        EXPECT_EQ(std::string(f.text), expected[i].text) << "fault " << i + 1;
    }
    // Slots past the count must be blank, so that faults of an earlier failure do not show
    // through.
    for (std::size_t i = expected.size(); i < PELKARIN_FAULTS_TOLD; ++i) {
        EXPECT_EQ(got.fault[i].place.line, 0) << "no fault " << i + 1;
        EXPECT_EQ(got.fault[i].text, nullptr) << "no fault " << i + 1;
    }
    EXPECT_EQ(got.more, more ? 1 : 0);
    if (!more) {
        EXPECT_EQ(got.stop.place.line, 0);
        EXPECT_EQ(got.stop.place.column, 0);
        EXPECT_EQ(got.stop.text, nullptr);
    }
}

TEST(LastFaults, EachFaultOfARefusedFormAtItsPlace) {
    form_file bad("{\"items\": [\n"
                  "  {\"level\": 0},\n"
                  "  {\"level\": 1, \"colour\": 2, \"length\": 1}\n"
                  "], \"recrd\": \"R\"}");
    services_session s;
    ASSERT_EQ(s.load(), 0);
    EXPECT_EQ(s.read(bad.path()), -253);
    expect_faults({
        {2, 13, "item 1: \"level\" must be 1 to 255"},
        {3, 16, "item 2: unknown key \"colour\""},
        {4, 4, "unknown key \"recrd\"; did you mean \"record\"?"},
    });
    // The message holds the same faults in the same order, each with path, line and column in
    // front, parted by line breaks with none after the last.
    EXPECT_EQ(std::string(pelkarin_last_error()),
              bad.path() + ":2:13: item 1: \"level\" must be 1 to 255\n" + bad.path() +
                  ":3:16: item 2: unknown key \"colour\"\n" + bad.path() +
                  ":4:4: unknown key \"recrd\"; did you mean \"record\"?");
}

TEST(LastFaults, AFaultWithoutAPlace) {
    services_session s;
    ASSERT_EQ(s.load(), 0);

    // A file that cannot be opened: the reason is the system's.
    std::string missing = (std::filesystem::temp_directory_path() / "pelkarin-no-such-form.json").string();
    EXPECT_EQ(s.read(missing), -254);
    const pelkarin_faults &got = *pelkarin_last_faults();
    ASSERT_EQ(got.count, 1);
    // Line and column 0 mean no place, and the message then goes straight from the path to the
    // text.
    EXPECT_EQ(got.fault[0].place.line, 0);
    EXPECT_EQ(got.fault[0].place.column, 0);
    std::string text = got.fault[0].text;
    EXPECT_EQ(text.rfind("cannot open: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("cannot open: ").size()) << "the reason is told";
    EXPECT_EQ(std::string(pelkarin_last_error()), missing + ": " + text);
    EXPECT_EQ(got.more, 0);

    // A refused call names the service; it is about no file.
    EXPECT_EQ(c_frmditm(1, &s.form, s.names, 1, &s.access), -2);
    expect_faults({{0, 0, "c_frmditm: no form has been read on this access block"}});
    EXPECT_STREQ(pelkarin_last_error(), "c_frmditm: no form has been read on this access block");
}

TEST(LastFaults, PastTheLimitTheRestIsToldByTheStop) {
    std::string json = R"({"items": [)";
    // Each item starts a line of its own after the opening one, so item i stands on line i + 1,
    // and its 0 is in column 11.
    for (int i = 0; i < 25; ++i) json += std::string(i ? ",\n" : "\n") + R"({"level": 0})";
    json += "]}";
    form_file bad(json);
    services_session s;
    ASSERT_EQ(s.load(), 0);
    EXPECT_EQ(s.read(bad.path()), -253);
    std::vector<expected_fault> expected;
    for (int i = 1; i <= 20; ++i) expected.push_back({i + 1, 11, "item " + std::to_string(i) + ": \"level\" must be 1 to 255"});
    expect_faults(expected, true);
    const pelkarin_faults &got = *pelkarin_last_faults();
    EXPECT_EQ(got.stop.place.line, 22);
    EXPECT_EQ(got.stop.place.column, 11);
    EXPECT_STREQ(got.stop.text, "more faults follow; reading stopped after the first 20");
}

TEST(LastFaults, ASuccessfulReadClearsThem) {
    form_file bad(R"({"items": [{"level": 1, "colour": 1}]})");
    form_file good(R"({"items": [{"level": 1, "length": 2}]})");
    services_session s;
    ASSERT_EQ(s.load(), 0);
    EXPECT_EQ(s.read(bad.path()), -253);
    // The item gives no length either, yet the unknown key is the one fault expected.
    expect_faults({{1, 25, "item 1: unknown key \"colour\""}});
    EXPECT_EQ(s.read(good.path()), 0);
    // An empty list makes the helper check that the count is 0 and that each slot and the stop are
    // blank.
    expect_faults({});
    EXPECT_STREQ(pelkarin_last_error(), "");
}

TEST(LastFaults, EachThreadKeepsItsOwn) {
    form_file bad(R"({"items": [{"level": 1, "colour": 1}]})");
    form_file other_bad(R"({"items": [], "size": 1})");
    services_session main_session;
    ASSERT_EQ(main_session.load(), 0);
    EXPECT_EQ(main_session.read(other_bad.path()), -253);

    // Starts at -1, a value no count has, so that a thread that never stored its result is told
    // apart from one that saw no faults.
    std::int32_t count_there = -1;
    expected_fault seen_there{};
    std::thread other([&] {
        services_session s;
        s.load();
        s.read(bad.path());
        const pelkarin_faults &got = *pelkarin_last_faults();
        count_there = got.count;
        // The text is copied while the thread still runs, because the records belong to that
        // thread. The count is tested first, as an unused slot has a null text.
        if (got.count > 0) seen_there = {got.fault[0].place.line, got.fault[0].place.column, got.fault[0].text};
    });
    other.join();
    EXPECT_EQ(count_there, 1);
    EXPECT_EQ(seen_there.line, 1);
    EXPECT_EQ(seen_there.column, 25);
    EXPECT_EQ(seen_there.text, "item 1: unknown key \"colour\"");
    // Checked after the other thread has failed and ended: the fault of this thread's earlier
    // read, "size" in column 15, must still stand.
    expect_faults({{1, 15, "unknown key \"size\""}});
}

// The texts share 4 KiB: one that does not fit is cut at a character
// boundary, and those after it are empty; every place is kept.
TEST(LastFaults, TextsBeyondTheirRoomAreCut) {
    std::string long_text;
    for (int i = 0; i < 100; ++i) long_text += "\xE3\x81\x82";  // 300 bytes of hiragana
    pelkarin::form_faults faults;
    for (int i = 0; i < 20; ++i) {
        // The last letter differs from text to text, so a text stored under the wrong fault would
        // not compare equal.
        faults.told.push_back({pelkarin_place{i + 1, 1}, long_text + static_cast<char>('a' + i)});
    }
    faults.stop = pelkarin::form_fault{pelkarin_place{21, 1}, "more"};
    pelkarin::set_form_faults("f.json", faults);

    // 13 texts of 301 bytes and their NULs take 3,926 of 4,095 bytes; of
    // the 14th, 56 whole characters (168 bytes) fit.
    std::vector<expected_fault> expected;
    for (int i = 0; i < 13; ++i) expected.push_back({i + 1, 1, faults.told[i].text});
    // With its NUL the cut text takes 169 bytes, which is just what is left of the 4,095. A 57th
    // character would need 171 bytes in all, so the closing letter is lost too.
    expected.push_back({14, 1, long_text.substr(0, 168)});
    for (int i = 14; i < 20; ++i) expected.push_back({i + 1, 1, ""});
    expect_faults(expected, true);
    const pelkarin_faults &got = *pelkarin_last_faults();
    EXPECT_EQ(got.stop.place.line, 21);
    // The stop shares the same room and comes after the faults, so its text is empty while its
    // place is kept.
    EXPECT_STREQ(got.stop.text, "");
    EXPECT_LE(std::string(pelkarin_last_error()).size(), 2047u);
    // The faults were set directly on this thread and would otherwise still stand when the next
    // test starts. The reference got must not be relied on for them after this.
    pelkarin::clear_last_error();
}

}  // namespace
}  // namespace pelkarin_test
