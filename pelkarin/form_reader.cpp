#include "form_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "form_file.h"
#include "json_events.h"
#include "key_places.h"
#include "name_layout.h"
#include "plain_json.h"
#include "platform/blanks.h"
#include "platform/shown_text.h"
#include "service_results.h"

namespace pelkarin {

namespace {

// A form nests its arrays and objects three deep (the form, its "items",
// each item); a value where a single value belongs is the fourth and gets
// its key's own message. Anything deeper is refused where it begins, so
// that no text can make the reader recurse or keep without bound.
constexpr int max_nesting = 4;

// The words of "class", and for each its data class and the item type that
// stands when "type" is not given.
constexpr std::string_view class_words[] = {"alphanumeric", "numeric", "national", "group", "filler"};
struct class_code {
    std::uint8_t data_class;
    std::uint8_t default_type;
};
constexpr class_code classes[] = {{0, 0x02}, {1, 0x01}, {2, 0x03}, {16, 0x00}, {32, 0x02}};
static_assert(std::size(class_words) == std::size(classes), "a class for each word");

// The bytes at `at` as a number (in the order of the machine).
template <typename Word>
Word load(const char *at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// What the bytes of a text hold: any beyond ASCII, and any that would end a
// name early in the record library (a space or a NUL) or that it could not
// write into a data-name (a control character). One pass over every byte,
// without stopping early, eight at a time.
struct text_bytes {
    bool non_ascii = false;
    bool space_or_control = false;
};
text_bytes bytes_of(std::string_view text) {
    using travolen::platform::zero_bytes;
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t high_bits = 0x80 * ones;
    std::uint64_t ored = 0, marks = 0;
    // Eight bytes of the text at a time; a byte looked at twice changes nothing.
    auto look_at = [&](std::uint64_t eight) {
        ored |= eight;
        // A byte below 0x21 marks its own top bit (and a borrow may mark
        // bytes above it, which holds one all the same), as does 0x7F.
        marks |= ((eight - 0x21 * ones) & ~eight) | zero_bytes(eight ^ (0x7F * ones));
    };
    const char *at = text.data();
    const std::size_t size = text.size();
    if (size >= 8) {
        for (std::size_t i = 0; size - i > 8; i += 8) look_at(load<std::uint64_t>(at + i));
        look_at(load<std::uint64_t>(at + size - 8));  // the last eight, over bytes seen already
    } else if (size >= 4) {
        look_at(load<std::uint32_t>(at) | std::uint64_t{load<std::uint32_t>(at + size - 4)} << 32);
    } else {
        for (std::size_t i = 0; i < size; ++i) look_at(static_cast<unsigned char>(at[i]) * ones);
    }
    return {(ored & high_bits) != 0, (marks & high_bits) != 0};
}

// A name of the form with where it stands and the kind asked for it. Its
// text is kept as a view when the event's text lasts as long as the reading
// (the text read itself), else copied.
struct name_value {
    std::string kept;
    std::string_view lasting;
    bool lasts = false;
    std::size_t offset = 0;
    bool kind_given = false;  // "record_kind" / "name_kind"
    name_kind kind = name_kind::single_byte;

    std::string_view text() const { return lasts ? lasting : std::string_view(kept); }
};

// How the value of a key is checked before it is stored.
enum class value_kind {
    number,      // a whole number from low to high
    listed,      // one of the whole numbers in `numbers`
    flag,        // true or false; stored as 1 or 0
    word,        // one of the strings in `words`; stored as its index
    text,        // a string
    short_text,  // a string of at most `high` ASCII bytes without spaces or control characters
    array,       // an array, whose elements are read as they come
};

struct value_check {
    value_kind kind;
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::span<const std::string_view> words = {};
    std::span<const std::int64_t> numbers = {};
};

// One key of an object: its name, how its value is checked, where the
// checked value goes (`read` holds the number, flag or word index; text is
// taken from the value), and which place of the places records it fills.
template <typename Fields, typename Places>
struct key_rule {
    std::string_view key;
    value_check check;
    void (*store)(Fields &fields, const json_value &value, std::int64_t read);
    pelkarin_place Places::*place = nullptr;
};

constexpr std::string_view name_kind_words[] = {"national", "single-byte"};

// The "record"/"name" and "record_kind"/"name_kind" keys, for either object.
template <typename Fields>
void store_name(Fields &fields, const json_value &value, std::int64_t) {
    fields.name.lasts = value.text_lasts;
    if (value.text_lasts) {
        fields.name.lasting = value.text;
    } else {
        fields.name.kept.assign(value.text);
    }
    fields.name.offset = value.offset;
}
template <typename Fields>
void store_name_kind(Fields &fields, const json_value &, std::int64_t index) {
    fields.name.kind_given = true;
    fields.name.kind = index == 0 ? name_kind::national : name_kind::single_byte;
}

// What the keys of the form object give, before the header is built.
struct form_fields {
    name_value name;  // "record"
    std::uint8_t layout = layout_counted;
    std::int64_t attributes = 0;
    std::uint8_t first_position = 0;
    bool suppress = false, form_flag = false, national_names = false, mode2 = false;
};

constexpr std::string_view name_format_words[] = {"national", "single-byte", "counted"};
constexpr std::uint8_t name_format_layouts[] = {layout_national, layout_single_byte, layout_counted};
constexpr std::int64_t attribute_counts[] = {0, 3, 5};

using form_rule = key_rule<form_fields, pelkarin_form_places>;
constexpr form_rule form_keys[] = {
    // Names the JSON schema an editor validates the file with; no effect.
    {"$schema", {value_kind::text}, [](form_fields &, const json_value &, std::int64_t) {}},
    {"record", {value_kind::text}, store_name<form_fields>, &pelkarin_form_places::record},
    {"record_kind", {value_kind::word, 0, 0, name_kind_words}, store_name_kind<form_fields>,
     &pelkarin_form_places::record_kind},
    {"name_format", {value_kind::word, 0, 0, name_format_words},
     [](form_fields &f, const json_value &, std::int64_t index) { f.layout = name_format_layouts[index]; },
     &pelkarin_form_places::name_format},
    {"attributes", {value_kind::listed, 0, 0, {}, attribute_counts},
     [](form_fields &f, const json_value &, std::int64_t count) { f.attributes = count; },
     &pelkarin_form_places::attributes},
    {"suppress_attributes", {value_kind::flag},
     [](form_fields &f, const json_value &, std::int64_t on) { f.suppress = on != 0; }},
    {"flag", {value_kind::flag}, [](form_fields &f, const json_value &, std::int64_t on) { f.form_flag = on != 0; }},
    {"national_names", {value_kind::flag},
     [](form_fields &f, const json_value &, std::int64_t on) { f.national_names = on != 0; }},
    {"mode2", {value_kind::flag}, [](form_fields &f, const json_value &, std::int64_t on) { f.mode2 = on != 0; }},
    {"first_position", {value_kind::number, 0, 255},
     [](form_fields &f, const json_value &, std::int64_t n) { f.first_position = static_cast<std::uint8_t>(n); }},
    {"items", {value_kind::array}, [](form_fields &, const json_value &, std::int64_t) {},
     &pelkarin_form_places::items},
};
constexpr std::size_t items_key = std::size(form_keys) - 1;

// What the keys of an item object give: the fields of its record, its name,
// and where its length values stand.
struct item_scratch {
    item_fields info;
    name_value name;  // "name"
    const class_code *cls = &classes[0];
    std::size_t length_at = 0, field_len_at = 0, decimals_at = 0;

    // Ready for the next item, as a new one: every field as above, but no
    // string made, moved and freed for each item (the name's text keeps its room).
    void clear() {
        info = item_fields{};
        name.kept.clear();
        name.lasts = false;
        name.offset = 0;
        name.kind_given = false;
        name.kind = name_kind::single_byte;
        cls = &classes[0];
        length_at = field_len_at = decimals_at = 0;
    }
};

// Stores a checked number in a field of the item's record.
template <auto field>
void store_info(item_scratch &item, const json_value &, std::int64_t number) {
    item.info.*field = static_cast<std::remove_reference_t<decltype(item.info.*field)>>(number);
}

// The keys with a place come first, in the order their places are packed
// (after the item's own), so that the bits of the keys given are the bits of
// the places given, one place on.
using item_rule = key_rule<item_scratch, pelkarin_item_places>;
constexpr item_rule item_keys[] = {
    {"id", {value_kind::short_text, 0, sizeof(item_fields::item_name)},
     [](item_scratch &f, const json_value &value, std::int64_t) {
         std::memcpy(f.info.item_name, value.text.data(), value.text.size());
     },
     &pelkarin_item_places::id_key},
    {"name", {value_kind::text}, store_name<item_scratch>, &pelkarin_item_places::name},
    {"level", {value_kind::number, 1, 255}, store_info<&item_fields::raw_level>, &pelkarin_item_places::level},
    {"class", {value_kind::word, 0, 0, class_words},
     [](item_scratch &f, const json_value &, std::int64_t index) { f.cls = &classes[index]; },
     &pelkarin_item_places::data_class},
    {"length", {value_kind::number, 0, 65535},
     [](item_scratch &f, const json_value &value, std::int64_t n) {
         f.info.data_len = static_cast<std::uint16_t>(n);
         f.length_at = value.offset;
     },
     &pelkarin_item_places::length},
    {"field_len", {value_kind::number, 0, 65535},
     [](item_scratch &f, const json_value &value, std::int64_t n) {
         f.info.field_len = static_cast<std::uint16_t>(n);
         f.field_len_at = value.offset;
     },
     &pelkarin_item_places::field_len},
    {"decimals", {value_kind::number, 0, 255},
     [](item_scratch &f, const json_value &value, std::int64_t n) {
         f.info.decimals = static_cast<std::uint8_t>(n);
         f.decimals_at = value.offset;
     },
     &pelkarin_item_places::decimals},
    {"occurs", {value_kind::number, 0, 65535}, store_info<&item_fields::occurs_count>, &pelkarin_item_places::occurs},
    {"signed", {value_kind::flag}, [](item_scratch &f, const json_value &, std::int64_t on) { f.info.is_signed = on != 0; },
     &pelkarin_item_places::signed_key},
    {"type", {value_kind::number, 0, 255}, store_info<&item_fields::item_type>, &pelkarin_item_places::type},
    {"type_detail", {value_kind::number, 0, 255}, store_info<&item_fields::type_detail>, &pelkarin_item_places::type_detail},
    {"name_kind", {value_kind::word, 0, 0, name_kind_words}, store_name_kind<item_scratch>},
    {"position", {value_kind::number, 0, 65535}, store_info<&item_fields::position>},
};
constexpr std::size_t keys_with_places = packed_order.size() - 1;  // all but the item's own
constexpr bool places_follow_keys() {
    for (std::size_t i = 0; i < std::size(item_keys); ++i) {
        if (given_bit(item_keys[i].place) != (i < keys_with_places ? 2u << i : 0u)) return false;
    }
    return true;
}
static_assert(places_follow_keys(), "each key with a place at the bit of its place, one on");
static_assert(given_bit(&pelkarin_item_places::item) == 1, "the item's own place first");

// The places given by the keys given, and the item's own.
constexpr unsigned places_of_keys(std::uint32_t keys_given) {
    return (keys_given & ((1u << keys_with_places) - 1)) << 1 | given_bit(&pelkarin_item_places::item);
}
constexpr std::size_t item_key_index(std::string_view key) {
    for (std::size_t i = 0; i < std::size(item_keys); ++i) {
        if (item_keys[i].key == key) return i;
    }
    return std::size(item_keys);
}
constexpr std::uint32_t level_given = 1u << item_key_index("level");
constexpr std::uint32_t length_given = 1u << item_key_index("length");
constexpr std::uint32_t field_len_given = 1u << item_key_index("field_len");
constexpr std::uint32_t type_given = 1u << item_key_index("type");
constexpr std::uint32_t decimals_given = 1u << item_key_index("decimals");
static_assert(std::size(item_keys) <= 32 && std::size(form_keys) <= 32, "a bit for each key");

// Whether a key or word of the file is the name given. Its length and first
// byte are compared before the rest, so that the text is compared whole
// with one name of a list at most (every key and value of every item is
// looked up so).
inline bool names(std::string_view text, std::string_view name) {
    return text.size() == name.size() && !text.empty() && text[0] == name[0] &&
           std::memcmp(text.data(), name.data(), text.size()) == 0;
}

// The rule of a key, or none.
template <typename Rule, std::size_t count>
std::optional<std::size_t> rule_of(const Rule (&rules)[count], std::string_view key) {
    for (std::size_t i = 0; i < count; ++i) {
        if (names(key, rules[i].key)) return i;
    }
    return std::nullopt;
}

// The class of a national item in retrieval mode 2: item type low nibble 3.
constexpr std::uint8_t mode2_national_type = 0x03;

// Whether retrieval mode 2 writes an item of this type as a number (PIC 9):
// it is written (high nibble not 4) and its low nibble is 1 or 8.
constexpr bool mode2_number_type(std::uint8_t type) {
    return (type >> 4) != 4 && ((type & 0x0F) == 0x01 || (type & 0x0F) == 0x08);
}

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

// Messages show a key as JSON writes it (travolen::platform::json_string):
// a message is one line, so a control character that the file gave as an
// escape (a key "a\nb") is shown escaped again.
using travolen::platform::json_string;

// One fault of the form: its result, where it stands, the item it belongs
// to (0: the form) and what is wrong.
struct fault {
    std::int16_t result = 0;
    std::size_t offset = 0;
    int item = 0;
    std::string what;
};

// Faults told in one reading, as compilers stop after so many errors; a few
// more are kept, so that those found late at an earlier place (a key missing
// from the form) still come in the order of the file.
constexpr std::size_t faults_told = PELKARIN_FAULTS_TOLD;
constexpr std::size_t faults_kept = 64;

// The differences between two words: letters added, dropped or changed, and
// two letters swapped; a letter in the other case counts as none.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    constexpr std::size_t longest = 32;
    // Longer words are not compared: the longer one's length is as many
    // differences as they can have, so a long word is near no short one.
    if (a.size() > longest || b.size() > longest) return std::max(a.size(), b.size());
    std::size_t before[longest + 1], row[longest + 1], next[longest + 1];
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    std::fill(std::begin(before), std::end(before), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        next[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + cost});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                next[j] = std::min(next[j], before[j - 2] + 1);
        }
        std::copy(row, row + b.size() + 1, before);
        std::copy(next, next + b.size() + 1, row);
    }
    return row[b.size()];
}

