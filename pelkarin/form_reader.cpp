#include "form_reader.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "form_file.h"
#include "json_tree.h"
#include "name_layout.h"
#include "service_results.h"

namespace pelkarin {

namespace {

struct class_code {
    std::string_view name;
    std::uint8_t data_class;
    std::uint8_t default_type;
};
constexpr class_code classes[] = {
    {"alphanumeric", 0, 0x02}, {"numeric", 1, 0x01}, {"national", 2, 0x03},
    {"group", 16, 0x00},       {"filler", 32, 0x02},
};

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

class form_reader {
public:
    form_reader(std::string_view text, std::string_view file, std::uint8_t code_set)
        : text_(text), file_(file), code_set_(code_set) {}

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

    static std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

    // Keys met so far in one object; a key given twice is refused. An unknown
    // key is refused where it first stands, so only known keys collect here.
    struct seen_keys {
        std::vector<std::string_view> keys;
    };
    bool first_time(const json_member &m, seen_keys &seen) {
        for (std::string_view k : seen.keys) {
            if (k == m.key) return refuse(m.key_offset, quoted(m.key) + " is given twice");
        }
        seen.keys.push_back(m.key);
        return true;
    }

    bool whole_number(const json_member &m, std::int64_t low, std::int64_t high, std::int64_t &out) {
        const json_node &v = *m.value;
        std::string range = std::to_string(low) + " to " + std::to_string(high);
        if (v.kind == json_kind::real) return refuse(v.offset, quoted(m.key) + " must be a whole number, " + range);
        if (v.kind != json_kind::integer) return refuse(v.offset, quoted(m.key) + " must be a number, " + range);
        if (v.integer_too_large || v.integer < low || v.integer > high) {
            return refuse(v.offset, quoted(m.key) + " must be " + range);
        }
        out = v.integer;
        return true;
    }
    template <typename T>
    bool number(const json_member &m, std::int64_t low, std::int64_t high, T &out) {
        std::int64_t value = 0;
        if (!whole_number(m, low, high, value)) return false;
        out = static_cast<T>(value);
        return true;
    }
    bool flag(const json_member &m, bool &out) {
        if (m.value->kind != json_kind::boolean) return refuse(m.value->offset, quoted(m.key) + " must be true or false");
        out = m.value->boolean;
        return true;
    }
    bool text(const json_member &m, std::string &out) {
        if (m.value->kind != json_kind::string) return refuse(m.value->offset, quoted(m.key) + " must be a string");
        out = m.value->text;
        return true;
    }
    // One of a fixed set of words; returns its index in choices.
    bool choice(const json_member &m, std::initializer_list<std::string_view> choices, int &out) {
        if (m.value->kind == json_kind::string) {
            int index = 0;
            for (std::string_view c : choices) {
                if (m.value->text == c) {
                    out = index;
                    return true;
                }
                ++index;
            }
        }
        std::string list;
        int index = 0;
        for (std::string_view c : choices) {
            if (index > 0) list += index + 1 == static_cast<int>(choices.size()) ? " or " : ", ";
            list += quoted(c);
            ++index;
        }
        return refuse(m.value->offset, quoted(m.key) + " must be " + list);
    }
    bool kind_of(const json_member &m, name_value &name) {
        int index = 0;
        if (!choice(m, {"national", "single-byte"}, index)) return false;
        name.kind_node = m.value;
        name.kind = index == 0 ? name_kind::national : name_kind::single_byte;
        return true;
    }
    bool name_text(const json_member &m, name_value &name) {
        if (!text(m, name.text)) return false;
        name.offset = m.value->offset;
        return true;
    }

