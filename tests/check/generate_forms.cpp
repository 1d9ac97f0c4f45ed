// Writes a seeded set of valid, realistic form definition files: names from
// the words of order, customer and stock screens (single-byte and Japanese),
// every class, groups, OCCURS, attribute bytes of 0, 3 and 5.
//   generate_forms SEED COUNT FOLDER   -> FOLDER/form-SEED-N.json, N = 1..COUNT
// Every form keeps the rules of COBOL in every dialect when converted: ids of
// at most 6 characters that are no reserved word, names of at most 30 bytes,
// names that differ among the children of one group, 16 nested OCCURS at most.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Short ids as screens name their fields; none is a reserved word.
const char *const ids[] = {"CUSTNO", "CUSTNM", "ORDNO", "ORDDT", "ITEMCD", "QTY",   "PRICE", "AMT",
                           "TAXAMT", "ZIPCD",  "ADDR",  "PHONE", "BRCHCD", "STOCK", "UNITS", "DISC",
                           "SHIPDT", "WHSCD",  "LOTNO", "REMARK", "CURRCY", "RATE",  "BALAMT", "SLSREP"};
// Words of the form's own single-byte names.
const char *const words[] = {"CUSTOMER", "ORDERS", "ITEM", "QUANTITY", "PRICE", "AMOUNT", "BRANCH",
                             "STOCK",    "SHIP",  "WAREHOUSE", "LOT", "BALANCE", "TAX", "DUE", "UNITS"};
// Words of Japanese names (three bytes a character in UTF-8).
const char *const kanji[] = {"顧客", "番号", "注文", "商品", "数量", "単価", "金額", "住所", "電話", "支店", "在庫", "倉庫"};

class form_writer {
public:
    form_writer(unsigned seed) : random_(seed) {}

    std::string form(int number) {
        items_.clear();
        int attributes = pick({0, 3, 5});
        std::string text = "{\n  \"record\": \"" + single_name(2).substr(0, 24) + "-" + std::to_string(number) + "\",\n";
        text += "  \"attributes\": " + std::to_string(attributes) + ",\n  \"items\": [\n";
        int count = 1 + static_cast<int>(random_() % 3);
        for (int i = 0; i < count; ++i) group_or_field(1, 0, true);
        for (std::size_t i = 0; i < items_.size(); ++i) text += items_[i] + (i + 1 < items_.size() ? ",\n" : "\n");
        return text + "  ]\n}\n";
    }

private:
    int pick(std::initializer_list<int> choices) {
        return *(choices.begin() + random_() % choices.size());
    }
    std::string single_name(int parts) {
        std::string name;
        for (int i = 0; i < parts; ++i) name += (i ? "-" : "") + std::string(words[random_() % std::size(words)]);
        return name.substr(0, 26);  // room for a number that makes it unique
    }
    std::string national_name() {
        std::string name;
        int parts = 1 + static_cast<int>(random_() % 3);  // up to 18 bytes of UTF-8
        for (int i = 0; i < parts; ++i) name += kanji[random_() % std::size(kanji)];
        return name;
    }
    // A name and an id that no sibling has yet.
    void unique(std::set<std::string> &siblings, std::string &id, std::string &name, bool national) {
        for (int attempt = 0;; ++attempt) {
            id = ids[random_() % std::size(ids)];
            if (attempt > 0) id = id.substr(0, 4) + std::to_string(attempt % 100);
            name = national ? national_name() : single_name(1 + static_cast<int>(random_() % 2));
            if (attempt > 0) name += national ? "" : "-" + std::to_string(attempt);
            if (national && attempt > 0) name += kanji[attempt % std::size(kanji)];
            if (siblings.insert(id).second && siblings.insert(name).second) return;
        }
    }

    // One item at `level` with, for a group, its children; occurs_depth counts
    // the OCCURS around it.
    void group_or_field(int level, int occurs_depth, bool may_group) {
        std::set<std::string> &siblings = siblings_[level];
        bool group = may_group && level < 5 && random_() % 3 == 0;
        std::string id, name;
        int kind = group ? 4 : static_cast<int>(random_() % 4);  // 0 X, 1 9, 2 N, 3 filler
        unique(siblings, id, name, kind == 2 || random_() % 4 == 0);
        std::string item = "    {\"id\": \"" + id + "\", \"name\": \"" + name + "\", \"level\": " + std::to_string(level);
        int occurs = occurs_depth < 3 && random_() % 5 == 0 ? 2 + static_cast<int>(random_() % 8) : 0;
        switch (kind) {
        case 0: item += ", \"length\": " + std::to_string(1 + random_() % 60); break;
        case 1: {
            int digits = 1 + static_cast<int>(random_() % 18);
            item += ", \"class\": \"numeric\", \"length\": " + std::to_string(digits);
            if (digits > 2 && random_() % 2) item += ", \"decimals\": " + std::to_string(random_() % 3);
            if (random_() % 3 == 0) item += ", \"signed\": true";
            break;
        }
        case 2: item += ", \"class\": \"national\", \"length\": " + std::to_string(2 * (1 + random_() % 20)); break;
        case 3: item += ", \"class\": \"filler\", \"length\": " + std::to_string(1 + random_() % 10); break;
        default: item += ", \"class\": \"group\""; break;
        }
        if (occurs) item += ", \"occurs\": " + std::to_string(occurs);
        items_.push_back(item + "}");
        if (!group) return;
        siblings_[level + 1].clear();
        int children = 1 + static_cast<int>(random_() % 4);
        for (int i = 0; i < children; ++i) group_or_field(level + 1, occurs_depth + (occurs ? 1 : 0), true);
    }

    std::mt19937 random_;
    std::vector<std::string> items_;
    std::set<std::string> siblings_[8];
};

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: generate_forms SEED COUNT FOLDER\n");
        return 2;
    }
    unsigned seed = static_cast<unsigned>(std::stoul(argv[1]));
    int count = std::stoi(argv[2]);
    std::error_code ignored;
    std::filesystem::create_directories(argv[3], ignored);
    form_writer writer(seed);
    for (int n = 1; n <= count; ++n) {
        std::string path = std::string(argv[3]) + "/form-" + argv[1] + "-" + std::to_string(n) + ".json";
        std::ofstream out(path, std::ios::binary);
        out << writer.form(n);
        if (!out) {
            std::fprintf(stderr, "generate_forms: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