// "; did you mean "X"?" for the choice nearest to a word that is none of
// them, when one is near enough to be what was meant (a third of its
// letters differ at most, and at least one may); else "".
template <typename Choices, typename Word>
std::string did_you_mean(std::string_view given, const Choices &choices, Word word_of) {
    std::string_view best;
    std::size_t best_distance = std::max<std::size_t>(1, given.size() / 3) + 1;
    for (const auto &choice : choices) {
        std::string_view w = word_of(choice);
        std::size_t d = edit_distance(given, w);
        if (d < best_distance) {
            best = w;
            best_distance = d;
        }
    }
    return best.empty() ? std::string() : "; did you mean " + json_string(best) + "?";
}

// Reads the form from the parser's events as they come. The text is read
// once; nothing of it is kept but the form. Every fault is told, in the
// order of the file, up to faults_told: those of the form's keys and of
// every item, and where the text is no JSON, the faults before that place
// and the place.
//
// Names and lengths of items depend on "name_format" and "mode2", which
// may follow "items" in the file; items are read with the values known
// when they begin, and in the rare form that sets them later the text is
// read once more with the final values.
class form_reader {
public:
    form_reader(std::string_view text, std::uint8_t code_set) : text_(text), code_set_(code_set), cursor_(text) {}

    // Reads the text by the plain loop when it is plain JSON (plain_json.h),
    // else, from the state before, by the parser.
    read_outcome read(form_definition &form) {
        const form_reader before = *this;
        form = form_definition{};
        form_ = &form;
        if (read_plain_json(text_, *this, max_nesting)) {
            if (faults_.empty()) return {};
            return outcome_of_faults();
        }
        *this = before;
        return read_parsed(form);
    }

