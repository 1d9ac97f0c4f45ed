#include "form_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <type_traits>
#include <vector>

#include "form_file.h"
#include "json_tree.h"
#include "key_places.h"
#include "name_layout.h"
#include "service_results.h"

namespace pelkarin {

namespace {

// The words of "class", and for each its data class and the item type that
// stands when "type" is not given.
constexpr std::string_view class_words[] = {"alphanumeric", "numeric", "national", "group", "filler"};
struct class_code {
    std::uint8_t data_class;
    std::uint8_t default_type;
};
constexpr class_code classes[] = {{0, 0x02}, {1, 0x01}, {2, 0x03}, {16, 0x00}, {32, 0x02}};
static_assert(std::size(class_words) == std::size(classes), "a class for each word");

bool has_non_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

// A name whose text the record library would end early (at a space or a
// NUL) or could not write into a data-name.
bool has_space_or_control(std::string_view text) {
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// A name of the form with where it stands and the kind asked for it.
struct name_value {
    std::string text;
    std::size_t offset = 0;
    const json_node *kind_node = nullptr;  // "record_kind" / "name_kind", when given
    name_kind kind = name_kind::single_byte;
};

// How the value of a key is checked before it is stored.
enum class value_kind {
    number,      // a whole number from low to high
    listed,      // one of the whole numbers in `numbers`
    flag,        // true or false; stored as 1 or 0
    word,        // one of the strings in `words`; stored as its index
    text,        // a string
    short_text,  // a string of at most `high` ASCII bytes without spaces or control characters
    array,       // an array, read after the object's keys
};

struct value_check {
    value_kind kind;
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::span<const std::string_view> words = {};
    std::span<const std::int64_t> numbers = {};
};

// One key of an object: its name, how its value is checked, and where the
// checked value goes (`read` holds the number, flag or word index; text and
// arrays are taken from the node).
template <typename Fields>
struct key_rule {
    std::string_view key;
    value_check check;
    void (*store)(Fields &fields, const json_node &value, std::int64_t read);
};

constexpr std::string_view name_kind_words[] = {"national", "single-byte"};

// The "record"/"name" and "record_kind"/"name_kind" keys, for either object.
template <typename Fields>
void store_name(Fields &fields, const json_node &value, std::int64_t) {
    fields.name.text = value.text;
    fields.name.offset = value.offset;
}
template <typename Fields>
void store_name_kind(Fields &fields, const json_node &value, std::int64_t index) {
    fields.name.kind_node = &value;
    fields.name.kind = index == 0 ? name_kind::national : name_kind::single_byte;
}

// What the keys of the form object give, before the header is built.
struct form_fields {
    explicit form_fields(form_header &into) : header(into) {}
    form_header &header;
    name_value name;  // "record"
    std::uint8_t layout = layout_counted;
    std::int64_t attributes = 0;
    bool suppress = false, form_flag = false, national_names = false, mode2 = false;
    const json_node *items = nullptr;
};

constexpr std::string_view name_format_words[] = {"national", "single-byte", "counted"};
constexpr std::uint8_t name_format_layouts[] = {layout_national, layout_single_byte, layout_counted};
constexpr std::int64_t attribute_counts[] = {0, 3, 5};

constexpr key_rule<form_fields> form_keys[] = {
    // Names the JSON schema an editor validates the file with; no effect.
    {"$schema", {value_kind::text}, [](form_fields &, const json_node &, std::int64_t) {}},
    {"record", {value_kind::text}, store_name<form_fields>},
    {"record_kind", {value_kind::word, 0, 0, name_kind_words}, store_name_kind<form_fields>},
    {"name_format", {value_kind::word, 0, 0, name_format_words},
     [](form_fields &f, const json_node &, std::int64_t index) { f.layout = name_format_layouts[index]; }},
    {"attributes", {value_kind::listed, 0, 0, {}, attribute_counts},
     [](form_fields &f, const json_node &, std::int64_t count) { f.attributes = count; }},
    {"suppress_attributes", {value_kind::flag},
     [](form_fields &f, const json_node &, std::int64_t on) { f.suppress = on != 0; }},
    {"flag", {value_kind::flag}, [](form_fields &f, const json_node &, std::int64_t on) { f.form_flag = on != 0; }},
    {"national_names", {value_kind::flag},
     [](form_fields &f, const json_node &, std::int64_t on) { f.national_names = on != 0; }},
    {"mode2", {value_kind::flag}, [](form_fields &f, const json_node &, std::int64_t on) { f.mode2 = on != 0; }},
    {"first_position", {value_kind::number, 0, 255},
     [](form_fields &f, const json_node &, std::int64_t n) { f.header.first_position = static_cast<std::uint8_t>(n); }},
    {"items", {value_kind::array}, [](form_fields &f, const json_node &value, std::int64_t) { f.items = &value; }},
};

// What the keys of an item object give; info is the item's record.
struct item_fields {
    explicit item_fields(item_info &into) : info(into) {}
    item_info &info;
    name_value name;  // "name"
    const class_code *cls = &classes[0];
    bool is_signed = false;
};

// Stores a checked number in a field of the item's record.
template <auto field>
void store_info(item_fields &fields, const json_node &, std::int64_t number) {
    fields.info.*field = static_cast<std::remove_reference_t<decltype(fields.info.*field)>>(number);
}

constexpr key_rule<item_fields> item_keys[] = {
    {"id", {value_kind::short_text, 0, sizeof(item_info::item_name)},
     [](item_fields &f, const json_node &value, std::int64_t) {
         std::memcpy(f.info.item_name, value.text.data(), value.text.size());
     }},
    {"name", {value_kind::text}, store_name<item_fields>},
    {"name_kind", {value_kind::word, 0, 0, name_kind_words}, store_name_kind<item_fields>},
    {"level", {value_kind::number, 1, 255}, store_info<&item_info::raw_level>},
    {"class", {value_kind::word, 0, 0, class_words},
     [](item_fields &f, const json_node &, std::int64_t index) { f.cls = &classes[index]; }},
    {"length", {value_kind::number, 0, 65535}, store_info<&item_info::data_len>},
    {"field_len", {value_kind::number, 0, 65535}, store_info<&item_info::field_len>},
    {"decimals", {value_kind::number, 0, 255}, store_info<&item_info::decimals>},
    {"signed", {value_kind::flag}, [](item_fields &f, const json_node &, std::int64_t on) { f.is_signed = on != 0; }},
    {"occurs", {value_kind::number, 0, 65535}, store_info<&item_info::occurs_count>},
    {"position", {value_kind::number, 0, 65535}, store_info<&item_info::position>},
    {"type", {value_kind::number, 0, 255}, store_info<&item_info::item_type>},
    {"type_detail", {value_kind::number, 0, 255}, store_info<&item_info::type_detail>},
};

// Which place of the places records each key fills.
template <typename Places>
struct key_place {
    std::string_view key;
    pelkarin_place Places::*place;
};
constexpr key_place<pelkarin_form_places> form_key_places[] = {
    {"record", &pelkarin_form_places::record},       {"record_kind", &pelkarin_form_places::record_kind},
    {"name_format", &pelkarin_form_places::name_format}, {"attributes", &pelkarin_form_places::attributes},
    {"items", &pelkarin_form_places::items},
};
constexpr key_place<pelkarin_item_places> item_key_places[] = {
    {"id", &pelkarin_item_places::id_key},          {"name", &pelkarin_item_places::name},
    {"level", &pelkarin_item_places::level},        {"class", &pelkarin_item_places::data_class},
    {"length", &pelkarin_item_places::length},      {"field_len", &pelkarin_item_places::field_len},
    {"decimals", &pelkarin_item_places::decimals},  {"occurs", &pelkarin_item_places::occurs},
};

// The class of a national item in retrieval mode 2: item type low nibble 3.
constexpr std::uint8_t mode2_national_type = 0x03;

// "A, B or C", each choice as show() writes it.
template <typename T, typename Show>
std::string alternatives(std::span<const T> choices, Show show) {
    std::string list;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) list += i + 1 == choices.size() ? " or " : ", ";
        list += show(choices[i]);
    }
    return list;
}

bool contains(const std::vector<std::string_view> &keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A key as JSON writes it: a message is one line, so a control character
// that the file gave as an escape (a key "a\nb") is shown escaped again.
std::string quoted(std::string_view key) {
    std::string text;
    text.reserve(key.size() + 2);
    text += '"';
    for (char c : key) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char hex[] = "0123456789ABCDEF";
            text += "\\u00";
            text += hex[byte >> 4];
            text += hex[byte & 0x0F];
        } else {
            text += c;
        }
    }
    text += '"';
    return text;
}

