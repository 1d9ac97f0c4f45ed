// A heap that fails one chosen allocation, for the allocation-failure loop.
// Loaded into the travolen command with LD_PRELOAD, it stands in front of
// every malloc-family function and every operator new, so that it reaches
// the allocations of the command, of both shared libraries (the record
// library's own heap calls calloc) and of the C library inside them (iconv,
// stdio, the loader's dlopen of iconv modules): ELF interposition sends all
// of them here. Each call is counted and passed on to the next definition
// (AddressSanitizer's allocator in the debug-asan build, the C library's
// otherwise), so AddressSanitizer still sees, checks and leak-checks every
// block. Counting starts when this library is initialised, before the
// program's own code runs.
//
//   TRAVOLEN_FAIL_AT=N         allocation N (from 1) fails; 0 or unset: none
//   TRAVOLEN_FAIL_REPORT=FILE  a line "failed N" is appended when it fails,
//                              and "count N" with the total at exit
//   TRAVOLEN_FAIL_BACKTRACE=1  print a stack trace where it fails
//                              (AddressSanitizer builds)
//
// Under AddressSanitizer the run needs ASAN_OPTIONS=verify_asan_link_order=0,
// since this library is loaded ahead of the sanitizer's runtime.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

std::atomic<long> counted{0};
long fail_at = 0;
bool armed = false;
const char *report_path = nullptr;
bool backtrace_wanted = false;
// Set while a call is passed on, so that the allocations the next definition
// makes itself (operator new calls malloc) are not counted a second time.
thread_local int passing_on = 0;

// dlsym may allocate before the next malloc is known: it gets bytes from here.
alignas(std::max_align_t) char bootstrap[8192];
std::size_t bootstrap_used = 0;
bool in_bootstrap(const void *p) {
    return p >= static_cast<const void *>(bootstrap) && p < static_cast<const void *>(bootstrap + sizeof bootstrap);
}
void *bootstrap_alloc(std::size_t size) {
    std::size_t at = (bootstrap_used + 15) & ~static_cast<std::size_t>(15);
    if (at + size > sizeof bootstrap) return nullptr;
    bootstrap_used = at + size;
    std::memset(bootstrap + at, 0, size);
    return bootstrap + at;
}

void put_number(char *&at, long value) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) *at++ = digits[--n];
}

// Plain system calls: nothing here may allocate.
void report(const char *what, long value) {
    if (report_path == nullptr) return;
    char line[64];
    char *at = line;
    for (const char *w = what; *w != '\0'; ++w) *at++ = *w;
    *at++ = ' ';
    put_number(at, value);
    *at++ = '\n';
    const int saved = errno;
    int fd = ::open(report_path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) {
        errno = saved;
        return;
    }
    ssize_t ignored = ::write(fd, line, static_cast<std::size_t>(at - line));
    (void)ignored;
    ::close(fd);
    errno = saved;
}

long parse_count(const char *text) {
    long value = 0;
    if (text == nullptr) return 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
    return value;
}

// True when this allocation is the one to fail.
bool fails_now() {
    if (!armed || passing_on != 0) return false;
    long n = counted.fetch_add(1) + 1;
    if (n != fail_at) return false;
    errno = ENOMEM;  // as a real allocator that runs out says
    report("failed", n);
    if (backtrace_wanted && __sanitizer_print_stack_trace != nullptr) {
        ++passing_on;
        __sanitizer_print_stack_trace();
        --passing_on;
    }
    return true;
}

struct next_functions {
    void *(*malloc)(std::size_t) = nullptr;
    void *(*calloc)(std::size_t, std::size_t) = nullptr;
    void *(*realloc)(void *, std::size_t) = nullptr;
    void (*free)(void *) = nullptr;
    int (*posix_memalign)(void **, std::size_t, std::size_t) = nullptr;
    void *(*aligned_alloc)(std::size_t, std::size_t) = nullptr;
    void *(*memalign)(std::size_t, std::size_t) = nullptr;
    void *(*new_size)(std::size_t) = nullptr;
    void *(*new_array)(std::size_t) = nullptr;
    void *(*new_aligned)(std::size_t, std::align_val_t) = nullptr;
    void *(*new_array_aligned)(std::size_t, std::align_val_t) = nullptr;
};
next_functions next;
bool resolving = false;

