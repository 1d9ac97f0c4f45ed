// A JSON document as a plain tree in which every value and every object key
// remembers where it stands in the text, so that a fault in a form file can
// be reported at its line and column. Parsing is nlohmann/json's, through its
// SAX interface; comments are allowed.
#ifndef PELKARIN_JSON_TREE_H
#define PELKARIN_JSON_TREE_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelkarin {

struct json_node;

// One member of an object: its key, where the key stands, and its value.
struct json_member {
    std::string key;
    std::size_t key_offset = 0;
    json_node *value = nullptr;
};

enum class json_kind : unsigned char { null, boolean, integer, real, string, object, array };

// Nodes are owned by the json_document; members and elements point into it.
// An object keeps every member as written, a key given twice included.
struct json_node {
    json_kind kind = json_kind::null;
    std::size_t offset = 0;            // byte offset of the value's first character
    bool boolean = false;
    bool integer_too_large = false;    // an integer beyond 64 bits signed; integer is clamped
    std::int64_t integer = 0;
    std::string text;                  // string value (UTF-8)
    std::vector<json_member> members;  // object, in document order
    std::vector<json_node *> elements; // array
};

// Line and column (both from 1) of a byte offset; columns count characters
// (UTF-8 sequences), so a column matches what an editor shows.
struct text_position {
    int line = 1;
    int column = 1;
};
text_position position_of(std::string_view text, std::size_t offset);

struct json_document {
    std::deque<json_node> nodes;  // a deque: node addresses stay put as it grows
    json_node *root = nullptr;
    // Set when parsing failed: where and what.
    std::size_t error_offset = 0;
    std::string error;
};

// Parses text (UTF-8, comments allowed, one top-level value). On failure
// root is null and error/error_offset tell what went wrong.
json_document parse_json(std::string_view text);

}  // namespace pelkarin

#endif