class form_reader {
public:
    form_reader(std::string_view text, std::string_view file, std::uint8_t code_set)
        : text_(text), file_(file), code_set_(code_set), lines_(text) {}

    read_outcome read(form_definition &form) {
        json_document doc = parse_json(text_);
        if (!doc.root) {
            fail(result::invalid_json, doc.error_offset, doc.error);
            return outcome_;
        }
        read_form(*doc.root, form);
        return outcome_;
    }

private:
    // Sets the outcome of the first fault found; returns false for the caller
    // to pass up.
    bool fail(std::int16_t result, std::size_t offset, const std::string &what) {
        text_position at = position_of(text_, offset);
        outcome_.result = result;
        outcome_.message = std::string(file_) + ":" + std::to_string(at.line) + ":" +
                           std::to_string(at.column) + ": " +
                           (item_ > 0 ? "item " + std::to_string(item_) + ": " : std::string()) + what;
        return false;
    }
    bool refuse(std::size_t offset, const std::string &what) {
        return fail(result::form_refused, offset, what);
    }

    // Reads every key of the object by its rule and lists it in given. A key
    // given twice is refused where it stands again; an unknown key where it
    // first stands.
    template <typename Fields>
    bool read_keys(const json_node &object, std::span<const key_rule<Fields>> rules, Fields &fields,
                   std::vector<std::string_view> &given) {
        for (const json_member &m : object.members) {
            if (contains(given, m.key)) return refuse(m.key_offset, quoted(m.key) + " is given twice");
            given.push_back(m.key);
            auto rule = std::find_if(rules.begin(), rules.end(),
                                     [&](const key_rule<Fields> &r) { return r.key == m.key; });
            if (rule == rules.end()) return refuse(m.key_offset, "unknown key " + quoted(m.key));
            std::int64_t read = 0;
            if (!check_value(m, rule->check, read)) return false;
            rule->store(fields, *m.value, read);
        }
        return true;
    }