template <typename F>
void resolve(F &slot, const char *name) {
    slot = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void resolve_all() {
    if (next.malloc != nullptr || resolving) return;
    resolving = true;
    resolve(next.calloc, "calloc");
    resolve(next.realloc, "realloc");
    resolve(next.free, "free");
    resolve(next.posix_memalign, "posix_memalign");
    resolve(next.aligned_alloc, "aligned_alloc");
    resolve(next.memalign, "memalign");
    resolve(next.new_size, "_Znwm");
    resolve(next.new_array, "_Znam");
    resolve(next.new_aligned, "_ZnwmSt11align_val_t");
    resolve(next.new_array_aligned, "_ZnamSt11align_val_t");
    resolve(next.malloc, "malloc");  // last: its presence means all are known
    resolving = false;
}

__attribute__((constructor)) void arm() {
    resolve_all();
    fail_at = parse_count(std::getenv("TRAVOLEN_FAIL_AT"));
    report_path = std::getenv("TRAVOLEN_FAIL_REPORT");
    const char *trace = std::getenv("TRAVOLEN_FAIL_BACKTRACE");
    backtrace_wanted = trace != nullptr && *trace == '1';
    armed = true;
}

__attribute__((destructor)) void disarm() {
    armed = false;
    report("count", counted.load());
}

// Calls the next definition without counting what it allocates itself.
template <typename F, typename... A>
auto pass_on(F function, A... args) {
    ++passing_on;
    auto result = function(args...);
    --passing_on;
    return result;
}

void *new_or_throw(void *(*function)(std::size_t), std::size_t size) {
    resolve_all();
    if (fails_now()) throw std::bad_alloc();
    return pass_on(function, size);
}

void *new_aligned_or_throw(void *(*function)(std::size_t, std::align_val_t), std::size_t size,
                           std::align_val_t align) {
    resolve_all();
    if (fails_now()) throw std::bad_alloc();
    return pass_on(function, size, align);
}

}  // namespace

extern "C" {

void *malloc(std::size_t size) {
    resolve_all();
    if (next.malloc == nullptr) return bootstrap_alloc(size);
    if (fails_now()) return nullptr;
    return next.malloc(size);
}

void *calloc(std::size_t count, std::size_t size) {
    resolve_all();
    if (next.calloc == nullptr) return count != 0 && size > sizeof bootstrap / count ? nullptr : bootstrap_alloc(count * size);
    if (fails_now()) return nullptr;
    return next.calloc(count, size);
}

void *realloc(void *block, std::size_t size) {
    resolve_all();
    if (in_bootstrap(block)) {
        void *moved = malloc(size);
        std::size_t held = static_cast<std::size_t>(bootstrap + sizeof bootstrap - static_cast<char *>(block));
        if (moved != nullptr) std::memcpy(moved, block, size < held ? size : held);
        return moved;
    }
    if (fails_now()) return nullptr;
    return next.realloc(block, size);
}

void free(void *block) {
    if (block == nullptr || in_bootstrap(block)) return;
    resolve_all();
    next.free(block);
}

int posix_memalign(void **out, std::size_t align, std::size_t size) {
    resolve_all();
    if (fails_now()) return ENOMEM;
    return next.posix_memalign(out, align, size);
}

void *aligned_alloc(std::size_t align, std::size_t size) {
    resolve_all();
    if (fails_now()) return nullptr;
    return next.aligned_alloc(align, size);
}

void *memalign(std::size_t align, std::size_t size) {
    resolve_all();
    if (fails_now()) return nullptr;
    return next.memalign(align, size);
}

}  // extern "C"

void *operator new(std::size_t size) { return new_or_throw(next.new_size, size); }
void *operator new[](std::size_t size) { return new_or_throw(next.new_array, size); }
void *operator new(std::size_t size, std::align_val_t align) {
    return new_aligned_or_throw(next.new_aligned, size, align);
}
void *operator new[](std::size_t size, std::align_val_t align) {
    return new_aligned_or_throw(next.new_array_aligned, size, align);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
