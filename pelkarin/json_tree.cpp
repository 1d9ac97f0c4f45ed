#include "json_tree.h"

#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

namespace pelkarin {

namespace {

// Walks the text for the parser and counts what it has consumed, so that each
// parser event knows where the token it reports ends.
struct counting_iterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    const char *at = nullptr;
    std::size_t *consumed = nullptr;

    reference operator*() const { return *at; }
    counting_iterator &operator++() {
        ++at;
        ++*consumed;
        return *this;
    }
    counting_iterator operator++(int) {
        counting_iterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const counting_iterator &other) const { return at == other.at; }
    bool operator!=(const counting_iterator &other) const { return at != other.at; }
};

bool is_number_char(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Builds the tree from the parser's events. At each event the parser has just
// consumed the token it reports (a number also one character past its end),
// so the token's start is found by walking back from the consumed count.
class tree_builder : public nlohmann::json_sax<nlohmann::json> {
public:
    tree_builder(std::string_view text, json_document &doc, const std::size_t &consumed)
        : text_(text), doc_(doc), consumed_(consumed) {}

    bool null() override { return add_scalar(json_kind::null, consumed_ - 4); }
    bool boolean(bool value) override {
        json_node *node = add(json_kind::boolean, consumed_ - (value ? 4 : 5));
        node->boolean = value;
        return attach(node);
    }
    bool number_integer(number_integer_t value) override {
        json_node *node = add(json_kind::integer, number_start());
        node->integer = value;
        return attach(node);
    }
    bool number_unsigned(number_unsigned_t value) override {
        json_node *node = add(json_kind::integer, number_start());
        constexpr auto top = static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
        node->integer_too_large = value > top;
        node->integer = static_cast<std::int64_t>(value > top ? top : value);
        return attach(node);
    }
    bool number_float(number_float_t, const string_t &) override {
        return add_scalar(json_kind::real, number_start());
    }
    bool string(string_t &value) override {
        json_node *node = add(json_kind::string, string_start());
        node->text = std::move(value);
        return attach(node);
    }
    bool binary(binary_t &) override { return false; }

    bool start_object(std::size_t) override { return open(json_kind::object); }
    bool key(string_t &key) override {
        open_.back()->members.push_back(json_member{std::move(key), string_start(), nullptr});
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json_kind::array); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string &,
                     const nlohmann::detail::exception &failure) override {
        doc_.error_offset = error_start(position);
        doc_.error = "invalid JSON: " + describe(failure.what());
        return false;
    }

private:
    json_node *add(json_kind kind, std::size_t offset) {
        json_node &node = doc_.nodes.emplace_back();
        node.kind = kind;
        node.offset = offset;
        return &node;
    }
    bool add_scalar(json_kind kind, std::size_t offset) { return attach(add(kind, offset)); }

    // Hangs a finished value on the container that is open, or makes it the root.
    bool attach(json_node *node) {
        if (open_.empty()) {
            doc_.root = node;
        } else if (open_.back()->kind == json_kind::object) {
            open_.back()->members.back().value = node;
        } else {
            open_.back()->elements.push_back(node);
        }
        return true;
    }
    bool open(json_kind kind) {
        json_node *node = add(kind, consumed_ - 1);
        attach(node);
        open_.push_back(node);
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    std::size_t number_start() const {
        std::size_t at = consumed_;
        while (at > 0 && !is_number_char(text_[at - 1])) --at;  // the character read past the end
        while (at > 0 && is_number_char(text_[at - 1])) --at;
        return at;
    }
    std::size_t string_start() const { return opening_quote(consumed_ - 1); }

    // The opening quote is the nearest one before the closing quote that is not
    // escaped, that is, not preceded by an odd number of backslashes.
    std::size_t opening_quote(std::size_t closing) const {
        std::size_t at = closing;
        while (at > 0) {
            --at;
            if (text_[at] != '"') continue;
            std::size_t slashes = 0;
            while (at > slashes && text_[at - 1 - slashes] == '\\') ++slashes;
            if (slashes % 2 == 0) return at;
        }
        return at;
    }

    // The parser reports a fault at the last character it read (position counts
    // the characters read). When that character ends a string, a literal or a
    // number, the fault is shown at the start of that token.
    std::size_t error_start(std::size_t position) const {
        if (position == 0) return 0;
        std::size_t at = position - 1;
        if (at >= text_.size()) return text_.size();
        if (text_[at] == '"') return opening_quote(at);
        if (is_word_char(text_[at])) {
            while (at > 0 && is_word_char(text_[at - 1])) --at;
        }
        return at;
    }
    static bool is_word_char(char c) {
        return is_number_char(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    // The parser's message reads "[json.exception.parse_error.101] parse error
    // at line 1, column 5: what went wrong"; the position is reported our own
    // way, so only what went wrong is kept.
    static std::string describe(std::string_view message) {
        std::size_t column = message.find("column ");
        std::size_t colon = column == std::string_view::npos ? message.find("] ") : message.find(": ", column);
        if (colon == std::string_view::npos) return std::string(message);
        return std::string(message.substr(colon + 2));
    }

    std::string_view text_;
    json_document &doc_;
    const std::size_t &consumed_;
    std::vector<json_node *> open_;
};

}  // namespace

text_position position_of(std::string_view text, std::size_t offset) {
    text_position at;
    if (offset > text.size()) offset = text.size();
    // A byte order mark is not a column of the first line.
    std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" && offset >= 3 ? 3 : 0;
    for (std::size_t i = start; i < offset; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++at.column;
        }
    }
    return at;
}

json_document parse_json(std::string_view text) {
    json_document doc;
    std::size_t consumed = 0;
    tree_builder builder(text, doc, consumed);
    counting_iterator first{text.data(), &consumed};
    counting_iterator last{text.data() + text.size(), &consumed};
    bool parsed = nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json,
                                            true, true);
    if (!parsed || doc.root == nullptr) {
        doc.root = nullptr;
        if (doc.error.empty()) doc.error = "invalid JSON";
    }
    return doc;
}

}  // namespace pelkarin