    // Checks the value of m against its rule; a number, flag or word index
    // goes into read.
    bool check_value(const json_member &m, const value_check &check, std::int64_t &read) {
        const json_node &v = *m.value;
        const std::string key = quoted(m.key);
        switch (check.kind) {
        case value_kind::number: {
            std::string range = std::to_string(check.low) + " to " + std::to_string(check.high);
            if (v.kind == json_kind::real) return refuse(v.offset, key + " must be a whole number, " + range);
            if (v.kind != json_kind::integer) return refuse(v.offset, key + " must be a number, " + range);
            if (v.integer_too_large || v.integer < check.low || v.integer > check.high) {
                return refuse(v.offset, key + " must be " + range);
            }
            read = v.integer;
            return true;
        }
        case value_kind::listed:
            if (v.kind == json_kind::integer && !v.integer_too_large) {
                for (std::int64_t n : check.numbers) {
                    if (v.integer == n) {
                        read = n;
                        return true;
                    }
                }
            }
            return refuse(v.offset, key + " must be " +
                                        alternatives(check.numbers, [](std::int64_t n) { return std::to_string(n); }));
        case value_kind::flag:
            if (v.kind != json_kind::boolean) return refuse(v.offset, key + " must be true or false");
            read = v.boolean ? 1 : 0;
            return true;
        case value_kind::word:
            if (v.kind == json_kind::string) {
                for (std::size_t i = 0; i < check.words.size(); ++i) {
                    if (v.text == check.words[i]) {
                        read = static_cast<std::int64_t>(i);
                        return true;
                    }
                }
            }
            return refuse(v.offset, key + " must be " + alternatives(check.words, quoted));
        case value_kind::text:
            if (v.kind != json_kind::string) return refuse(v.offset, key + " must be a string");
            return true;
        case value_kind::short_text:
            if (v.kind != json_kind::string) return refuse(v.offset, key + " must be a string");
            if (v.text.size() > static_cast<std::size_t>(check.high) || has_space_or_control(v.text) ||
                has_non_ascii(v.text)) {
                return refuse(v.offset, key + " must be 0 to " + std::to_string(check.high) +
                                            " single-byte characters without spaces");
            }
            return true;
        case value_kind::array:
            if (v.kind != json_kind::array) return refuse(v.offset, key + " must be an array");
            return true;
        }
        return refuse(v.offset, key + " cannot be read");
    }

