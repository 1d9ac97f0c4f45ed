// A form file through the whole conversion by frreccr, with the options of
// the control block taken from the leading bytes of the input:
//
//   byte 0  bit 0 long lines, 1 form names, 2 retrieval mode 1 only,
//           3 attribute names, 4 split national items, 5 type 8 as PIC X,
//           6 national prefix, 7 prefix after the name
//   byte 1  bits 0-1 code set 3 to 6; bits 2-4 the prefix length (a table);
//           bit 5 prefix_after 2 (no prefix written); bit 6 national_names 2;
//           bit 7 open the form a second time on the same work block
//   byte 2  read_option; byte 3 form_param
//   then    the prefix bytes, then the form file
//
// The form file is kept in memory (memfd) and read by its /proc path. Every
// request is checked against the invariants of invariants.h.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "invariants.h"
#include "travolen.h"

namespace {

constexpr std::size_t header_size = 4;
constexpr uint16_t prefix_lengths[8] = {0, 1, 2, 3, 6, 40, 179, 200};
// No form of a few kilobytes comes near this; more lines means no end of data.
constexpr long line_limit = 1000000;

int form_file() {
    static int fd = memfd_create("fuzz-form", 0);
    if (fd < 0) fuzz::broken("memfd_create failed");
    return fd;
}

void write_form(const uint8_t *data, std::size_t size) {
    int fd = form_file();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        fuzz::broken("cannot write the form file");
    }
}

// One request with the invariants that hold for every request.
fuzz::outcome request(reccr_ctl &ctl, uint8_t function) {
    ctl.function = function;
    reccr_ctl before = ctl;
    int16_t result = frreccr(&ctl);
    fuzz::check_untouched(before, ctl);
    fuzz::outcome done = fuzz::check_codes(ctl, result);
    if (function == RECCR_OPEN) {
        if (done == fuzz::outcome::failed && ctl.work != nullptr) fuzz::broken("a failed open kept its work block");
        if (done == fuzz::outcome::done && ctl.work == nullptr) fuzz::broken("an open without a work block");
    }
    if (function == RECCR_CLOSE && ctl.work != nullptr) fuzz::broken("close kept the work block");
    if (done != fuzz::outcome::line && ctl.line_len != before.line_len) fuzz::broken("line_len written without a line");
    return done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < header_size) return 0;
    const uint8_t flags = data[0], more = data[1];
    const uint16_t prefix_len = prefix_lengths[(more >> 2) & 7];
    std::size_t prefix_bytes = std::min<std::size_t>(prefix_len, size - header_size);
    const uint8_t *form = data + header_size + prefix_bytes;
    write_form(form, size - header_size - prefix_bytes);

    // The prefix in a block of its own, so that a read past its end shows.
    std::vector<char> prefix(data + header_size, data + header_size + prefix_bytes);
    prefix.push_back('\0');
    const bool long_lines = flags & 1;
    std::vector<char> line(long_lines ? 250 : 80);

    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", form_file());
    reccr_ctl ctl{};
    ctl.form_path = path;
    ctl.long_lines = long_lines ? 1 : 0;
    ctl.national_names = (more & 0x40) ? 2 : (flags >> 1) & 1;
    ctl.mode1_only = (flags >> 2) & 1;
    ctl.attr_names = (flags >> 3) & 1;
    ctl.split_national = (flags >> 4) & 1;
    ctl.kind8_alnum = (flags >> 5) & 1;
    ctl.prefix_national = (flags >> 6) & 1;
    ctl.prefix_after = (more & 0x20) ? 2 : (flags >> 7) & 1;
    ctl.prefix_len = prefix_len;
    ctl.prefix = prefix.data();
    ctl.code_set = static_cast<uint8_t>(3 + (more & 3));
    ctl.read_option = data[2];
    ctl.form_param = data[3];
    ctl.line_out = line.data();

    if (request(ctl, RECCR_OPEN) == fuzz::outcome::failed) return 0;
    if ((more & 0x80) && request(ctl, RECCR_OPEN) == fuzz::outcome::failed) return 0;

    std::vector<std::string> lines;
    fuzz::outcome got = fuzz::outcome::line;
    for (long n = 0; got == fuzz::outcome::line; ++n) {
        if (n == line_limit) fuzz::broken("no end of data");
        std::memset(line.data(), 0x5A, line.size());
        got = request(ctl, RECCR_NEXT_LINE);
        // Only the line's bytes are written, and none by a request that
        // delivers no line (the end of data, a failure).
        const std::size_t delivered = got == fuzz::outcome::line ? ctl.line_len : 0;
        for (std::size_t at = delivered; at < line.size(); ++at)
            if (line[at] != 0x5A) fuzz::broken("a byte of line_out past the line written", static_cast<long>(at));
        if (got == fuzz::outcome::line) {
            std::string_view text(line.data(), ctl.line_len);
            fuzz::check_line(text, long_lines);
            lines.emplace_back(text);
        }
    }
    if (got == fuzz::outcome::end_of_data) {
        fuzz::check_levels(lines);
        // The end of data is reported again on every later request, and no
        // line is written.
        for (int again = 0; again < 2; ++again) {
            std::memset(line.data(), 0x5A, line.size());
            if (request(ctl, RECCR_NEXT_LINE) != fuzz::outcome::end_of_data) fuzz::broken("the end of data did not repeat");
            for (char c : line)
                if (c != 0x5A) fuzz::broken("a line written after the end of data");
        }
    } else {
        // A request after a failure reports a code of the list as well.
        request(ctl, RECCR_NEXT_LINE);
    }
    request(ctl, RECCR_CLOSE);
    return 0;
}
