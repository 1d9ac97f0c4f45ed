#include "form_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "service_results.h"

namespace pelkarin {

namespace {

struct file_closer {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// The C library's strerror may translate its text and allocate on the way,
// and fails badly when memory has run out; this text needs nothing.
std::string system_reason(int error) { return travolen::platform::error_text(error); }

// The size of a regular file, read in one go; 0 for anything else (a pipe,
// a device), which is read in growing steps up to the limit.
std::size_t regular_size(std::FILE *file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) return 0;
    return static_cast<std::size_t>(status.st_size);
}

// A block for the text, written whole as it is read: in large pages where
// the system has them, so that a large form takes a page fault for every
// 2 MiB of it rather than for every 4 KiB.
std::unique_ptr<char[]> text_block(std::size_t size) {
    std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(size);
    travolen::platform::advise_large_pages(block.get(), size);
    return block;
}

}  // namespace

std::int16_t load_form_file(const char *path, form_text &text, std::string &fault) {
    text = form_text{};
    errno = 0;
    std::unique_ptr<std::FILE, file_closer> file(std::fopen(path, "rb"));
    if (!file) {
        int error = errno;
        fault = "cannot open: " + system_reason(error);
        // No memory to open it with says nothing about the file.
        return error == ENOMEM ? result::out_of_memory : result::cannot_open;
    }
    auto too_large = [&] {
        fault = "cannot read: larger than " + std::to_string(form_file_limit >> 20) + " MiB";
        return result::cannot_read;
    };
    std::size_t expected = regular_size(file.get());
    if (expected > form_file_limit) return too_large();
    // One byte more than expected shows a file that grew while it was read.
    std::size_t room = expected + 1;
    std::unique_ptr<char[]> bytes = text_block(room);
    std::size_t size = 0;
    for (;;) {
        size += std::fread(bytes.get() + size, 1, room - size, file.get());
        if (size < room || std::ferror(file.get())) break;
        if (size > form_file_limit) return too_large();
        std::size_t larger = std::min(std::max<std::size_t>(room * 2, 65536), form_file_limit + 1);
        std::unique_ptr<char[]> grown = text_block(larger);
        std::memcpy(grown.get(), bytes.get(), size);
        bytes = std::move(grown);
        room = larger;
    }
    if (std::ferror(file.get())) {
        int error = errno;
        fault = std::string("cannot read: ") + (error ? system_reason(error) : "read error");
        return result::cannot_read;
    }
    // The loop ends with room left: size < room.
    bytes[size] = '\0';
    text.bytes = std::move(bytes);
    text.size = size;
    return result::ok;
}

}  // namespace pelkarin