    bool read_form(const json_node &root, form_definition &form) {
        if (root.kind != json_kind::object) {
            return fail(result::not_a_form, root.offset, "a form definition must be a JSON object");
        }
        form = form_definition{};
        form_fields fields(form.header);
        std::vector<std::string_view> given;
        if (!read_keys<form_fields>(root, form_keys, fields, given)) return false;
        if (!fields.items) return fail(result::not_a_form, root.offset, "a form definition needs \"items\"");

        form_header &header = form.header;
        header.attr_flags =
            static_cast<std::uint8_t>((fields.form_flag ? HEADER_FORM_FLAG : 0) |
                                      (fields.suppress ? HEADER_ATTR_SUPPRESSED : 0) |
                                      (fields.attributes == 3 ? HEADER_ATTR_PRESENT : 0) |
                                      (fields.attributes == 5 ? HEADER_ATTR_PRESENT | HEADER_ATTR_FIVE : 0));
        header.name_flags = fields.national_names ? HEADER_FORM_NAMES : 0;
        layout_ = fields.layout;
        mode2_ = fields.mode2;
        header.name_format = layout_;
        header.mode_flags = fields.mode2 ? HEADER_MODE2 : 0;

        if (!deliver_name(fields.name, "\"record\"", "\"record_kind\"", form.record_name)) return false;
        form.places.form = lines_.place_of(root.offset);
        place_keys<pelkarin_form_places>(root, form_key_places, form.places);

        form.items.reserve(fields.items->elements.size());
        for (const json_node *element : fields.items->elements) {
            ++item_;
            if (!read_item(*element, form.items.emplace_back())) return false;
        }
        item_ = 0;
        return true;
    }

    bool read_item(const json_node &node, form_item &item) {
        if (node.kind != json_kind::object) return refuse(node.offset, "an item must be a JSON object");
        std::memset(&item.info, 0, sizeof item.info);
        item_fields fields(item.info);
        std::vector<std::string_view> given;
        if (!read_keys<item_fields>(node, item_keys, fields, given)) return false;
        if (!contains(given, "level")) return refuse(node.offset, "\"level\" is missing");
        item_info &info = item.info;
        info.data_class = fields.cls->data_class;
        if (!contains(given, "type")) info.item_type = fields.cls->default_type;
        if (!contains(given, "field_len")) info.field_len = info.data_len;
        info.item_flags = fields.is_signed ? ITEM_SIGNED : 0;
        if (!deliver_name(fields.name, "\"name\"", "\"name_kind\"", item.name)) return false;
        if (!check_length(node, info, given)) return false;
        item.places.number = item_;
        std::memcpy(item.places.id, info.item_name, sizeof info.item_name);
        item.places.item = lines_.place_of(node.offset);
        for (char c : fields.name.text) {
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++item.places.name_characters;
        }
        place_keys<pelkarin_item_places>(node, item_key_places, item.places);
        return true;
    }

