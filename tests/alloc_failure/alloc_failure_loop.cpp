// The allocation-failure loop: runs the travolen command with failing_heap
// preloaded, failing allocation 1, then 2, 3 ... until a run completes
// without reaching the allocation to fail. Every run must end in one of two
// ways: exit 0 with the record exactly as expected, or exit 1 with one line
// on standard error and no output file (nor a temporary one) left behind.
// A crash, an abort, a leak report (exit 23 under AddressSanitizer) or any
// other status is a failure of the test.
//
//   alloc_failure_loop HEAP SCRATCH WORKDIR EXPECT [WARNING] -- COMMAND ARGS...
//   alloc_failure_loop HEAP SCRATCH WORKDIR batch EXPECTED-DIR NAME=LENGTH,... -- COMMAND ARGS...
//
// EXPECT is the expected copybook, or "fail" for a form that never converts
// (every run then exits 1). WARNING is the number of warning lines a
// successful run puts on standard error ("warning" is 1, "-" is 0). The command gets
// "-o SCRATCH/record.cpy" in front of ARGS and runs in WORKDIR.
//
// A batch (several forms, --layout=json, -j) gets "--output-dir SCRATCH/out"
// instead, and its temporary folder in SCRATCH/tmp. Every run must leave no
// temporary file or folder, each NAME.cpy in the folder absent or equal to
// EXPECTED-DIR/NAME.fixed.cpy, and standard output whole JSON: empty, or an
// array of whole layouts, each of its record's LENGTH (worked out by hand);
// exit 0 with every record and layout, or exit 1 with a line on standard
// error for each fault.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files in the scratch folder whose name begins with the output's name: the
// output itself or a temporary file beside it.
std::vector<std::string> leftovers(const std::string &folder, const std::string &name) {
    std::vector<std::string> found;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (dirent *entry = ::readdir(dir)) {
            if (std::strncmp(entry->d_name, name.c_str(), name.size()) == 0) found.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    return found;
}

struct run_result {
    int status = -1;      // exit status, or 128 + signal
    bool injected = false;
    long allocations = 0; // counted in the whole run
    std::string err;
};

run_result run(const std::vector<std::string> &command, const std::string &workdir, const std::string &scratch,
               const std::string &heap, long fail_at) {
    const std::string report = scratch + "/report", err = scratch + "/stderr", out = scratch + "/stdout";
    ::unlink(report.c_str());
    std::vector<std::string> env_text;
    for (char **e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env_text.emplace_back(*e);
    }
    const char *asan = std::getenv("ASAN_OPTIONS");
    env_text.push_back("LD_PRELOAD=" + heap);
    env_text.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                       "verify_asan_link_order=0:detect_leaks=1");
    env_text.push_back("TRAVOLEN_FAIL_AT=" + std::to_string(fail_at));
    env_text.push_back("TRAVOLEN_FAIL_REPORT=" + report);
    std::vector<char *> env, argv;
    for (auto &e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> args = command;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());
    pid_t pid = 0;
    run_result r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) {
        std::perror("alloc_failure_loop: cannot start the command");
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = read_file(err);
    std::istringstream lines(read_file(report));
    for (std::string word; lines >> word;) {
        long n = 0;
        lines >> n;
        if (word == "failed") r.injected = true;
        if (word == "count") r.allocations = n;
    }
    return r;
}

