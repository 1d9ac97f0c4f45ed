// Test helpers: a form file written to the temporary folder, and a session
// that calls the services the way the record library does, with the records
// it keeps in its work block.
#ifndef PELKARIN_TESTS_SERVICES_SESSION_H
#define PELKARIN_TESTS_SERVICES_SESSION_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "pelkarin.h"
#include "services/services.h"

namespace pelkarin_test {

// A JSON form file that lives as long as the object.
class form_file {
public:
    explicit form_file(std::string_view json) {
        static int count = 0;
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("pelkarin_") + test->test_suite_name() + "_" + test->name() + "_" +
                           std::to_string(++count) + ".json";
        for (char &c : name) {
            if (c == '/') c = '_';
        }
        path_ = (std::filesystem::temp_directory_path() / name).string();
        std::ofstream out(path_, std::ios::binary);
        out << json;
    }
    ~form_file() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    form_file(const form_file &) = delete;
    form_file &operator=(const form_file &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

using bytes = std::vector<std::uint8_t>;

// Byte written into name buffers before a call, to show what the services
// did not write.
constexpr std::uint8_t untouched = 0xEE;

// The records of one form, laid out and filled as the record library does.
struct services_session {
    char module[64] = "DORVANEX.DLL";
    char national_question[4] = {'\x81', '\x48', 0, 0};
    access_block access{};
    fcr_parm_a parm_a{};
    fcr_parm_b parm_b{};
    fcr_parm_c parm_c{};
    form_work work{};
    std::uint8_t work2[336]{};
    form_block form{};
    form_header header{};
    item_info item{};
    char names[99]{};
    std::string path;

    services_session() {
        access.module_name = module;
        access.one = 1;
    }
    ~services_session() { c_frmdelacs(&access); }
    services_session(const services_session &) = delete;
    services_session &operator=(const services_session &) = delete;

    std::int16_t load() { return c_frmloadacs(&access); }

    std::int16_t read(const std::string &form_path, std::uint8_t code_set = 5) {
        path = form_path;
        parm_a = fcr_parm_a{};
        parm_a.form_path = path.c_str();
        parm_a.question = "?";
        parm_a.national_question = national_question;
        parm_a.code_set = code_set;
        parm_a.byte_23 = 1;
        parm_a.byte_25 = 2;
        parm_b = fcr_parm_b{};
        parm_b.byte_0 = 1;
        parm_b.byte_1 = 1;
        parm_b.byte_3 = 2;
        parm_b.form_work = &work;
        parm_b.form_work2 = work2;
        parm_c = fcr_parm_c{};
        parm_c.byte_0 = 1;
        work = form_work{};
        return c_fcrmain(&parm_a, &parm_b, &parm_c, 1, &access);
    }

    // The checks and the record name after a successful read; the first
    // result that is not success, or 1.
    std::int32_t prepare() {
        form = form_block{};
        form.form_handle = work.form_handle;
        form.header = &header;
        form.item = &item;
        if (std::int16_t r = c_frmedchk(&form, &access); r != 1) return r;
        if (std::int32_t r = c_frmdinit(&form, &access); r <= 0) return r;
        if (std::int16_t r = c_frflvchk(1, 1, &access); r != 1) return r;
        std::memset(names, untouched, sizeof names);
        return c_frmdcst(1, &form, names, &access);
    }

    // Load, read and prepare; fails the test unless every step succeeds.
    void open(const std::string &form_path, std::uint8_t code_set = 5) {
        ASSERT_EQ(load(), 0) << pelkarin_last_error();
        ASSERT_EQ(read(form_path, code_set), 0) << pelkarin_last_error();
        ASSERT_EQ(prepare(), 1) << pelkarin_last_error();
    }

    std::int16_t next(int mode = 1) {
        if (std::int16_t r = c_frflvchk(2, 1, &access); r != 1) return r;
        std::memset(names, untouched, sizeof names);
        return c_frmditm(1, &form, names, mode, &access);
    }

    std::int16_t close() {
        std::int16_t result = c_fcmfree(&parm_b, &parm_c, 2, &access);
        c_frmdelacs(&access);
        return result;
    }

    // The name as delivered: the bytes up to the first untouched one.
    bytes name() const {
        bytes out;
        for (char c : names) {
            if (static_cast<std::uint8_t>(c) == untouched) break;
            out.push_back(static_cast<std::uint8_t>(c));
        }
        return out;
    }
};

template <typename T>
bytes bytes_of(const T &record) {
    const auto *p = reinterpret_cast<const std::uint8_t *>(&record);
    return bytes(p, p + sizeof record);
}

}  // namespace pelkarin_test

#endif