    read_outcome read_parsed(form_definition &form) {
        form = form_definition{};
        form_ = &form;
        json_outcome parsed = read_json(text_, *this, max_nesting);
        stopped_ = parsed.stop != json_stop::none;
        if (stopped_) {
            // The faults before the place where the text could be read no
            // further, and that place.
            json_fault f = describe_stop(text_, parsed, max_nesting);
            const bool no_form = parsed.stop == json_stop::too_deep || parsed.stop == json_stop::too_long;
            std::int16_t result = no_form ? result::form_refused : result::invalid_json;
            // Text nested or long beyond any form is no form at all: that
            // alone is told. The result is the stop's: the text is no JSON.
            if (no_form) faults_.clear();
            std::erase_if(faults_, [&](const fault &earlier) { return earlier.offset > f.offset; });
            if (faults_.size() == faults_kept) faults_.pop_back();
            faults_.push_back(fault{result, f.offset, 0, std::move(f.what)});
            read_outcome outcome = outcome_of_faults();
            outcome.result = result;
            return outcome;
        }
        if (faults_.empty()) return {};
        return outcome_of_faults();
    }

    // Set before a second reading: the values that items depend on.
    void preset(std::uint8_t layout, bool mode2) {
        fields_.layout = layout;
        fields_.mode2 = mode2;
    }
    // Whether the items were read with other values than the form ends with.
    bool items_read_early() const {
        return items_started_ && !stopped_ && (items_layout_ != fields_.layout || items_mode2_ != fields_.mode2);
    }
    std::uint8_t layout() const { return fields_.layout; }
    bool mode2() const { return fields_.mode2; }

