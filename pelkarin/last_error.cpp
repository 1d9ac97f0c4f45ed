#include "last_error.h"

#include <charconv>
#include <cstring>

namespace pelkarin {

namespace {

// Text kept in a fixed array, not a string: nothing to destroy when a thread
// ends, which keeps the library safe to unload on every platform. Pieces are
// appended as far as there is room (one byte stays for the NUL that always
// ends what is kept): the text is cut at a character boundary, never inside
// a UTF-8 sequence, and nothing after the cut is kept, as if the whole text
// had been cut at once.
template <std::size_t Size>
struct bounded_text {
    char bytes[Size];
    std::size_t used;
    bool cut;

    void clear() {
        used = 0;
        cut = false;
        bytes[0] = '\0';
    }
    void add(std::string_view more) {
        if (cut) return;
        std::size_t room = Size - 1 - used;
        if (more.size() <= room) {
            std::memcpy(bytes + used, more.data(), more.size());
            used += more.size();
        } else {
            std::memcpy(bytes + used, more.data(), room);
            // Back from the first byte left out, past every byte that
            // continues a character.
            std::size_t end = Size - 1;
            auto continues = [&](std::size_t at) {
                char c = at < used ? bytes[at] : more[at - used];
                return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
            };
            while (end > 0 && continues(end)) --end;
            used = end;
            cut = true;
        }
        bytes[used] = '\0';
    }
};

// The message, and the faults' texts one after the other, each NUL-ended.
struct last_failure {
    bounded_text<2048> message;
    bounded_text<4096> texts;
    pelkarin_faults faults;
};
thread_local last_failure last{};

void tell(std::string_view more) { last.message.add(more); }

// A fault's text begins where the texts kept so far end; once they are cut,
// every later text is "".
const char *text_start() { return last.texts.bytes + last.texts.used; }
const char *end_text(const char *start) {
    if (!last.texts.cut) last.texts.add(std::string_view("\0", 1));
    return start;
}

void start_afresh() {
    last.message.clear();
    last.texts.clear();
    last.faults = pelkarin_faults{};
}

void tell_number(std::int32_t n) {
    char digits[12];
    tell({digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits)});
}

// A fault's line of the message, "FILE:LINE:COLUMN: TEXT" ("FILE: TEXT"
// without a place), and its record.
pelkarin_fault fault_of(std::string_view file, pelkarin_place place, std::string_view text) {
    if (last.message.used > 0) tell("\n");
    tell(file);
    if (place.line > 0) {
        tell(":");
        tell_number(place.line);
        tell(":");
        tell_number(place.column);
    }
    tell(": ");
    tell(text);
    const char *start = text_start();
    last.texts.add(text);
    return pelkarin_fault{place, end_text(start)};
}

}  // namespace

void clear_last_error() { start_afresh(); }

void set_call_failure(std::string_view service, std::string_view what) {
    start_afresh();
    // Written piece by piece, without composing "SERVICE: WHAT" first.
    tell(service);
    tell(": ");
    tell(what);
    const char *start = text_start();
    last.texts.add(service);
    last.texts.add(": ");
    last.texts.add(what);
    last.faults.fault[0] = pelkarin_fault{pelkarin_place{}, end_text(start)};
    last.faults.count = 1;
}

void set_form_faults(std::string_view file, const form_faults &faults) {
    start_afresh();
    for (const form_fault &f : faults.told) {
        if (last.faults.count == PELKARIN_FAULTS_TOLD) break;
        last.faults.fault[last.faults.count++] = fault_of(file, f.place, f.text);
    }
    if (faults.stop) {
        last.faults.stop = fault_of(file, faults.stop->place, faults.stop->text);
        last.faults.more = 1;
    }
}

}  // namespace pelkarin

extern "C" PELKARIN_API const char *PELKARIN_CALL pelkarin_last_error(void) { return pelkarin::last.message.bytes; }

extern "C" PELKARIN_API const pelkarin_faults *PELKARIN_CALL pelkarin_last_faults(void) {
    return &pelkarin::last.faults;
}