    bool read_form(const json_node &root, form_definition &form) {
        if (root.kind != json_kind::object) {
            return fail(result::not_a_form, root.offset, "a form definition must be a JSON object");
        }
        form = form_definition{};
        form_header &header = form.header;
        name_value record;
        const json_member *items = nullptr;
        int attributes = 0;
        bool suppress = false, form_flag = false, national_names = false, mode2 = false;
        layout_ = layout_counted;

        seen_keys seen;
        for (const json_member &m : root.members) {
            int index = 0;
            if (!first_time(m, seen)) return false;
            if (m.key == "record") {
                if (!name_text(m, record)) return false;
            } else if (m.key == "record_kind") {
                if (!kind_of(m, record)) return false;
            } else if (m.key == "name_format") {
                if (!choice(m, {"national", "single-byte", "counted"}, index)) return false;
                constexpr std::uint8_t layouts[] = {layout_national, layout_single_byte, layout_counted};
                layout_ = layouts[index];
            } else if (m.key == "attributes") {
                if (m.value->kind != json_kind::integer ||
                    (m.value->integer != 0 && m.value->integer != 3 && m.value->integer != 5)) {
                    return refuse(m.value->offset, "\"attributes\" must be 0, 3 or 5");
                }
                attributes = static_cast<int>(m.value->integer);
            } else if (m.key == "suppress_attributes") {
                if (!flag(m, suppress)) return false;
            } else if (m.key == "flag") {
                if (!flag(m, form_flag)) return false;
            } else if (m.key == "national_names") {
                if (!flag(m, national_names)) return false;
            } else if (m.key == "mode2") {
                if (!flag(m, mode2)) return false;
            } else if (m.key == "first_position") {
                if (!number(m, 0, 255, header.first_position)) return false;
            } else if (m.key == "items") {
                if (m.value->kind != json_kind::array) return refuse(m.value->offset, "\"items\" must be an array");
                items = &m;
            } else {
                return refuse(m.key_offset, "unknown key " + quoted(m.key));
            }
        }
        if (!items) return fail(result::not_a_form, root.offset, "a form definition needs \"items\"");

        header.attr_flags = static_cast<std::uint8_t>((form_flag ? HEADER_FORM_FLAG : 0) |
                                                      (suppress ? HEADER_ATTR_SUPPRESSED : 0) |
                                                      (attributes == 3 ? HEADER_ATTR_PRESENT : 0) |
                                                      (attributes == 5 ? HEADER_ATTR_PRESENT | HEADER_ATTR_FIVE : 0));
        header.name_flags = national_names ? HEADER_FORM_NAMES : 0;
        header.name_format = layout_;
        header.mode_flags = mode2 ? HEADER_MODE2 : 0;

        if (!deliver_name(record, "\"record\"", "\"record_kind\"", form.record_name)) return false;

        form.items.reserve(items->value->elements.size());
        for (const json_node *element : items->value->elements) {
            ++item_;
            if (!read_item(*element, form.items.emplace_back())) return false;
        }
        item_ = 0;
        return true;
    }

    bool read_item(const json_node &node, form_item &item) {
        if (node.kind != json_kind::object) return refuse(node.offset, "an item must be a JSON object");
        item_info &info = item.info;
        std::memset(&info, 0, sizeof info);
        name_value name;
        const class_code *cls = &classes[0];
        bool has_level = false, has_field_len = false, has_type = false, is_signed = false;

        seen_keys seen;
        for (const json_member &m : node.members) {
            int index = 0;
            if (!first_time(m, seen)) return false;
            if (m.key == "id") {
                std::string id;
                if (!text(m, id)) return false;
                if (id.size() > sizeof info.item_name || has_space_or_control(id) || has_non_ascii(id)) {
                    return refuse(m.value->offset, "\"id\" must be 0 to 6 single-byte characters without spaces");
                }
                std::memcpy(info.item_name, id.data(), id.size());
            } else if (m.key == "name") {
                if (!name_text(m, name)) return false;
            } else if (m.key == "name_kind") {
                if (!kind_of(m, name)) return false;
            } else if (m.key == "level") {
                if (!number(m, 1, 255, info.raw_level)) return false;
                has_level = true;
            } else if (m.key == "class") {
                if (!choice(m, {"alphanumeric", "numeric", "national", "group", "filler"}, index)) return false;
                cls = &classes[index];
            } else if (m.key == "length") {
                if (!number(m, 0, 65535, info.data_len)) return false;
            } else if (m.key == "field_len") {
                if (!number(m, 0, 65535, info.field_len)) return false;
                has_field_len = true;
            } else if (m.key == "decimals") {
                if (!number(m, 0, 255, info.decimals)) return false;
            } else if (m.key == "signed") {
                if (!flag(m, is_signed)) return false;
            } else if (m.key == "occurs") {
                if (!number(m, 0, 65535, info.occurs_count)) return false;
            } else if (m.key == "position") {
                if (!number(m, 0, 65535, info.position)) return false;
            } else if (m.key == "type") {
                if (!number(m, 0, 255, info.item_type)) return false;
                has_type = true;
            } else if (m.key == "type_detail") {
                if (!number(m, 0, 255, info.type_detail)) return false;
            } else {
                return refuse(m.key_offset, "unknown key " + quoted(m.key));
            }
        }
        if (!has_level) return refuse(node.offset, "\"level\" is missing");
        info.data_class = cls->data_class;
        if (!has_type) info.item_type = cls->default_type;
        if (!has_field_len) info.field_len = info.data_len;
        info.item_flags = is_signed ? ITEM_SIGNED : 0;
        return deliver_name(name, "\"name\"", "\"name_kind\"", item.name);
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