    // The parser's events.
    // An item's value, by far the most common, is read inline; the rest by a call.
    void value(const json_value &v) {
        if (skip_ == 0 && at_ == where::item) [[likely]] {
            item_value(v);
        } else {
            other_value(v);
        }
    }
    [[gnu::noinline]] void other_value(const json_value &v) {
        if (skip_ > 0) {
            if (is_container(v)) ++skip_;
            return;
        }
        switch (at_) {
        case where::root: return root_value(v);
        case where::form: return form_value(v);
        case where::items: return item_begin(v);
        case where::item: return item_value(v);
        case where::done: return;
        }
    }
    void key(std::string_view key, std::size_t offset) {
        if (skip_ > 0) return;
        if (at_ == where::form) form_key(key, offset);
        if (at_ == where::item) item_key(key, offset);
    }
    void close() {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (at_) {
        case where::form: form_end(); at_ = where::done; return;
        case where::items: at_ = where::form; return;
        case where::item: item_end(); at_ = where::items; return;
        case where::root:
        case where::done: return;
        }
    }

private:
    enum class where : unsigned char { root, form, items, item, done };
    static constexpr std::size_t no_key = ~std::size_t{0};

    static bool is_container(const json_value &v) {
        return v.kind == json_kind::object || v.kind == json_kind::array;
    }
    // An object or array whose contents nothing reads.
    void skip(const json_value &v) {
        if (is_container(v)) skip_ = 1;
    }

