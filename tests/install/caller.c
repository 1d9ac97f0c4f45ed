/*
 * A caller of the installed library: converts the form file named on the
 * command line with the command's default options (UTF-8, fixed lines) and
 * writes each line followed by a newline, as the travolen command does.
 * Built against the installed headers alone. A form that cannot be opened is
 * reported with the services' message, then each of its faults' records.
 */
#include <stdio.h>
#include <string.h>

#include <pelkarin.h>
#include <travolen.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: caller FORM-FILE\n");
        return 2;
    }
    char line[251];
    reccr_ctl ctl;
    memset(&ctl, 0, sizeof ctl);
    ctl.function = RECCR_OPEN;
    ctl.form_path = argv[1];
    ctl.code_set = RECCR_UTF8_BE;
    ctl.line_out = line;
    if (frreccr(&ctl) != 0) {
        fprintf(stderr, "caller: open failed, detail %d: %s\n", ctl.detail, pelkarin_last_error());
        const pelkarin_faults *faults = pelkarin_last_faults();
        for (int32_t i = 0; i < faults->count; ++i) {
            fprintf(stderr, "caller: fault at %d:%d: %s\n", (int)faults->fault[i].place.line,
                    (int)faults->fault[i].place.column, faults->fault[i].text);
        }
        return 1;
    }
    ctl.function = RECCR_NEXT_LINE;
    for (;;) {
        if (frreccr(&ctl) != 0) {
            fprintf(stderr, "caller: next line failed, detail %d\n", ctl.detail);
            ctl.function = RECCR_CLOSE;
            frreccr(&ctl);
            return 1;
        }
        if (ctl.detail == RECCR_END_OF_DATA) break;
        fwrite(line, 1, ctl.line_len, stdout);
        fputc('\n', stdout);
    }
    ctl.function = RECCR_CLOSE;
    if (frreccr(&ctl) != 0) {
        fprintf(stderr, "caller: close failed, detail %d\n", ctl.detail);
        return 1;
    }
    return 0;
}
