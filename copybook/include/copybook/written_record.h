// Reading back the record that frreccr wrote: the lines of one copybook,
// as the command received them, turned into one plain entry per data
// description entry.
//
// What the lines look like:
// - Fixed lines (the 80-column reference format): column 7 is the indicator
//   ("-" on a line that continues a data-name), text stands in columns 8 to
//   72; columns 1 to 6 and 73 to 80 are blank.
// - Free long lines (up to 250 bytes, no padding): laid out at the same
//   columns, a data-name is continued the same way ("-" in column 7), only
//   the line may run on past column 72.
// - An entry starts on a line whose first word (after column 7, on a line
//   that is no continuation) is its level number, followed on the same line
//   by its data-name or FILLER, or by its first clause when it has no
//   data-name (the compiler takes it for a FILLER). A data-name that passes the end of the line
//   goes on after the "-" of the next line, from the column where it began;
//   its parts are joined without a gap. Clauses ("PIC string",
//   "OCCURS n", and "USAGE [IS] word" or a bare usage word, which the
//   generator does not write but a reader accepts) follow on the same line
//   or on further lines; the entry ends with a separator period, which may
//   also stand alone on the entry's last line.
// - Data-names are kept byte for byte: national names in UTF-8, EUC-JP or
//   Shift_JIS. None of these encodings has a space (0x20) or a period (0x2E)
//   inside a character, so a name ends at a space; the entry's last period
//   is its separator period, and a period inside a name (as in "A.B") is
//   part of the name.
#ifndef TRAVOLEN_COPYBOOK_WRITTEN_RECORD_H
#define TRAVOLEN_COPYBOOK_WRITTEN_RECORD_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace travolen::copybook {

enum class LineMode : std::uint8_t {
    fixed,  // 80-column reference format
    free    // long lines of up to 250 bytes
};

// A word of a line: a run of bytes that are no blank, [at, end) as byte
// offsets in the line.
struct LineWord {
    std::uint32_t at = 0;
    std::uint32_t end = 0;
};

// The words of `line`, in order, into `words` (which keeps its room from
// line to line). A caller that reads the line for its own use as well cuts
// it once and hands the words to WrittenRecordReader::add_line.
void cut_line_words(std::string_view line, std::vector<LineWord> &words);

// The text the entries of one record view (their data-names, pictures and
// usage words), kept in blocks that never move: a view stays valid while
// more text is kept and when the record is moved. Entries of a copy would
// view the original's text, so it cannot be copied.
class EntryText {
public:
    EntryText() = default;
    EntryText(EntryText &&) noexcept = default;
    EntryText &operator=(EntryText &&) noexcept = default;
    EntryText(const EntryText &) = delete;
    EntryText &operator=(const EntryText &) = delete;

    // A copy of the texts held here one after another, as long as this
    // store; nullptr when they are all empty.
    const char *keep(std::initializer_list<std::string_view> texts);
    // Room for `bytes` (at least one) more bytes of text, to be written by
    // the caller, as long as this store.
    char *take(std::size_t bytes) {
        if (room_ - used_ < bytes) add_block(bytes);
        char *const at = block_ + used_;
        used_ += bytes;
        return at;
    }
    // Gives back the bytes of the last keep or take, `bytes` in all, to be kept again.
    void give_back(std::size_t bytes) { used_ -= bytes; }

private:
    void add_block(std::size_t bytes);

    static constexpr std::size_t block_bytes = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char *block_ = nullptr;  // the last block
    std::size_t used_ = 0;  // bytes taken of the last block
    std::size_t room_ = 0;  // bytes of the last block
};

// One data description entry as written, in 32 bytes (a large record has an
// entry for nearly every line). Its texts stand one after another, the
// data-name, the picture, the usage word: in the EntryText of the
// WrittenRecord the entry belongs to, or, for an entry made by hand, in
// text its maker keeps for as long as the entry is used.
struct RecordEntry {
private:
    // The fields in an order that leaves no padding.
    const char *text_ = nullptr;  // the data-name, then the picture, then the usage word
    std::uint32_t name_bytes_ = 0;

public:
    std::uint32_t first_line = 0;  // 1-based line of the copybook where the entry begins
    std::uint32_t last_line = 0;   // 1-based line where it ends (the line of its period)
    std::uint32_t occurs = 0;      // the OCCURS count; 0: no OCCURS clause
    std::uint16_t name_column = 0; // 1-based column where the data-name begins on its first line

private:
    std::uint8_t picture_bytes_ = 0;
    std::uint8_t usage_bytes_ = 0;

public:
    std::uint8_t level = 0;        // the level number: 1 for the record, 2 and deeper below it
    bool has_picture = false;      // a PIC clause is written ("PIC ." gives an empty picture)
    bool name_continued = false;   // the data-name goes on over one or more continuation lines
    LineMode line_mode = LineMode::fixed;  // the line mode the entry was read in