    form_fault told(const fault &f) const {
        return form_fault{place_in(text_, f.offset),
                          f.item > 0 ? "item " + std::to_string(f.item) + ": " + f.what : f.what};
    }
    // Every fault in the order of the file, up to faults_told, and where
    // reading stopped when more follow; the result is the first fault's.
    read_outcome outcome_of_faults() {
        std::stable_sort(faults_.begin(), faults_.end(),
                         [](const fault &a, const fault &b) { return a.offset < b.offset; });
        read_outcome outcome;
        outcome.result = faults_.front().result;
        std::size_t count = std::min(faults_.size(), faults_told);
        outcome.faults.told.reserve(count);
        for (std::size_t i = 0; i < count; ++i) outcome.faults.told.push_back(told(faults_[i]));
        if (faults_.size() > count) {
            outcome.faults.stop = form_fault{place_in(text_, faults_[count].offset),
                                             "more faults follow; reading stopped after the first " +
                                                 std::to_string(faults_told)};
        }
        return outcome;
    }
    // Keeps a fault of the form or of the item being read; returns false,
    // for the caller to leave what depends on the faulty value.
    bool form_refuses(std::int16_t result, std::size_t offset, std::string what) {
        ++form_faults_;
        if (faults_.size() < faults_kept) faults_.push_back(fault{result, offset, 0, std::move(what)});
        return false;
    }
    bool item_refuses(std::int16_t result, std::size_t offset, std::string what) {
        if (faults_.size() < faults_kept) faults_.push_back(fault{result, offset, item_number_, std::move(what)});
        return false;
    }

    void root_value(const json_value &v) {
        at_ = where::done;
        if (v.kind != json_kind::object) {
            form_refuses(result::not_a_form, v.offset, "a form definition must be a JSON object");
            return skip(v);
        }
        at_ = where::form;
        root_offset_ = v.offset;
        form_->places.form = cursor_.place_of(v.offset);
    }

    // A key given twice, or one that none of rules names; the fault is the
    // form's or the item's. Out of line, as every fault is: the usual path
    // keeps no text.
    template <typename Rule, std::size_t count>
    [[gnu::cold]] [[gnu::noinline]] void refuse_key(const Rule (&rules)[count], std::string_view key,
                                                   std::size_t offset, bool twice, bool of_item) {
        std::string what = twice ? json_string(key) + " is given twice"
                                 : "unknown key " + json_string(key) +
                                       did_you_mean(key, rules, [](const Rule &r) { return r.key; });
        if (of_item) {
            item_failed_ = !item_refuses(result::form_refused, offset, std::move(what));
        } else {
            form_refuses(result::form_refused, offset, std::move(what));
        }
    }

    void form_key(std::string_view key, std::size_t offset) {
        pending_ = no_key;
        std::optional<std::size_t> rule = rule_of(form_keys, key);
        if (!rule || (form_given_ & (1u << *rule))) return refuse_key(form_keys, key, offset, rule.has_value(), false);
        form_given_ |= 1u << *rule;
        pending_ = *rule;
        if (form_keys[*rule].place) form_->places.*(form_keys[*rule].place) = cursor_.place_of(offset);
    }

    void form_value(const json_value &v) {
        std::size_t rule = std::exchange(pending_, no_key);
        if (rule == no_key) return skip(v);
        std::int64_t read = 0;
        if (!check_value(form_keys[rule].key, v, form_keys[rule].check, read, false)) return skip(v);
        form_keys[rule].store(fields_, v, read);
        if (rule == items_key) {
            at_ = where::items;
            items_started_ = true;
            items_layout_ = fields_.layout;
            items_mode2_ = fields_.mode2;
        }
    }

    void form_end() {
        if (!(form_given_ & (1u << items_key))) {
            form_refuses(result::not_a_form, root_offset_, "a form definition needs \"items\"");
            return;
        }
        if (form_faults_ > 0) return;
        form_header &header = form_->header;
        header.attr_flags =
            static_cast<std::uint8_t>((fields_.form_flag ? HEADER_FORM_FLAG : 0) |
                                      (fields_.suppress ? HEADER_ATTR_SUPPRESSED : 0) |
                                      (fields_.attributes == 3 ? HEADER_ATTR_PRESENT : 0) |
                                      (fields_.attributes == 5 ? HEADER_ATTR_PRESENT | HEADER_ATTR_FIVE : 0));
        header.name_flags = fields_.national_names ? HEADER_FORM_NAMES : 0;
        header.name_format = fields_.layout;
        header.mode_flags = fields_.mode2 ? HEADER_MODE2 : 0;
        header.first_position = fields_.first_position;
        text_bytes bytes;
        deliver_name(fields_.name, "\"record\"", "\"record_kind\"", form_->record_name, bytes, fields_.layout,
                     [&](std::int16_t result, std::size_t offset, std::string what) {
                         return form_refuses(result, offset, std::move(what));
                     });
    }