long count_lines(const std::string &text) {
    long n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Fails allocation 1, 2, 3 ... of the command until a run completes without
// reaching the allocation to fail. `attempt` runs the command failing
// allocation fail_at and tells what is wrong with the run ("" nothing), or
// nothing when the run says nothing of the command. The first few faults
// are told in full, the count of all of them at the end.
int failure_loop(const std::function<std::optional<std::string>(long, run_result &)> &attempt) {
    int faults = 0;
    long tried = 0, silent = 0;
    for (long fail_at = 1;; ++fail_at) {
        run_result r;
        const std::optional<std::string> fault = attempt(fail_at, r);
        if (!fault) {
            ++silent;
        } else if (!fault->empty() && ++faults <= 5) {
            std::fprintf(stderr, "allocation %ld failed: %s\n--- standard error:\n%s---\n", fail_at, fault->c_str(),
                         r.err.c_str());
        }
        if (!r.injected) {
            std::printf("%ld allocations in a complete run; %ld failure points tried, %d faults", r.allocations, tried,
                        faults);
            if (silent > 0) std::printf(", %ld stopped by the sanitizer's thread start", silent);
            std::printf("\n");
            break;
        }
        ++tried;
        if (fail_at > 100000) {
            std::fprintf(stderr, "no complete run after %ld allocations\n", fail_at);
            return 1;
        }
    }
    return faults == 0 ? 0 : 1;
}

std::vector<std::string> files_in(const std::string &folder) {
    std::vector<std::string> found;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                found.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    return found;
}

// Whether the text is whole JSON: every bracket and brace closed in order,
// every string ended, nothing after the last closing bracket but a newline.
bool whole_json(const std::string &text) {
    std::string open;
    bool in_string = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') open.push_back(c);
        else if (c == ']' || c == '}') {
            if (open.empty() || open.back() != (c == ']' ? '[' : '{')) return false;
            open.pop_back();
            if (open.empty()) break;
        }
    }
    return !in_string && open.empty() && i < text.size() && text.substr(i + 1) == "\n";
}

struct batch_record {
    std::string name;
    std::string length;
};

// What is wrong with a batch run's outputs, or "".
std::string batch_fault(const run_result &r, const std::string &scratch, const std::string &expected_dir,
                        const std::vector<batch_record> &records) {
    const std::string out_dir = scratch + "/out", tmp_dir = scratch + "/tmp";
    const std::string stdout_text = read_file(scratch + "/stdout");
    for (const std::string &name : files_in(tmp_dir)) return "a temporary folder is left: " + name;
    std::size_t written = 0;
    for (const std::string &name : files_in(out_dir)) {
        const std::string stem = name.substr(0, name.rfind(".cpy"));
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".cpy") != 0) return "left in the folder: " + name;
        if (read_file(out_dir + "/" + name) != read_file(expected_dir + "/" + stem + ".fixed.cpy"))
            return name + " is not the whole record";
        ++written;
    }
    std::size_t layouts = 0;
    if (!stdout_text.empty()) {
        if (!whole_json(stdout_text)) return "standard output is not whole JSON";
        for (std::size_t at = stdout_text.find("\"record\": "); at != std::string::npos;
             at = stdout_text.find("\"record\": ", at + 1)) {
            bool known = false;
            for (const batch_record &record : records) {
                const std::string head =
                    "\"record\": {\"name\": \"" + record.name + "\", \"length\": " + record.length + ",";
                known = known || stdout_text.compare(at, head.size(), head) == 0;
            }
            if (!known) return "a layout of standard output is of no record given";
            ++layouts;
        }
    }
    if (r.status == 0) {
        if (written != records.size() || layouts != records.size()) return "exit 0 without every record and layout";
        // A thread that could not be started is told once, as a warning.
        if (!r.err.empty() && (count_lines(r.err) != 1 || r.err.find(" threads could be started; ") == std::string::npos))
            return "exit 0 with text on standard error";
    } else if (r.status == 1) {
        if (count_lines(r.err) < 1) return "exit 1 without a line on standard error";
        if (!r.injected) return "exit 1 without an allocation failure";
    } else {
        return "exit status " + std::to_string(r.status) + " (a crash, an abort or a leak)";
    }
    return {};
}

