// The services as the record library really calls them: loading the access
// module, the calling order and its results, a re-open on a reused work
// block without a close, a failed open that only unloads, stale pointers,
// forms open side by side, and the last error of each thread. Under the
// sanitizer build these tests also show that nothing leaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "form_context.h"
#include "services_session.h"

namespace pelkarin_test {
namespace {

constexpr const char *two_items = R"({"record": "ORDER", "items": [{"level": 1, "id": "A", "length": 1}, {"level": 2, "id": "B", "length": 1}]})";
constexpr const char *one_item = R"({"record": "OTHER", "items": [{"level": 1, "id": "Z", "length": 1}]})";

std::string id_of(const item_info &item) {
    std::string id(item.item_name, sizeof item.item_name);
    id.resize(id.find('\0') == std::string::npos ? id.size() : id.find('\0'));
    return id;
}

TEST(AccessModule, OnlyItsOwnNameInAnyLetterCaseLoads) {
    const struct {
        const char *name;
        std::int16_t result;
    } rows[] = {
        {"DORVANEX.DLL", 0}, {"dorvanex.dll", 0}, {"Dorvanex.Dll", 0},
        {"DORVANEX.DL", -1}, {"DORVANEX.DLLX", -1}, {"DORVANEX", -1}, {"", -1}, {"OTHER.DLL", -1},
    };
    for (const auto &r : rows) {
        services_session s;
        std::memset(s.module, 0, sizeof s.module);
        std::strcpy(s.module, r.name);
        EXPECT_EQ(s.load(), r.result) << r.name;
        if (r.result != 0) {
            EXPECT_NE(std::string(pelkarin_last_error()).find(std::string("\"") + r.name + "\""), std::string::npos)
                << pelkarin_last_error();
            EXPECT_EQ(c_fcrmain(&s.parm_a, &s.parm_b, &s.parm_c, 1, &s.access), -8)
                << "nothing can be read without the access module";
        }
    }
    services_session none;
    none.access.module_name = nullptr;
    EXPECT_EQ(none.load(), -1);
}

TEST(CallingOrder, AWholeFormFromOpenToClose) {
    form_file file(two_items);
    services_session s;
    ASSERT_EQ(s.load(), 0);
    ASSERT_EQ(s.read(file.path()), 0) << pelkarin_last_error();
    EXPECT_NE(s.work.form_handle, 0) << "the handle stands at offset 800 of the work area";
    ASSERT_EQ(s.prepare(), 1);
    EXPECT_EQ(s.name(), (bytes{5, 1, 'O', 'R', 'D', 'E', 'R'}));
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(id_of(s.item), "A");
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(id_of(s.item), "B");
    EXPECT_EQ(s.next(), -1);
    EXPECT_EQ(s.close(), 0);
    EXPECT_EQ(c_frmditm(1, &s.form, s.names, 1, &s.access), -8) << "unloaded";
}

TEST(CallingOrder, EachServiceRefusesWhatItCannotServe) {
    form_file file(two_items);
    // Before the access module is loaded every service answers -8.
    {
        services_session s;
        EXPECT_EQ(s.read(file.path()), -8);
        EXPECT_EQ(c_frmedchk(&s.form, &s.access), -8);
        EXPECT_EQ(c_frmdinit(&s.form, &s.access), -8);
        EXPECT_EQ(c_frflvchk(1, 1, &s.access), -8);
        EXPECT_EQ(c_frmdcst(1, &s.form, s.names, &s.access), -8);
        EXPECT_EQ(c_frmditm(1, &s.form, s.names, 1, &s.access), -8);
        EXPECT_EQ(c_fcmfree(&s.parm_b, &s.parm_c, 2, &s.access), -8);
        EXPECT_EQ(c_frmdelacs(&s.access), 0);
        EXPECT_EQ(c_frmloadacs(nullptr), -1);
        EXPECT_EQ(c_frmdelacs(nullptr), 0);
        EXPECT_EQ(c_frmedchk(&s.form, nullptr), -8);
    }
    // Loaded, but no form read: the "other failure" result of each.
    {
        services_session s;
        ASSERT_EQ(s.load(), 0);
        EXPECT_EQ(c_frmedchk(&s.form, &s.access), 0);
        EXPECT_NE(std::string(pelkarin_last_error()), "");
        EXPECT_EQ(c_frmdinit(&s.form, &s.access), 0);
        EXPECT_EQ(c_frflvchk(1, 1, &s.access), -1);
        EXPECT_EQ(c_frmdcst(1, &s.form, s.names, &s.access), -1);
        EXPECT_EQ(c_frmditm(1, &s.form, s.names, 1, &s.access), -2);
        EXPECT_EQ(c_fcmfree(&s.parm_b, &s.parm_c, 2, &s.access), -1);
    }
    // A form read, called with wrong arguments.
    {
        services_session s;
        s.open(file.path());
        form_block stranger = s.form;
        stranger.form_handle += 1;
        EXPECT_EQ(c_frmedchk(&stranger, &s.access), 0);
        EXPECT_EQ(c_frmdinit(&stranger, &s.access), 0);
        EXPECT_EQ(c_frmdcst(1, &stranger, s.names, &s.access), -1);
        EXPECT_EQ(c_frmditm(1, &stranger, s.names, 1, &s.access), -2);
        EXPECT_EQ(c_frmedchk(nullptr, &s.access), 0);
        EXPECT_EQ(c_frflvchk(3, 1, &s.access), -1);
        EXPECT_EQ(c_frflvchk(2, 0, &s.access), -1);
        EXPECT_EQ(c_frmdcst(2, &s.form, s.names, &s.access), -1);
        EXPECT_EQ(c_frmdcst(1, &s.form, nullptr, &s.access), -1);
        EXPECT_EQ(c_frmditm(1, &s.form, s.names, 3, &s.access), -2);
        EXPECT_EQ(std::string(pelkarin_last_error()), "c_frmditm: retrieval mode 3 is not 1 or 2");
        EXPECT_EQ(c_frmditm(1, &s.form, s.names, 0, &s.access), -2);
        EXPECT_EQ(c_frmditm(0, &s.form, s.names, 1, &s.access), -2);
        EXPECT_EQ(c_fcrmain(&s.parm_a, &s.parm_b, &s.parm_c, 2, &s.access), -1) << "mode byte 1 only";
        EXPECT_EQ(c_frmditm(1, &s.form, s.names, 1, &s.access), -2) << "that read dropped the form";
        ASSERT_EQ(s.read(file.path()), 0);
        EXPECT_EQ(c_fcmfree(&s.parm_b, &s.parm_c, 1, &s.access), -1) << "mode byte 2 only";
        EXPECT_EQ(c_fcmfree(nullptr, &s.parm_c, 2, &s.access), -1);
        EXPECT_EQ(c_fcmfree(&s.parm_b, &s.parm_c, 2, &s.access), 0);
        EXPECT_EQ(c_fcmfree(&s.parm_b, &s.parm_c, 2, &s.access), -1) << "released already";
        fcr_parm_a no_path = s.parm_a;
        no_path.form_path = nullptr;
        EXPECT_EQ(c_fcrmain(&no_path, &s.parm_b, &s.parm_c, 1, &s.access), -1);
        EXPECT_EQ(c_fcrmain(&s.parm_a, nullptr, &s.parm_c, 1, &s.access), -1);
    }
}

TEST(CallingOrder, InitStartsTheItemsAgain) {
    form_file file(two_items);
    services_session s;
    s.open(file.path());
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(c_frmdinit(&s.form, &s.access), 1);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(id_of(s.item), "A");
}

// The record library opens again on a work block it reuses, without closing
// the form before: load and read run again on the same access block.
TEST(Robustness, ReopenOnAReusedBlockWithoutClose) {
    form_file first(two_items);
    form_file second(one_item);
    services_session s;
    s.open(first.path());
    ASSERT_EQ(s.next(), 1);
    const std::int32_t old_handle = s.work.form_handle;

    s.open(second.path());
    EXPECT_EQ(s.name(), (bytes{5, 1, 'O', 'T', 'H', 'E', 'R'}));
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(id_of(s.item), "Z");
    EXPECT_EQ(s.next(), -1);

    // Only read again, without loading: the form read before is replaced.
    ASSERT_EQ(s.read(first.path()), 0);
    EXPECT_NE(s.work.form_handle, old_handle);
    ASSERT_EQ(s.prepare(), 1);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(id_of(s.item), "A");
    EXPECT_EQ(s.close(), 0);
}

// A failed open is cleaned up with c_frmdelacs alone, never c_fcmfree.
TEST(Robustness, FailedOpenThatOnlyUnloads) {
    form_file good(two_items);
    form_file bad(R"({"items": [{"level": 1, "length": 70000}]})");
    {
        services_session s;
        ASSERT_EQ(s.load(), 0);
        EXPECT_EQ(s.read(bad.path()), -253);
        EXPECT_EQ(c_frmdelacs(&s.access), 0);
    }
    {
        services_session s;  // read succeeded, a later open step failed
        s.open(good.path());
        EXPECT_EQ(c_frmdelacs(&s.access), 0);
        EXPECT_EQ(c_frmdelacs(&s.access), 0) << "a second unload is harmless";
    }
    {
        services_session s;  // a failed re-read on a block that held a form
        s.open(good.path());
        EXPECT_EQ(s.read(bad.path()), -253);
        EXPECT_EQ(c_frmditm(1, &s.form, s.names, 1, &s.access), -2) << "the old form is gone";
        EXPECT_EQ(c_frmdelacs(&s.access), 0);
    }
}

// A pointer in the access block that does not lead to a live context of this
// very block is never used.
TEST(Robustness, StaleOrForeignContextPointersAreIgnored) {
    form_file file(two_items);
    services_session s;
    s.open(file.path());

    // A copy of the access block (same pointer, other owner).
    access_block copy = s.access;
    EXPECT_EQ(c_frmditm(1, &s.form, s.names, 1, &copy), -8);
    EXPECT_EQ(c_frmdelacs(&copy), 0) << "unloading the copy leaves the original alone";
    EXPECT_EQ(s.next(), 1);

    // A pointer to memory that holds no context.
    alignas(pelkarin::form_context) unsigned char junk[sizeof(pelkarin::form_context)] = {};
    access_block forged{};
    forged.module_name = s.module;
    void *p = junk;
    std::memcpy(reinterpret_cast<unsigned char *>(&forged) + pelkarin::context_slot, &p, sizeof p);
    EXPECT_EQ(c_frflvchk(2, 1, &forged), -8);
    EXPECT_EQ(c_frmdelacs(&forged), 0);
    EXPECT_EQ(c_frmloadacs(&forged), 0) << "a fresh context replaces the junk pointer";
    EXPECT_EQ(c_frmdelacs(&forged), 0);

    // After unloading, the slot is cleared.
    EXPECT_EQ(s.close(), 0);
    void *slot = reinterpret_cast<void *>(1);
    std::memcpy(&slot, reinterpret_cast<unsigned char *>(&s.access) + pelkarin::context_slot, sizeof slot);
    EXPECT_EQ(slot, nullptr);
}

TEST(Robustness, ThePointerStaysInTheReservedBytes) {
    form_file file(two_items);
    services_session s;
    access_block before = s.access;
    s.open(file.path());
    // Bytes the record library writes (access_param .. the byte 1) are unchanged.
    const std::size_t written = offsetof(access_block, one) + 1;
    EXPECT_EQ(std::memcmp(&before, &s.access, written), 0);
    EXPECT_GE(pelkarin::context_slot, offsetof(access_block, reserved));
}

TEST(Robustness, FormsOpenSideBySideDoNotMeet) {
    form_file first(two_items);
    form_file second(one_item);
    services_session a;
    services_session b;
    a.open(first.path(), 5);
    b.open(second.path(), 4);
    ASSERT_EQ(a.next(), 1);
    EXPECT_EQ(id_of(a.item), "A");
    ASSERT_EQ(b.next(), 1);
    EXPECT_EQ(id_of(b.item), "Z");
    EXPECT_EQ(b.next(), -1);
    ASSERT_EQ(a.next(), 1);
    EXPECT_EQ(id_of(a.item), "B");
    EXPECT_EQ(b.close(), 0);
    EXPECT_EQ(a.next(), -1);
    EXPECT_EQ(a.close(), 0);
}

TEST(LastError, EachThreadKeepsItsOwn) {
    form_file bad(R"({"items": [{"level": 1, "colour": 1}]})");
    services_session main_session;
    ASSERT_EQ(main_session.load(), 0);
    EXPECT_STREQ(pelkarin_last_error(), "");

    std::string seen_there;
    std::thread other([&] {
        services_session s;
        s.load();
        s.read(bad.path());
        seen_there = pelkarin_last_error();
    });
    other.join();
    EXPECT_EQ(seen_there, bad.path() + ":1:25: item 1: unknown key \"colour\"");
    EXPECT_STREQ(pelkarin_last_error(), "") << "the failure on the other thread is not ours";

    EXPECT_EQ(main_session.read(bad.path()), -253);
    EXPECT_NE(std::string(pelkarin_last_error()), "");
    form_file good(two_items);
    EXPECT_EQ(main_session.read(good.path()), 0);
    EXPECT_STREQ(pelkarin_last_error(), "") << "a new read starts afresh";
}

TEST(LastError, ALongMessageIsCutAtACharacterBoundary) {
    // A path of 1000 hiragana (3000 bytes) that does not exist: the message
    // holds 2047 bytes at most and never half a character.
    std::string folder = std::filesystem::temp_directory_path().string() + "/";
    std::string path = folder;
    for (int i = 0; i < 1000; ++i) path += "\xE3\x81\x82";
    services_session s;
    ASSERT_EQ(s.load(), 0);
    EXPECT_EQ(s.read(path), -254);
    std::string message = pelkarin_last_error();
    ASSERT_EQ(message.rfind(folder, 0), 0u);
    EXPECT_LE(message.size(), 2047u);
    EXPECT_GT(message.size(), 2044u);
    EXPECT_EQ((message.size() - folder.size()) % 3, 0u) << "ends inside a character";
}

}  // namespace
}  // namespace pelkarin_test
