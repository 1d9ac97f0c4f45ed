// A caller of the installed package: converts the form file named on the
// command line (UTF-8, fixed lines), hands each line to the copybook
// library as it arrives, and prints what the library makes of the record:
//     NAME: ENTRIES entries, LENGTH bytes, FINDINGS findings
// then one line per finding of the check against the default dialect.
// Built against the installed headers and archives alone.
#include <copybook/dialect.h>
#include <copybook/record_check.h>
#include <copybook/record_layout.h>
#include <copybook/written_record.h>
#include <travolen.h>

#include <cstdio>
#include <string_view>

namespace copybook = travolen::copybook;

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: copybook_caller FORM-FILE\n");
        return 2;
    }
    char line[251];
    reccr_ctl ctl{};
    ctl.function = RECCR_OPEN;
    ctl.form_path = argv[1];
    ctl.code_set = RECCR_UTF8_BE;
    ctl.line_out = line;
    if (frreccr(&ctl) != 0) {
        std::fprintf(stderr, "copybook_caller: open failed, detail %d\n", ctl.detail);
        return 1;
    }
    copybook::WrittenRecordReader reader(copybook::LineMode::fixed);
    ctl.function = RECCR_NEXT_LINE;
    for (;;) {
        if (frreccr(&ctl) != 0) {
            std::fprintf(stderr, "copybook_caller: next line failed, detail %d\n", ctl.detail);
            ctl.function = RECCR_CLOSE;
            frreccr(&ctl);
            return 1;
        }
        if (ctl.detail == RECCR_END_OF_DATA) break;
        reader.add_line(std::string_view(line, ctl.line_len));
    }
    ctl.function = RECCR_CLOSE;
    if (frreccr(&ctl) != 0) {
        std::fprintf(stderr, "copybook_caller: close failed, detail %d\n", ctl.detail);
        return 1;
    }

    copybook::WrittenRecord record = reader.finish();
    if (!record.ok()) {
        std::fprintf(stderr, "copybook_caller: line %zu cannot be read back: %s\n", record.error_line,
                     record.error.c_str());
        return 1;
    }
    copybook::RecordLayout layout = copybook::lay_out_record(record.entries);
    if (!layout.ok()) {
        std::fprintf(stderr, "copybook_caller: no layout: %s\n", layout.error.c_str());
        return 1;
    }
    copybook::findings found =
        copybook::check_record(record.entries, *copybook::find_dialect("default"), RECCR_UTF8_BE);
    const std::string_view name = record.entries[0].name();
    std::printf("%.*s: %zu entries, %llu bytes, %zu findings\n", static_cast<int>(name.size()), name.data(),
                record.entries.size(), static_cast<unsigned long long>(layout.length), found.size());
    for (const copybook::finding &f : found)
        std::printf("entry %zu: %s\n", f.entry + 1, f.message.c_str());
    return 0;
}