    void item_begin(const json_value &v) {
        ++item_number_;
        // Items after a fault are read too, for their own faults.
        if (v.kind != json_kind::object) {
            item_refuses(result::form_refused, v.offset, "an item must be a JSON object");
            return skip(v);
        }
        at_ = where::item;
        item_.clear();
        item_offset_ = v.offset;
        item_given_ = 0;
        item_failed_ = false;
        // Only the places of the keys given are set, and read.
        places_[0] = cursor_.place_of(v.offset);  // the item's own place is packed first
    }

    // A refused key marks its item, whose whole-item rules are then not
    // applied; its other keys are still checked.
    void item_key(std::string_view key, std::size_t offset) {
        pending_ = no_key;
        std::optional<std::size_t> rule = rule_of(item_keys, key);
        if (!rule || (item_given_ & (1u << *rule))) return refuse_key(item_keys, key, offset, rule.has_value(), true);
        item_given_ |= 1u << *rule;
        pending_ = *rule;
        if (*rule < keys_with_places) places_[*rule + 1] = cursor_.place_of(offset);
    }

    void item_value(const json_value &v) {
        std::size_t rule = std::exchange(pending_, no_key);
        if (rule == no_key) return skip(v);
        item_value_by(rule, v, std::make_index_sequence<std::size(item_keys)>{});
    }
    // Each rule's check and store made for it alone, so that neither the
    // kind of check nor the store is looked up for every value.
    template <std::size_t... rule>
    void item_value_by(std::size_t index, const json_value &v, std::index_sequence<rule...>) {
        (void)((index == rule && (item_value_of<rule>(v), true)) || ...);
    }
    template <std::size_t rule>
    void item_value_of(const json_value &v) {
        std::int64_t read = 0;
        if (!check_value(item_keys[rule].key, v, item_keys[rule].check, read, true)) {
            item_failed_ = true;
            return skip(v);
        }
        item_keys[rule].store(item_, v, read);
    }

    void item_end() {
        if (item_failed_) return;
        auto refuse = [&](std::int16_t result, std::size_t offset, std::string what) {
            return item_refuses(result, offset, std::move(what));
        };
        if (!(item_given_ & level_given)) {
            refuse(result::form_refused, item_offset_, "\"level\" is missing");
            return;
        }
        item_fields &info = item_.info;
        info.data_class = item_.cls->data_class;
        if (!(item_given_ & type_given)) info.item_type = item_.cls->default_type;
        if (!(item_given_ & field_len_given)) info.field_len = info.data_len;
        delivered_name name;
        text_bytes bytes;
        if (!deliver_name(item_.name, "\"name\"", "\"name_kind\"", name, bytes, fields_.layout, refuse)) return;
        if (!check_length(info) || !check_mode2_decimals(info)) return;

        // An ASCII name has a character a byte.
        const std::string_view text = item_.name.text();
        const std::size_t characters = bytes.non_ascii ? utf8_characters(text) : text.size();
        form_->add_item(info, name, static_cast<std::uint8_t>(characters), places_,
                       places_of_keys(item_given_));
    }

    // An elementary item needs a length (in retrieval mode 2 its field_len):
    // without one it would be written as PIC X(0) or PIC with no symbol. A
    // national item holds two bytes a character: an odd length would write
    // PIC N(0) or lose a byte.
    bool check_length(const item_fields &info) {
        if (info.data_class == classes[3].data_class) return true;  // a group
        if (!(item_given_ & length_given)) {
            return item_refuses(result::form_refused, item_offset_,
                                "\"length\" is missing: an item that is not a group needs a length");
        }
        if (info.data_len == 0) {
            return item_refuses(result::form_refused, item_.length_at,
                                "\"length\" must be 1 to 65535 for an item that is not a group");
        }
        if (info.data_class == classes[2].data_class && info.data_len % 2 != 0) {
            return item_refuses(result::form_refused, item_.length_at,
                                "\"length\" of a national item counts two bytes a character, so it must be even");
        }
        // Decimals are counted in a numeric item's length: more of them than
        // digits would write a picture of another length than the item's.
        if (info.data_class == classes[1].data_class && (item_given_ & decimals_given) &&
            info.decimals > info.data_len) {
            return item_refuses(result::form_refused, item_.decimals_at,
                                "\"decimals\" is " + std::to_string(info.decimals) + ", more than the " +
                                    std::to_string(info.data_len) + " digits of \"length\", which count the "
                                    "decimals too");
        }
        if (!fields_.mode2 || !(item_given_ & field_len_given)) return true;
        if (info.field_len == 0) {
            return item_refuses(result::form_refused, item_.field_len_at,
                                "\"field_len\" must be 1 to 65535 for an item that is not a group");
        }
        if ((info.item_type & 0x0F) == mode2_national_type && info.field_len % 2 != 0) {
            return item_refuses(result::form_refused, item_.field_len_at,
                                "\"field_len\" of a national item counts two bytes a character, so it must be "
                                "even");
        }
        return true;
    }