    // An elementary item needs a length (in retrieval mode 2 its field_len):
    // without one it would be written as PIC X(0) or PIC with no symbol. A
    // national item holds two bytes a character: an odd length would write
    // PIC N(0) or lose a byte.
    bool check_length(const json_node &node, const item_info &info, const std::vector<std::string_view> &given) {
        if (info.data_class == classes[3].data_class) return true;  // a group
        const json_node *length = value_of(node, "length");
        if (!length) return refuse(node.offset, "\"length\" is missing: an item that is not a group needs a length");
        if (info.data_len == 0) {
            return refuse(length->offset, "\"length\" must be 1 to 65535 for an item that is not a group");
        }
        if (info.data_class == classes[2].data_class && info.data_len % 2 != 0) {
            return refuse(length->offset, "\"length\" of a national item counts two bytes a character, so it "
                                          "must be even");
        }
        if (!mode2_ || !contains(given, "field_len")) return true;
        const json_node *field_len = value_of(node, "field_len");
        if (info.field_len == 0) {
            return refuse(field_len->offset, "\"field_len\" must be 1 to 65535 for an item that is not a group");
        }
        if ((info.item_type & 0x0F) == mode2_national_type && info.field_len % 2 != 0) {
            return refuse(field_len->offset, "\"field_len\" of a national item counts two bytes a character, "
                                             "so it must be even");
        }
        return true;
    }

    static const json_node *value_of(const json_node &object, std::string_view key) {
        for (const json_member &m : object.members) {
            if (m.key == key) return m.value;
        }
        return nullptr;
    }

    // Where each key of the object that has a place stands.
    template <typename Places>
    void place_keys(const json_node &object, std::span<const key_place<Places>> places, Places &out) {
        for (const json_member &m : object.members) {
            for (const key_place<Places> &p : places) {
                if (p.key == m.key) out.*(p.place) = lines_.place_of(m.key_offset);
            }
        }
    }

    // Checks a name against its kind and the form's layout, then puts it into
    // its layout for the code set.
    bool deliver_name(name_value &name, const char *key, const char *kind_key, delivered_name &out) {
        if (!name.kind_node) name.kind = has_non_ascii(name.text) ? name_kind::national : name_kind::single_byte;
        if (!name.text.empty()) {
            if (has_space_or_control(name.text)) {
                return refuse(name.offset, std::string(key) + " must not contain spaces or control characters");
            }
            if (name.kind == name_kind::single_byte && has_non_ascii(name.text)) {
                return refuse(name.offset, std::string(key) + " holds national text, but " + kind_key +
                                               " is \"single-byte\"");
            }
            if (layout_ == layout_national && name.kind != name_kind::national) {
                return refuse(name.offset, std::string(key) + " is single-byte text, but name_format " +
                                               "\"national\" carries national names only");
            }
            if (layout_ == layout_single_byte && name.kind != name_kind::single_byte) {
                return refuse(name.offset, std::string(key) + " is national text, but name_format " +
                                               "\"single-byte\" carries single-byte names only");
            }
        }
        std::string fault = encode_name(name.text, name.kind, layout_, code_set_, out);
        if (!fault.empty()) return fail(result::names_undeliverable, name.offset, std::string(key) + " " + fault);
        return true;
    }

    std::string_view text_;
    std::string_view file_;
    std::uint8_t code_set_;
    std::uint8_t layout_ = layout_counted;
    bool mode2_ = false;
    line_index lines_;
    int item_ = 0;  // number (from 1) of the item being read, 0 outside the items
    read_outcome outcome_;
};

}  // namespace

read_outcome read_form_text(std::string_view text, std::string_view file, std::uint8_t code_set,
                            form_definition &form) {
    return form_reader(text, file, code_set).read(form);
}

read_outcome read_form_file(const char *path, std::uint8_t code_set, form_definition &form) {
    read_outcome outcome;
    std::string text;
    outcome.result = load_form_file(path, text, outcome.message);
    if (outcome.result != result::ok) return outcome;
    return read_form_text(text, path, code_set, form);
}

}  // namespace pelkarin