    // Data-name as written, continuation lines joined; "FILLER" too; empty: none.
    std::string_view name() const { return {text_, name_bytes_}; }
    // The picture string without "PIC", e.g. "S9(5)V9(2)".
    std::string_view picture() const { return {text_ + name_bytes_, picture_bytes_}; }
    // The usage word if one is written (e.g. "DISPLAY"), else empty.
    std::string_view usage() const { return {text_ + name_bytes_ + picture_bytes_, usage_bytes_}; }
    // The texts, standing one after another from `text` on: name_bytes of
    // data-name, picture_bytes of picture, usage_bytes of usage word. A
    // picture or usage word has at most max_word_bytes (COBOL allows a
    // picture string 50 characters; the reader refuses an entry with a
    // longer word), a data-name fewer than 4 GiB.
    void set_texts(const char *text, std::size_t name_bytes, std::size_t picture_bytes, std::size_t usage_bytes) {
        text_ = text;
        name_bytes_ = static_cast<std::uint32_t>(name_bytes);
        picture_bytes_ = static_cast<std::uint8_t>(picture_bytes);
        usage_bytes_ = static_cast<std::uint8_t>(usage_bytes);
    }

    // (The six bytes compared inline: every rule of the check asks this of
    // every entry.)
    bool is_filler() const { return name_bytes_ == 0 || (name_bytes_ == 6 && std::memcmp(text_, "FILLER", 6) == 0); }
    bool is_group() const { return !has_picture; }  // no picture: a group (or a faulty entry)

    static constexpr std::size_t max_word_bytes = 255;
};
static_assert(sizeof(RecordEntry) == sizeof(const char *) + 24, "an entry has no padding");

// The entries in the order written, or where and why the lines could not be
// read. On a fault `entries` holds those read before it. Moved, never copied
// (the entries view `text`).
struct WrittenRecord {
    std::vector<RecordEntry> entries;
    std::size_t error_line = 0;  // 1-based line of the fault; 0 when all lines were read
    std::string error;           // what is wrong there; empty when all lines were read
    EntryText text;              // the text the entries view

    bool ok() const { return error.empty(); }
};

// Reads the lines of one copybook one at a time, as they are made, so that
// only the entries are kept and never the text of the record:
//     WrittenRecordReader reader(mode);
//     for each line: if (!reader.add_line(line)) break;   (false: a fault was found)
//     WrittenRecord record = reader.finish();
// Faults: a fixed line longer than 80 bytes or with text in columns 1-6 or
// 73-80, a continuation line where no data-name can go on, text before the
// first level number, a clause that is not
// PIC, OCCURS or a usage, a PIC or OCCURS without its value, a bad OCCURS
// count, an entry without its closing period.
class WrittenRecordReader {
public:
    explicit WrittenRecordReader(LineMode mode);
    // Reads the next line (without its newline); nothing of it is kept
    // once this returns. False once a fault is found; later lines are then
    // not read.
    bool add_line(std::string_view line);
    // The same with the words of the line as cut_line_words gives them.
    bool add_line(std::string_view line, std::span<const LineWord> words);
    // Ends the record (its last entry is read now) and hands it over.
    WrittenRecord finish();
    // Room made at once for about `count` entries, so that they are not
    // moved as the record grows (a hint: fewer or more are read all the same).
    void expect_entries(std::size_t count) { record_.entries.reserve(count); }

    // A word of the entry being read: its bytes in the entry's text, and
    // where it stands.
    struct Word {
        std::size_t at = 0;        // first byte in entry_text_
        std::size_t bytes = 0;     // its length
        std::size_t line = 0;      // 1-based
        unsigned column = 0;       // 1-based, of its first byte
        bool continued = false;    // a continuation line went on with it
    };

private:
    bool fail(std::size_t line, std::string message);
    bool finish_entry();
    // The entry of a level line read from that line alone and kept; false,
    // with nothing kept, when it reads no whole entry that way.
    bool read_line_entry(std::string_view line, std::span<const LineWord> words, LineWord first, std::size_t next,
                         std::size_t line_no);
    // Takes back the entry read_line_entry kept, to be read with the lines that go on with it.
    void reopen_line_entry();

    LineMode mode_;
    WrittenRecord record_;  // the entries as they are read, their text, and the fault
    // The entry being read: the text of its lines from the first word on (a
    // line is gone once read, and the entry may go on over further lines),
    // and the words in it. Both keep their room from entry to entry.
    std::string entry_text_;
    std::vector<Word> entry_words_;
    std::vector<LineWord> line_words_;  // of the line add_line(line) cuts
    std::size_t entry_first_line_ = 0;
    // The entry of the last level line, read from it alone, is kept at
    // once; it stands unless a later line goes on with it (a continuation,
    // or clauses on a line of their own), which takes it back to be read
    // with those lines from the copy of its line's text kept here.
    bool line_entry_ = false;
    std::uint16_t line_entry_bytes_ = 0;  // of its text, from its level number to its last word
    unsigned line_entry_column_ = 0;      // 1-based, of its level number
    std::vector<LineWord> reopened_words_;  // of that text, when it is taken back
    char line_entry_text_[256];
    std::size_t lines_read_ = 0;
    bool finished_ = false;
};

}  // namespace travolen::copybook

#endif
