// Reading back the lines of a written record: words are cut at spaces, a
// continuation line joins its first word to the data-name before it, and
// each entry runs from its level line to the line before the next one.
#include "copybook/written_record.h"

#include <algorithm>
#include <charconv>

namespace travolen::copybook {
namespace {

constexpr std::size_t fixed_width = 80;
constexpr std::size_t indicator_offset = 6;  // column 7
constexpr std::size_t text_offset = 7;       // column 8: area A begins
constexpr std::size_t fixed_text_end = 72;   // columns 73-80 are the identification area

using Word = WrittenRecordReader::Word;

bool is_blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// A level number, also one written directly before the period ("02.").
bool is_level_word(std::string_view text) {
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The words of the text area of one line, in order, with their columns,
// into `words` (cleared first; one vector serves every line).
void words_of(std::string_view area, std::size_t line, std::vector<Word> &words) {
    words.clear();
    std::size_t i = 0;
    while (i < area.size()) {
        if (area[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = area.find(' ', i);
        if (end == std::string_view::npos) end = area.size();
        words.push_back({std::string(area.substr(i, end - i)), line,
                         static_cast<unsigned>(text_offset + i + 1), false});
        i = end;
    }
}

bool is_usage_word(std::string_view w) {
    constexpr std::string_view words[] = {
        "DISPLAY", "NATIONAL", "BINARY",  "COMP",   "COMP-1", "COMP-2", "COMP-3", "COMP-4",
        "COMP-5",  "COMP-X",   "COMPUTATIONAL", "COMPUTATIONAL-3", "COMPUTATIONAL-5",
        "PACKED-DECIMAL", "INDEX", "POINTER"};
    for (std::string_view u : words)
        if (w == u) return true;
    return false;
}

bool is_clause_word(std::string_view w) {
    return w == "PIC" || w == "PICTURE" || w == "OCCURS" || w == "USAGE" || is_usage_word(w);
}

// Reads the clauses of an entry from words[first] on into `entry`; returns
// what is wrong, or an empty text, with its line in `where`.
std::string read_clauses(const std::vector<Word> &words, std::size_t first, RecordEntry &entry, std::size_t &where) {
    std::size_t i = first;
    while (i < words.size()) {
        const Word &w = words[i];
        where = w.line;
        if (w.text == "PIC") {
            if (entry.has_picture) return "a second PIC clause";
            entry.has_picture = true;
            ++i;
            // "PIC" last, directly before the period: an empty picture.
            if (i < words.size()) entry.picture = words[i++].text;
        } else if (w.text == "OCCURS") {
            if (entry.occurs != 0) return "a second OCCURS clause";
            ++i;
            if (i == words.size()) return "OCCURS without its count";
            const std::string &count = words[i].text;
            std::uint32_t n = 0;
            auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
            if (ec != std::errc{} || end != count.data() + count.size() || n == 0)
                return "the OCCURS count \"" + count + "\" is not a positive number";
            entry.occurs = n;
            ++i;
        } else if (w.text == "USAGE") {
            ++i;
            if (i < words.size() && words[i].text == "IS") ++i;
            if (i == words.size()) return "USAGE without its word";
            entry.usage = words[i++].text;
        } else if (is_usage_word(w.text)) {
            entry.usage = w.text;
            ++i;
        } else {
            return "\"" + w.text + "\" is no clause of a data description entry";
        }
    }
    return {};
}

// Fills `entry` from the words of one entry (level line first); returns
// what is wrong, or an empty text. Sets error_line through `where`.
std::string read_entry(std::vector<Word> &words, RecordEntry &entry, std::size_t &where) {
    Word &last = words.back();
    where = last.line;
    if (last.text.empty() || last.text.back() != '.')
        return "the entry does not end with a period";
    last.text.pop_back();
    if (last.text.empty()) words.pop_back();

    const Word &level = words.front();
    where = level.line;
    if (level.text.size() > 2)
        return "the level number \"" + level.text + "\" has more than two digits";
    entry.level = static_cast<unsigned>(std::stoul(level.text));
    // An entry may go without a data-name, as an item without id and name
    // is written ("02  PIC X(1)." or "02  ."): the compiler takes it for a
    // FILLER. A word that names a clause is read as one when the entry
    // reads no other way; else it is the data-name ("02  PIC PIC X.").
    if (words.size() < 2) return {};
    const RecordEntry bare = entry;
    const Word &name = words[1];
    entry.name = name.text;
    entry.name_column = name.column;
    entry.name_continued = name.continued;
    std::string problem = read_clauses(words, 2, entry, where);
    if (problem.empty() || !is_clause_word(name.text)) return problem;
    RecordEntry nameless = bare;
    std::size_t nameless_where = where;
    if (!read_clauses(words, 1, nameless, nameless_where).empty()) return problem;
    entry = std::move(nameless);
    return {};
}

}  // namespace

WrittenRecordReader::WrittenRecordReader(LineMode mode) : mode_(mode) {}

bool WrittenRecordReader::fail(std::size_t line, std::string message) {
    record_.error_line = line;
    record_.error = std::move(message);
    return false;
}

bool WrittenRecordReader::finish_entry() {
    if (entry_words_.empty()) return true;
    RecordEntry entry;
    entry.first_line = entry_first_line_;
    entry.last_line = entry_words_.back().line;
    entry.line_mode = mode_;
    std::size_t where = 0;
    std::string problem = read_entry(entry_words_, entry, where);
    if (!problem.empty()) return fail(where, std::move(problem));
    if (blocks_.empty() || blocks_.back().size() == block_entries) {
        blocks_.emplace_back();
        blocks_.back().reserve(block_entries);
    }
    blocks_.back().push_back(std::move(entry));
    ++entry_count_;
    entry_words_.clear();
    return true;
}

bool WrittenRecordReader::add_line(std::string_view line) {
    if (!record_.ok() || finished_) return false;
    const std::size_t line_no = ++lines_read_;
    if (mode_ == LineMode::fixed && line.size() > fixed_width)
        return fail(line_no, "the line is " + std::to_string(line.size()) + " bytes long; a fixed line has 80");
    if (!is_blank(line.substr(0, std::min(line.size(), indicator_offset)))) return fail(line_no, "text in columns 1-6");
    std::string_view area;
    if (line.size() > text_offset) {
        std::size_t end = line.size();
        if (mode_ == LineMode::fixed && end > fixed_text_end) {
            if (!is_blank(line.substr(fixed_text_end))) return fail(line_no, "text in columns 73-80");
            end = fixed_text_end;
        }
        area = line.substr(text_offset, end - text_offset);
    }
    const char indicator = line.size() > indicator_offset ? line[indicator_offset] : ' ';
    if (indicator != ' ' && indicator != '-')
        return fail(line_no, std::string("unexpected indicator '") + indicator + "' in column 7");

    words_of(area, line_no, line_words_);
    if (indicator == '-') {
        // The first word goes on with the data-name, which must be the
        // last word so far of the entry being read.
        if (line_words_.empty()) return fail(line_no, "a continuation line without text");
        if (entry_words_.size() != 2) return fail(line_no, "a continuation line where no data-name goes on");
        Word &name = entry_words_[1];
        name.text += line_words_.front().text;
        name.continued = true;
        name.line = line_no;  // the name now ends on this line
        line_words_.erase(line_words_.begin());
        for (Word &w : line_words_) entry_words_.push_back(std::move(w));
        return true;
    }
    if (line_words_.empty()) return true;  // a blank line carries nothing
    if (is_level_word(line_words_.front().text)) {
        if (!finish_entry()) return false;
        entry_first_line_ = line_no;
    } else if (entry_words_.empty()) {
        return fail(line_no, "text before the first level number");
    }
    for (Word &w : line_words_) entry_words_.push_back(std::move(w));
    return true;
}

WrittenRecord WrittenRecordReader::finish() {
    if (record_.ok() && !finished_) finish_entry();
    finished_ = true;
    record_.entries.reserve(entry_count_);
    for (std::vector<RecordEntry> &block : blocks_) {
        for (RecordEntry &entry : block) record_.entries.push_back(std::move(entry));
        std::vector<RecordEntry>().swap(block);
    }
    blocks_.clear();
    return std::move(record_);
}

}  // namespace travolen::copybook
