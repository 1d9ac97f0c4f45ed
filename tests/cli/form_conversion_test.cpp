// One form through the record library and the real services, as the command
// converts it: what its messages say about the form.
#include "conversion/form_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using travolen::cli::convert_form;
using travolen::cli::FormResult;
using travolen::cli::Options;
namespace fs = std::filesystem;

// A folder of its own under the test's temporary folder, removed afterwards.
struct scratch {
    fs::path dir;
    // The folder's name is appended piece by piece: GCC 12 takes
    // "text" + std::to_string(...) for an overlapping copy (a false -Wrestrict).
    static std::string folder_name(const char *name) {
        std::string folder = "travolen-conversion-";
        folder += std::to_string(std::random_device{}());
        folder += '-';
        folder += name;
        return folder;
    }
    explicit scratch(const char *name) : dir(fs::temp_directory_path() / folder_name(name)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~scratch() { fs::remove_all(dir); }
    std::string put(const std::string &file, const std::string &text) const {
        std::ofstream(dir / file, std::ios::binary) << text;
        return (dir / file).string();
    }
};

// The record is named after the file's name up to its first space: "report",
// a reserved word. The finding blames the file's name, not the form's
// "record", which names the record only with --form-names.
TEST(FormConversion, TheRecordNamedAfterTheFileUpToItsFirstSpace) {
    scratch s("space");
    const std::string path =
        s.put("report entry.json", R"({"record": "ORDER-REC", "items": [{"id": "A", "level": 1, "length": 1}]})");
    Options o;
    FormResult result = convert_form(o, "", path, "report entry.json", nullptr);
    ASSERT_TRUE(result.converted) << result.messages;
    EXPECT_EQ(result.record.text().substr(0, 18), "       01  report.");
    EXPECT_EQ(result.messages.rfind("report entry.json: warning: record \"report\": data-name \"report\" is a reserved word", 0), 0u)
        << result.messages;
    EXPECT_NE(result.messages.find("rename the file"), std::string::npos) << result.messages;
}

}  // namespace
