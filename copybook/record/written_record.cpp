// Reading back the lines of a written record: words are cut at spaces, a
// continuation line joins its first word to the data-name before it, and
// each entry runs from its level line to the line before the next one.
#include "copybook/written_record.h"

#include "platform/blanks.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>

namespace travolen::copybook {
namespace {

constexpr std::size_t fixed_width = 80;
constexpr std::size_t indicator_offset = 6;  // column 7
constexpr std::size_t text_offset = 7;       // column 8: area A begins
constexpr std::size_t fixed_text_end = 72;   // columns 73-80 are the identification area

using Word = WrittenRecordReader::Word;

// A level number, also one written directly before the period ("02.").
bool is_level_word(std::string_view text) {
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

constexpr std::string_view usage_words[] = {
    "DISPLAY", "NATIONAL", "BINARY",  "COMP",   "COMP-1", "COMP-2", "COMP-3", "COMP-4",
    "COMP-5",  "COMP-X",   "COMPUTATIONAL", "COMPUTATIONAL-3", "COMPUTATIONAL-5",
    "PACKED-DECIMAL", "INDEX", "POINTER"};
constexpr std::string_view clause_words[] = {"PIC", "PICTURE", "OCCURS", "USAGE"};

// Most words asked about are pictures (X(3), 9(5)V9(2), S9(4)), which begin
// with none of the letters a usage or clause word begins with: a word is
// turned away by its first letter before any compare.
constexpr bool may_be_usage_word(char first) {
    switch (first) {
    case 'B': case 'C': case 'D': case 'I': case 'N': case 'P': return true;
    default: return false;
    }
}
constexpr bool may_be_clause_word(char first) {
    switch (first) {
    case 'B': case 'C': case 'D': case 'I': case 'N': case 'O': case 'P': case 'U': return true;
    default: return false;
    }
}

// The letters above are written out for speed; these keep them in step with
// the word lists.
constexpr bool every_first_letter_passes() {
    for (std::string_view u : usage_words)
        if (!may_be_usage_word(u[0]) || !may_be_clause_word(u[0])) return false;
    for (std::string_view c : clause_words)
        if (!may_be_clause_word(c[0])) return false;
    return true;
}
static_assert(every_first_letter_passes(), "a usage or clause word begins with a letter turned away");

bool is_usage_word(std::string_view w) {
    if (w.empty() || !may_be_usage_word(w[0])) return false;
    for (std::string_view u : usage_words)
        if (w == u) return true;
    return false;
}

// The word is `word` (compared inline, the length first: a loop of known
// length, where a call to memcmp would cost more than the compare).
template <std::size_t N>
bool is_word(std::string_view w, const char (&word)[N]) {
    if (w.size() != N - 1) return false;
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (w[i] != word[i]) return false;
    return true;
}

bool is_clause_word(std::string_view w) {
    if (w.empty() || !may_be_clause_word(w[0])) return false;
    for (std::string_view c : clause_words)
        if (w == c) return true;
    return is_usage_word(w);
}

// An OCCURS count: digits only, a positive number that 32 bits hold; false,
// with count unchanged, for anything else. Inline in both readers of
// entries: a call costs as much as the count.
[[gnu::always_inline]] inline bool read_count(std::string_view text, std::uint32_t &count) {
    std::uint32_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || end != text.data() + text.size() || n == 0) return false;
    count = n;
    return true;
}

// The words of one entry, each a view into the entry's text.
class EntryWords {
public:
    EntryWords(std::string_view text, std::span<const Word> words) : text_(text), words_(words) {}
    std::size_t size() const { return words_.size(); }
    std::string_view operator[](std::size_t i) const { return {text_.data() + words_[i].at, words_[i].bytes}; }
    const Word &word(std::size_t i) const { return words_[i]; }

private:
    std::string_view text_;
    std::span<const Word> words_;
};

// Sets what is wrong with an entry; false, for the caller to return.
bool fault(std::string &problem, std::string message) {
    problem = std::move(message);
    return false;
}

// The same for a fault that quotes a word: before "word" after. Appended
// piece by piece (GCC 12 takes a chain of + for an overlapping copy, a false
// -Wrestrict).
bool fault(std::string &problem, std::string_view before, std::string_view word, std::string_view after) {
    problem.assign(before).append(1, '"').append(word).append(1, '"').append(after);
    return false;
}

// A word longer than an entry keeps.
bool long_word(std::string &problem, const char *what, std::string_view word) {
    problem.assign("the ").append(what).append(" is ").append(std::to_string(word.size()));
    problem.append(" bytes long; it has at most ").append(std::to_string(RecordEntry::max_word_bytes));
    return false;
}

// The texts of an entry as it is read: views into the entry's words, kept
// with the record once the entry is whole.
struct EntryTexts {
    std::string_view name, picture, usage;
};

// Reads the clauses of an entry from words[first] on into `entry` and
// `texts`; false
// with what is wrong in `problem` and its line in `where`. The message is
// made only for a fault: most entries have none.
bool read_clauses(const EntryWords &words, std::size_t first, RecordEntry &entry, EntryTexts &texts,
                  std::size_t &where, std::string &problem) {
    std::size_t i = first;
    while (i < words.size()) {
        const std::string_view w = words[i];
        where = words.word(i).line;
        if (w == "PIC") {
            if (entry.has_picture) return fault(problem, "a second PIC clause");
            entry.has_picture = true;
            ++i;
            // "PIC" last, directly before the period, or right before
            // another clause (a picture of no symbol written before
            // OCCURS): an empty picture. No clause word is a picture string.
            if (i < words.size() && !is_clause_word(words[i])) {
                if (words[i].size() > RecordEntry::max_word_bytes) return long_word(problem, "picture string", words[i]);
                texts.picture = words[i++];
            }
        } else if (w == "OCCURS") {
            if (entry.occurs != 0) return fault(problem, "a second OCCURS clause");
            ++i;
            if (i == words.size()) return fault(problem, "OCCURS without its count");
            const std::string_view count = words[i];
            if (!read_count(count, entry.occurs))
                return fault(problem, "the OCCURS count ", count, " is not a positive number");
            ++i;
        } else if (w == "USAGE") {
            ++i;
            if (i < words.size() && words[i] == "IS") ++i;
            if (i == words.size()) return fault(problem, "USAGE without its word");
            if (words[i].size() > RecordEntry::max_word_bytes) return long_word(problem, "usage word", words[i]);
            texts.usage = words[i++];
        } else if (is_usage_word(w)) {
            texts.usage = w;
            ++i;
        } else {
            return fault(problem, "", w, " is no clause of a data description entry");
        }
    }
    return true;
}

// Fills `entry` and its `texts`, which view `text`, from the words of one
// entry (level line first); false with what is wrong in `problem` and its
// line in `where`.
bool read_entry(std::string_view text, std::span<Word> words, RecordEntry &entry, EntryTexts &texts,
                std::size_t &where, std::string &problem) {
    Word &last = words.back();
    where = last.line;
    if (last.bytes == 0 || text[last.at + last.bytes - 1] != '.')
        return fault(problem, "the entry does not end with a period");
    --last.bytes;
    if (last.bytes == 0) words = words.first(words.size() - 1);

    const EntryWords w(text, words);
    const std::string_view level = w[0];
    where = words.front().line;
    if (level.size() > 2) return fault(problem, "the level number ", level, " has more than two digits");
    // One or two digits, perhaps followed by the period: read up to it.
    unsigned number = 0;
    for (char c : level) {
        if (c < '0' || c > '9') break;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    entry.level = static_cast<std::uint8_t>(number);
    // An entry may go without a data-name, as an item without id and name
    // is written ("02  PIC X(1)." or "02  ."): the compiler takes it for a
    // FILLER. A word that names a clause is read as one when the entry
    // reads no other way; else it is the data-name ("02  PIC PIC X.").
    if (w.size() < 2) return true;
    const RecordEntry bare = entry;
    const Word &name = w.word(1);
    texts.name = w[1];
    entry.name_column = static_cast<std::uint16_t>(name.column);
    entry.name_continued = name.continued;
    if (read_clauses(w, 2, entry, texts, where, problem) || !is_clause_word(w[1])) return problem.empty();
    RecordEntry nameless = bare;
    EntryTexts nameless_texts;
    std::size_t nameless_where = where;
    std::string nameless_problem;
    if (!read_clauses(w, 1, nameless, nameless_texts, nameless_where, nameless_problem)) return false;
    entry = nameless;
    texts = nameless_texts;
    problem.clear();
    return true;
}

}  // namespace

void cut_line_words(std::string_view line, std::vector<LineWord> &words) { platform::cut_words(line, words); }

void EntryText::add_block(std::size_t bytes) {
    // Texts longer than a block (a data-name continued over many lines)
    // get a block of their own size.
    const std::size_t room = std::max(block_bytes, bytes);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(room));
    block_ = blocks_.back().get();
    room_ = room;
    used_ = 0;
}

const char *EntryText::keep(std::initializer_list<std::string_view> texts) {
    std::size_t bytes = 0;
    for (std::string_view t : texts) bytes += t.size();
    if (bytes == 0) return nullptr;
    char *const kept = take(bytes);
    char *at = kept;
    for (std::string_view t : texts) {
        if (t.empty()) continue;  // an empty view may have no data
        std::memcpy(at, t.data(), t.size());
        at += t.size();
    }
    return kept;
}

WrittenRecordReader::WrittenRecordReader(LineMode mode) : mode_(mode) {}

bool WrittenRecordReader::fail(std::size_t line, std::string message) {
    // An entry read from its line alone is not whole until a later level
    // line or the end: on a fault before then, it is no entry read before.
    if (line_entry_) {
        record_.entries.pop_back();
        line_entry_ = false;
    }
    record_.error_line = line;
    record_.error = std::move(message);
    return false;
}

bool WrittenRecordReader::finish_entry() {
    if (line_entry_) {
        line_entry_ = false;  // kept already, and now whole
        return true;
    }
    if (entry_words_.empty()) return true;
    RecordEntry entry;
    entry.first_line = static_cast<std::uint32_t>(entry_first_line_);
    entry.last_line = static_cast<std::uint32_t>(entry_words_.back().line);
    entry.line_mode = mode_;
    std::size_t where = 0;
    EntryTexts texts;
    if (std::string problem; !read_entry(entry_text_, entry_words_, entry, texts, where, problem))
        return fail(where, std::move(problem));
    // The texts move from the entry's words, which the next entry reuses,
    // to the record's text, one after another.
    entry.set_texts(record_.text.keep({texts.name, texts.picture, texts.usage}), texts.name.size(),
                    texts.picture.size(), texts.usage.size());
    record_.entries.push_back(entry);
    entry_words_.clear();
    entry_text_.clear();
    return true;
}

bool WrittenRecordReader::read_line_entry(std::string_view line, std::span<const LineWord> words, LineWord first,
                                          std::size_t next, std::size_t line_no) {
    // The shapes the generator writes: a level number of one or two digits,
    // a data-name, then PIC and its picture and OCCURS and its count, the
    // last word ending in the period. Any other entry (no data-name, usage
    // words, a clause twice, a fault) is read by read_entry once it ends.
    const std::size_t last_end = next < words.size() ? words.back().end : first.end;
    if (next >= words.size() || last_end - first.at > sizeof line_entry_text_) return false;
    const char *const text = line.data();
    if (text[last_end - 1] != '.' || first.end - first.at > 2) return false;
    RecordEntry entry;
    // A level word is digits, perhaps followed by a period ("2."), which ends it.
    unsigned number = static_cast<unsigned>(text[first.at] - '0');
    if (first.end - first.at == 2 && text[first.at + 1] != '.')
        number = number * 10 + static_cast<unsigned>(text[first.at + 1] - '0');
    entry.level = static_cast<std::uint8_t>(number);
    const LineWord name = words[next];
    // A period alone: the entry has no data-name.
    auto bytes_of = [&](LineWord w) { return std::size_t{w.end - w.at} - (w.end == last_end ? 1 : 0); };
    const std::size_t name_bytes = bytes_of(name);
    if (name_bytes == 0) return false;
    std::string_view picture;
    for (std::size_t k = next + 1; k < words.size(); k += 2) {
        const std::string_view clause(text + words[k].at, words[k].end - words[k].at);
        if (k + 1 == words.size()) return false;  // a clause word last, or ending in the period
        const std::string_view value(text + words[k + 1].at, bytes_of(words[k + 1]));
        if (is_word(clause, "PIC")) {
            if (entry.has_picture || value.empty() || value.size() > RecordEntry::max_word_bytes ||
                is_clause_word(value))
                return false;
            entry.has_picture = true;
            picture = value;
        } else if (is_word(clause, "OCCURS")) {
            if (entry.occurs != 0 || !read_count(value, entry.occurs)) return false;
        } else {
            return false;
        }
    }
    entry.first_line = static_cast<std::uint32_t>(line_no);
    entry.last_line = static_cast<std::uint32_t>(line_no);
    entry.name_column = static_cast<std::uint16_t>(name.at + 1u);
    entry.line_mode = mode_;
    // The data-name and the picture, one after the other.
    char *const kept = record_.text.take(name_bytes + picture.size());
    std::memcpy(kept, text + name.at, name_bytes);
    if (!picture.empty()) std::memcpy(kept + name_bytes, picture.data(), picture.size());
    entry.set_texts(kept, name_bytes, picture.size(), 0);
    record_.entries.push_back(entry);
    line_entry_bytes_ = static_cast<std::uint16_t>(last_end - first.at);
    std::memcpy(line_entry_text_, text + first.at, line_entry_bytes_);
    line_entry_column_ = first.at + 1u;
    line_entry_ = true;
    return true;
}

void WrittenRecordReader::reopen_line_entry() {
    line_entry_ = false;
    const RecordEntry &entry = record_.entries.back();
    record_.text.give_back(entry.name().size() + entry.picture().size() + entry.usage().size());
    record_.entries.pop_back();
    // Its line's words as add_line would have kept them.
    entry_text_.assign(line_entry_text_, line_entry_bytes_);
    cut_line_words(entry_text_, reopened_words_);
    for (const LineWord w : reopened_words_)
        entry_words_.push_back({w.at, std::size_t{w.end - w.at}, entry_first_line_, line_entry_column_ + w.at, false});
}

bool WrittenRecordReader::add_line(std::string_view line) {
    cut_line_words(line, line_words_);
    return add_line(line, line_words_);
}

bool WrittenRecordReader::add_line(std::string_view line, std::span<const LineWord> words) {
    if (!record_.ok() || finished_) return false;
    const std::size_t line_no = ++lines_read_;
    if (mode_ == LineMode::fixed && line.size() > fixed_width)
        return fail(line_no, "the line is " + std::to_string(line.size()) + " bytes long; a fixed line has 80");
    // Lines and columns are kept in 32 and 16 bits, and a data-name in
    // fewer bytes than 4 GiB.
    const std::size_t entry_bytes = entry_text_.size() + (line_entry_ ? line_entry_bytes_ : 0);
    if (line_no > UINT32_MAX || entry_bytes > UINT32_MAX - line.size())
        return fail(line_no, "the record has more lines than can be counted");
    if (line.size() > UINT16_MAX)
        return fail(line_no, "the line is " + std::to_string(line.size()) + " bytes long; a long line has at most " +
                                 std::to_string(UINT16_MAX));
    if (!words.empty() && words.front().at < indicator_offset) return fail(line_no, "text in columns 1-6");
    if (mode_ == LineMode::fixed && !words.empty() && words.back().end > fixed_text_end)
        return fail(line_no, "text in columns 73-80");
    const char indicator = line.size() > indicator_offset ? line[indicator_offset] : ' ';
    if (indicator != ' ' && indicator != '-')
        return fail(line_no, std::string("unexpected indicator '") + indicator + "' in column 7");

    // The words of the text area, from column 8 on: a word that begins
    // with the indicator goes on after it.
    LineWord first{};
    std::size_t next = 0;
    if (!words.empty() && words.front().at == indicator_offset) {
        if (words.front().end > text_offset) first = {static_cast<std::uint32_t>(text_offset), words.front().end};
        next = 1;
    }
    const bool has_text = first.end != 0 || next < words.size();
    if (first.end == 0 && has_text) first = words[next++];
    const std::string_view first_word(line.data() + first.at, first.end - first.at);
    if (indicator == '-') {
        // The first word goes on with the data-name, which must be the
        // last word so far of the entry being read, so its bytes end the
        // entry's text: the line's text, kept below, joins them.
        if (!has_text) return fail(line_no, "a continuation line without text");
        if (line_entry_) reopen_line_entry();
        if (entry_words_.size() != 2) return fail(line_no, "a continuation line where no data-name goes on");
        Word &name = entry_words_[1];
        name.bytes += first_word.size();
        name.continued = true;
        name.line = line_no;  // the name now ends on this line
    } else {
        if (!has_text) return true;  // a blank line carries nothing
        if (is_level_word(first_word)) {
            // finish_entry ends an entry read from its line alone too; it
            // is tested here as well, so that most lines make no call.
            if (line_entry_) {
                line_entry_ = false;  // kept already, and now whole
            } else if (!finish_entry()) {
                return false;
            }
            entry_first_line_ = line_no;
            // Most entries stand on their level line alone: read from the
            // line's words, with no copy of its text and words kept.
            if (read_line_entry(line, words, first, next, line_no)) return true;
        } else if (line_entry_) {
            reopen_line_entry();  // the line goes on with the entry of the level line before
        } else if (entry_words_.empty()) {
            return fail(line_no, "text before the first level number");
        }
        entry_words_.push_back({entry_text_.size(), first_word.size(), line_no, first.at + 1u, false});
    }
    // The line's text from its first word to its last is kept in one
    // piece, blanks between the words included: one copy a line, the
    // words places in it.
    const std::size_t kept_at = entry_text_.size();
    const std::size_t last_end = next < words.size() ? words.back().end : first.end;
    entry_text_.append(line.data() + first.at, last_end - first.at);
    for (; next < words.size(); ++next)
        entry_words_.push_back({kept_at + (words[next].at - first.at), std::size_t{words[next].end - words[next].at},
                                line_no, words[next].at + 1u, false});
    return true;
}

WrittenRecord WrittenRecordReader::finish() {
    if (record_.ok() && !finished_) finish_entry();
    finished_ = true;
    return std::move(record_);
}

}  // namespace travolen::copybook