    // In retrieval mode 2 an item of a number type has "field_len" digits
    // ("length" when it is not given), the decimals counted in them: more
    // decimals would write a picture of another length than the item's.
    bool check_mode2_decimals(const item_fields &info) {
        if (!fields_.mode2 || !(item_given_ & decimals_given) || !mode2_number_type(info.item_type) ||
            info.decimals <= info.field_len)
            return true;
        const char *key = (item_given_ & field_len_given) ? "\"field_len\"" : "\"length\"";
        return item_refuses(result::form_refused, item_.decimals_at,
                            "\"decimals\" is " + std::to_string(info.decimals) + ", more than the " +
                                std::to_string(info.field_len) + " digits of " + key +
                                " that retrieval mode 2 writes the item with, which count the decimals too");
    }

    // Checks the value v of key against its rule; a number, flag or word
    // index goes into read. A fault is the form's or the item's, and its
    // message is made only then.
    bool check_value(std::string_view key_name, const json_value &v, const value_check &check, std::int64_t &read,
                     bool of_item) {
        return accepts(check, v, read) || refuse_value(key_name, v, check, of_item);
    }
    [[gnu::cold]] [[gnu::noinline]] bool refuse_value(std::string_view key_name, const json_value &v,
                                                     const value_check &check, bool of_item) {
        std::string what = json_string(key_name) + refusal(check, v);
        return of_item ? item_refuses(result::form_refused, v.offset, std::move(what))
                       : form_refuses(result::form_refused, v.offset, std::move(what));
    }

    // Whether the check takes v; a number, flag or word index goes into read.
    static bool accepts(const value_check &check, const json_value &v, std::int64_t &read) {
        switch (check.kind) {
        case value_kind::number:
            if (v.kind != json_kind::integer || v.integer_too_large || v.integer < check.low ||
                v.integer > check.high) {
                return false;
            }
            read = v.integer;
            return true;
        case value_kind::listed:
            if (v.kind != json_kind::integer || v.integer_too_large) return false;
            for (std::int64_t n : check.numbers) {
                if (v.integer == n) {
                    read = n;
                    return true;
                }
            }
            return false;
        case value_kind::flag:
            if (v.kind != json_kind::boolean) return false;
            read = v.boolean ? 1 : 0;
            return true;
        case value_kind::word:
            if (v.kind != json_kind::string) return false;
            for (std::size_t i = 0; i < check.words.size(); ++i) {
                if (names(v.text, check.words[i])) {
                    read = static_cast<std::int64_t>(i);
                    return true;
                }
            }
            return false;
        case value_kind::text:
            return v.kind == json_kind::string;
        case value_kind::short_text:
            if (v.kind != json_kind::string || v.text.size() > static_cast<std::size_t>(check.high)) return false;
            {
                const text_bytes bytes = bytes_of(v.text);
                return !bytes.space_or_control && !bytes.non_ascii;
            }
        case value_kind::array:
            return v.kind == json_kind::array;
        }
        return false;
    }

    // What the check asks of v, which it did not take: the message after the key.
    static std::string refusal(const value_check &check, const json_value &v) {
        auto range = [&] { return std::to_string(check.low) + " to " + std::to_string(check.high); };
        switch (check.kind) {
        case value_kind::number:
            if (v.kind == json_kind::real) return " must be a whole number, " + range();
            if (v.kind != json_kind::integer) return " must be a number, " + range();
            return " must be " + range();
        case value_kind::listed:
            return " must be " + alternatives(check.numbers, [](std::int64_t n) { return std::to_string(n); });
        case value_kind::flag:
            return " must be true or false";
        case value_kind::word:
            return " must be " + alternatives(check.words, json_string) +
                   (v.kind == json_kind::string ? did_you_mean(v.text, check.words, [](std::string_view w) { return w; })
                                                : std::string());
        case value_kind::text:
            return " must be a string";
        case value_kind::short_text:
            if (v.kind != json_kind::string) return " must be a string";
            return " must be 0 to " + std::to_string(check.high) + " single-byte characters without spaces";
        case value_kind::array:
            return " must be an array";
        }
        return " cannot be read";
    }

