#include "form_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/platform.h"
#include "service_results.h"

namespace pelkarin {

namespace {

// A form file larger than this is refused rather than read without end
// (a device or a pipe given by mistake).
constexpr std::size_t form_file_limit = 64u << 20;

struct file_closer {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// The C library's strerror may translate its text and allocate on the way,
// and fails badly when memory has run out; this text needs nothing.
std::string system_reason(int error) { return travolen::platform::error_text(error); }

}  // namespace

std::int16_t load_form_file(const char *path, std::string &text, std::string &message) {
    text.clear();
    errno = 0;
    std::unique_ptr<std::FILE, file_closer> file(std::fopen(path, "rb"));
    if (!file) {
        int error = errno;
        message = std::string(path) + ": cannot open: " + system_reason(error);
        // No memory to open it with says nothing about the file.
        return error == ENOMEM ? result::out_of_memory : result::cannot_open;
    }
    char chunk[65536];
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        text.append(chunk, got);
        if (text.size() > form_file_limit) {
            message = std::string(path) + ": cannot read: larger than " +
                      std::to_string(form_file_limit >> 20) + " MiB";
            return result::cannot_read;
        }
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) {
        int error = errno;
        message = std::string(path) + ": cannot read: " + (error ? system_reason(error) : "read error");
        return result::cannot_read;
    }
    return result::ok;
}

}  // namespace pelkarin