int batch_loop(const std::string &heap, const std::string &scratch, const std::string &workdir,
               const std::string &expected_dir, const std::string &record_list, std::vector<std::string> command) {
    std::vector<batch_record> records;
    for (std::size_t start = 0; start < record_list.size();) {
        std::size_t end = record_list.find(',', start);
        if (end == std::string::npos) end = record_list.size();
        const std::string item = record_list.substr(start, end - start);
        records.push_back({item.substr(0, item.find('=')), item.substr(item.find('=') + 1)});
        start = end + 1;
    }
    const std::string out_dir = scratch + "/out", tmp_dir = scratch + "/tmp";
    command.insert(command.begin() + 1, {"--output-dir", out_dir});
    ::setenv("TMPDIR", tmp_dir.c_str(), 1);
    return failure_loop([&](long fail_at, run_result &r) -> std::optional<std::string> {
        for (const std::string &folder : {out_dir, tmp_dir}) {
            for (const std::string &name : files_in(folder)) {
                const std::string path = folder + "/" + name;
                if (::unlink(path.c_str()) != 0) {
                    for (const std::string &inner : files_in(path)) ::unlink((path + "/" + inner).c_str());
                    ::rmdir(path.c_str());
                }
            }
            ::mkdir(folder.c_str(), 0755);
        }
        r = run(command, workdir, scratch, heap, fail_at);
        // AddressSanitizer's own start of a thread cannot bear a failed
        // allocation (it stops at a CHECK): such a run says nothing of the
        // command, and the release build's loop tries the same point.
        if (r.err.find("AddressSanitizer: CHECK failed") != std::string::npos &&
            r.err.find("pthread_getattr_np") != std::string::npos)
            return std::nullopt;
        return batch_fault(r, scratch, expected_dir, records);
    });
}

}  // namespace

int main(int argc, char **argv) {
    int dashes = 1;
    while (dashes < argc && std::strcmp(argv[dashes], "--") != 0) ++dashes;
    if (dashes < 5 || dashes + 1 >= argc) {
        std::fprintf(stderr, "usage: alloc_failure_loop HEAP SCRATCH WORKDIR EXPECT [WARNING] -- COMMAND ARGS...\n");
        return 2;
    }
    const std::string heap = argv[1], scratch = argv[2], workdir = argv[3], expect = argv[4];
    for (std::size_t at = scratch.find('/', 1);; at = scratch.find('/', at + 1)) {
        ::mkdir(scratch.substr(0, at).c_str(), 0755);
        if (at == std::string::npos) break;
    }
    if (expect == "batch") {
        if (dashes != 7) {
            std::fprintf(stderr, "usage: alloc_failure_loop HEAP SCRATCH WORKDIR batch EXPECTED-DIR NAME=LENGTH,... -- "
                                 "COMMAND ARGS...\n");
            return 2;
        }
        return batch_loop(heap, scratch, workdir, argv[5], argv[6],
                          std::vector<std::string>(argv + dashes + 1, argv + argc));
    }
    long warnings = 0;
    if (dashes > 5 && std::strcmp(argv[5], "warning") == 0) warnings = 1;
    else if (dashes > 5 && std::strcmp(argv[5], "-") != 0) warnings = std::strtol(argv[5], nullptr, 10);
    const bool never_converts = expect == "fail";
    const std::string expected = never_converts ? std::string() : read_file(expect);
    const std::string output_name = "record.cpy";
    const std::string output = scratch + "/" + output_name;
    for (std::size_t at = scratch.find('/', 1);; at = scratch.find('/', at + 1)) {
        ::mkdir(scratch.substr(0, at).c_str(), 0755);
        if (at == std::string::npos) break;
    }

    std::vector<std::string> command{argv[dashes + 1], "-o", output};
    for (int i = dashes + 2; i < argc; ++i) command.emplace_back(argv[i]);

    return failure_loop([&](long fail_at, run_result &r) -> std::optional<std::string> {
        for (const std::string &name : leftovers(scratch, output_name)) ::unlink((scratch + "/" + name).c_str());
        r = run(command, workdir, scratch, heap, fail_at);
        std::vector<std::string> left = leftovers(scratch, output_name);
        std::string fault;
        if (r.status == 0) {
            if (never_converts) fault = "exit 0 for a form that must be refused";
            else if (read_file(output) != expected) fault = "exit 0, but the record differs from " + expect;
            else if (count_lines(r.err) != warnings) fault = "exit 0 with unexpected text on standard error";
            else if (left.size() != 1) fault = "a temporary file is left beside the record";
        } else if (r.status == 1) {
            if (count_lines(r.err) != 1 || r.err.size() < 2)
                fault = "exit 1 without exactly one line on standard error";
            else if (!left.empty()) fault = "exit 1, but " + left.front() + " is left behind";
            else if (!r.injected && !never_converts) fault = "exit 1 without an allocation failure";
        } else {
            fault = "exit status " + std::to_string(r.status) + " (a crash, an abort or a leak)";
        }
        return fault;
    });
}
