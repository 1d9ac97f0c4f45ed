// The peer of the command benchmark: reads a JSON file (comments allowed)
// into a RapidJSON document, as a program that only parses its input would.
// Exit 0 when it parsed, 1 otherwise.
#include <cstdio>
#include <vector>

#include <rapidjson/document.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: json_dom_parse FILE\n");
        return 2;
    }
    std::FILE *file = std::fopen(argv[1], "rb");
    if (!file) return 1;
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::vector<char> text(static_cast<std::size_t>(size));
    std::size_t got = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    rapidjson::Document document;
    document.Parse<rapidjson::kParseCommentsFlag>(text.data(), got);
    return document.HasParseError() ? 1 : 0;
}
