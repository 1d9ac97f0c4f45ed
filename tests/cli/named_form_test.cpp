// A form under a name of our choosing: the file the library is given, its
// name, its content, and that nothing is left behind.
#include "forms/named_form.h"
#include "forms/record_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using travolen::cli::NamedForm;
using travolen::cli::record_name_problem;
namespace fs = std::filesystem;

// Reads in binary mode, so that the comparisons below are byte for byte with no line-end
// translation. A file that cannot be opened reads as an empty string.
std::string read_all(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(NamedForm, AFileUnderTheRecordsNameAndNothingLeftAfterwards) {
    const fs::path source = fs::path(EXAMPLES_DIR) / "order-entry.json";
    std::string problem;
    // Declared outside the inner block because it is needed after the form, and with it the form's
    // path, is gone.
    fs::path folder;
    {
        std::unique_ptr<NamedForm> form = NamedForm::for_file(source.string(), "ORDER-IN", problem);
        ASSERT_TRUE(form) << problem;
        fs::path path(form->path());
        EXPECT_EQ(path.filename(), "ORDER-IN.json");
        EXPECT_EQ(read_all(path), read_all(source));
        folder = path.parent_path();
        // The form gets a folder apart from the source's, so that removing it afterwards cannot
        // touch the examples.
        EXPECT_NE(folder, source.parent_path());
        // Messages name the file as the user gave it.
        EXPECT_EQ(form->mention(form->path() + ":3:5: item 1: bad", "order-entry.json"),
                  "order-entry.json:3:5: item 1: bad");
        EXPECT_EQ(form->mention("no path here", "x"), "no path here");
    }
    // The form was destroyed at the closing brace above; that alone must have removed the folder,
    // as nothing here calls a clean-up.
    EXPECT_FALSE(fs::exists(folder));
}

TEST(NamedForm, RelativePathsAndStandardInput) {
    std::string problem;
    fs::path old = fs::current_path();
    fs::current_path(EXAMPLES_DIR);
    std::unique_ptr<NamedForm> linked = NamedForm::for_file("stock-inquiry.json", "S", problem);
    // Restored before the first ASSERT, which would leave the test early and let later tests run
    // in the wrong folder. It also means that the form is read back from another working folder
    // than the one its relative source name was resolved in.
    fs::current_path(old);
    ASSERT_TRUE(linked) << problem;
    EXPECT_EQ(read_all(linked->path()), read_all(fs::path(EXAMPLES_DIR) / "stock-inquiry.json"));

    std::unique_ptr<NamedForm> piped = NamedForm::for_bytes("{\"items\": []}\n", "stdin", problem);
    ASSERT_TRUE(piped) << problem;
    EXPECT_EQ(fs::path(piped->path()).filename(), "stdin.json");
    EXPECT_EQ(read_all(piped->path()), "{\"items\": []}\n");
    // Two forms of the same name never share a folder.
    std::unique_ptr<NamedForm> again = NamedForm::for_bytes("{}", "stdin", problem);
    // The first form is still alive here, so both folders exist at the same time when their paths
    // are compared.
    ASSERT_TRUE(again) << problem;
    EXPECT_NE(again->path(), piped->path());
}

TEST(NamedForm, RecordNames) {
    struct Case {
        const char *name;
        bool good;
    };
    // Bytes above 127 are good, as the third row shows; a blank, a period, both slashes and a
    // control character are not.
    const Case cases[] = {
        {"ORDER-ENTRY", true}, {"order_2", true}, {"\xE5\x8F\x97\xE6\xB3\xA8", true},
        {"", false},           {"A B", false},    {"A.B", false},
        {"a/b", false},        {"a\\b", false},   {"C:", false},
        {"a*", false},         {"tab\t", false},  {"q\"", false},
    };
    for (const Case &c : cases) EXPECT_EQ(record_name_problem(c.name).empty(), c.good) << c.name;
    // The longest good name has 200 bytes; one more is a problem.
    EXPECT_TRUE(record_name_problem(std::string(200, 'A')).empty());
    EXPECT_FALSE(record_name_problem(std::string(201, 'A')).empty());
}

}  // namespace