    // What is wrong with a name for its kind and the form's layout.
    enum class name_fault : unsigned char {
        none,
        space_or_control,
        national_text_single_byte_kind,
        single_byte_text_national_format,
        national_text_single_byte_format,
    };
    static name_fault fault_of(const name_value &name, text_bytes bytes, std::uint8_t layout) {
        if (name.text().empty()) return name_fault::none;  // an empty name is of any kind
        if (bytes.space_or_control) return name_fault::space_or_control;
        if (name.kind == name_kind::single_byte && bytes.non_ascii) return name_fault::national_text_single_byte_kind;
        if (layout == layout_national && name.kind != name_kind::national) {
            return name_fault::single_byte_text_national_format;
        }
        if (layout == layout_single_byte && name.kind != name_kind::single_byte) {
            return name_fault::national_text_single_byte_format;
        }
        return name_fault::none;
    }
    // Its message, built only once a name was refused.
    [[gnu::cold]] [[gnu::noinline]] static std::string name_refusal(name_fault fault, const char *key,
                                                                    const char *kind_key) {
        switch (fault) {
        case name_fault::space_or_control:
            return std::string(key) + " must not contain spaces or control characters";
        case name_fault::national_text_single_byte_kind:
            return std::string(key) + " holds national text, but " + kind_key + " is \"single-byte\"";
        case name_fault::single_byte_text_national_format:
            return std::string(key) + " is single-byte text, but name_format \"national\" carries national names only";
        case name_fault::national_text_single_byte_format:
            return std::string(key) + " is national text, but name_format \"single-byte\" carries single-byte names only";
        case name_fault::none:
            break;
        }
        return {};
    }
    [[gnu::cold]] [[gnu::noinline]] static std::string undeliverable(const char *key, const std::string &fault) {
        return std::string(key) + " " + fault;
    }

    // Checks a name against its kind and the form's layout, then puts it into
    // its layout for the code set; bytes tells what its bytes hold.
    template <typename Refuse>
    bool deliver_name(name_value &name, const char *key, const char *kind_key, delivered_name &out,
                      text_bytes &bytes, std::uint8_t layout, Refuse refuse) {
        bytes = bytes_of(name.text());
        if (!name.kind_given) name.kind = bytes.non_ascii ? name_kind::national : name_kind::single_byte;
        if (const name_fault fault = fault_of(name, bytes, layout); fault != name_fault::none) {
            return refuse(result::form_refused, name.offset, name_refusal(fault, key, kind_key));
        }
        std::string encoding_fault = encode_name(name.text(), name.kind, layout, code_set_, out);
        if (!encoding_fault.empty()) {
            return refuse(result::names_undeliverable, name.offset, undeliverable(key, encoding_fault));
        }
        return true;
    }

    std::string_view text_;
    std::uint8_t code_set_;
    place_cursor cursor_;
    form_definition *form_ = nullptr;
    bool stopped_ = false;  // the text was not read to its end

    where at_ = where::root;
    int skip_ = 0;                 // depth inside an object or array that nothing reads
    std::size_t pending_ = no_key;  // the rule of the key whose value comes next
    form_fields fields_;
    std::uint32_t form_given_ = 0;
    std::size_t root_offset_ = 0;
    bool items_started_ = false;
    std::uint8_t items_layout_ = layout_counted;
    bool items_mode2_ = false;

    int item_number_ = 0;  // number (from 1) of the item being read
    item_scratch item_;
    packed_places places_{};  // where the item's object and keys stand (the places given only)
    std::size_t item_offset_ = 0;
    std::uint32_t item_given_ = 0;
    bool item_failed_ = false;  // a key of this item was refused: its whole-item rules are not applied

    std::vector<fault> faults_;    // in the order found, at most faults_kept
    std::size_t form_faults_ = 0;  // of the form's own keys: no header is built

};

}  // namespace

namespace {

// The same for text followed by a NUL byte, which the parser reads up to.
read_outcome read_terminated_text(std::string_view text, std::uint8_t code_set, form_definition &form) {
    form_reader first(text, code_set);
    read_outcome outcome = first.read(form);
    if (!first.items_read_early()) return outcome;
    form_reader again(text, code_set);
    again.preset(first.layout(), first.mode2());
    return again.read(form);
}

}  // namespace

read_outcome read_form_text(std::string_view text, std::uint8_t code_set, form_definition &form) {
    // Exactly the text and its NUL, so that a read past the NUL would be a
    // read past the block (which the sanitizers see).
    form_text copy;
    copy.bytes = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    copy.size = text.size();
    std::memcpy(copy.bytes.get(), text.data(), text.size());
    copy.bytes[text.size()] = '\0';
    return read_terminated_text(copy.view(), code_set, form);
}

read_outcome read_form_file(const char *path, std::uint8_t code_set, form_definition &form) {
    read_outcome outcome;
    form_text text;
    std::string fault;
    outcome.result = load_form_file(path, text, fault);
    if (outcome.result != result::ok) {
        outcome.faults.told.push_back(form_fault{pelkarin_place{}, std::move(fault)});
        return outcome;
    }
    return read_terminated_text(text.view(), code_set, form);
}

}  // namespace pelkarin
