/*
 * A caller of TRAVOLEN.dll that knows nothing but the public header: it loads
 * the library at run time (or, built with CALLER_LINKED, is linked against
 * its import library), converts one form and writes the record, one
 * delivered line and a "\n" per line, into a file.
 *
 *   caller OUTPUT FORM [-e euc-jp|shift_jis|utf-8|utf-8-le] [--long-lines]
 *          [--form-names] [--attribute-names] [--split-national]
 *          [--type8-alphanumeric] [--mode1-only] [--prefix TEXT]
 *          [--prefix-national] [--prefix-after] [--form-param N]
 *          [--read-option N] [--access-param N]
 *
 * A national prefix is taken from the wide command line and converted to the
 * chosen encoding, so it arrives whole whatever the ANSI code page is.
 * Exit status: 0 converted (a prefix warning is reported on stderr),
 * 1 the form could not be converted, 2 wrong usage or no library.
 */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "travolen.h"

#if defined(CALLER_LINKED)
/* Linked against the import library: frreccr@4 resolves to TRAVOLEN.dll's
   frreccr when the program is loaded. */
static frreccr_fn load_frreccr(void) { return frreccr; }
static int unload_library(void) { return 1; }
#else
static HMODULE library;

static frreccr_fn load_frreccr(void) {
    library = LoadLibraryA("TRAVOLEN.dll");
    if (library == NULL) {
        fprintf(stderr, "caller: cannot load TRAVOLEN.dll (error %lu)\n", GetLastError());
        return NULL;
    }
    FARPROC entry = GetProcAddress(library, "frreccr");
    if (entry == NULL) {
        fprintf(stderr, "caller: TRAVOLEN.dll has no export frreccr\n");
        return NULL;
    }
    frreccr_fn fn;
    memcpy(&fn, &entry, sizeof fn);
    return fn;
}

/* Unloading runs the library's detach callback and clean-up, which must not
   crash the caller. */
static int unload_library(void) { return FreeLibrary(library) != 0; }
#endif

/* The wide argument converted to code page cp into out; 0 when it fails. */
static int narrow(const wchar_t *text, UINT cp, char *out, int out_size) {
    int n = WideCharToMultiByte(cp, 0, text, -1, out, out_size, NULL, NULL);
    return n > 0 ? n - 1 : 0;
}

/* The value of a numeric option given as "--name N" or "--name=N"; returns
   1 when a matches the option, with *value set, and 0 otherwise. */
static int number_option(wchar_t **argv, int argc, int *i, const wchar_t *name, long *value, int *bad) {
    size_t n = wcslen(name);
    const wchar_t *text;
    if (wcscmp(argv[*i], name) == 0) {
        if (*i + 1 >= argc) { *bad = 1; return 1; }
        text = argv[++*i];
    } else if (wcsncmp(argv[*i], name, n) == 0 && argv[*i][n] == L'=') {
        text = argv[*i] + n + 1;
    } else {
        return 0;
    }
    wchar_t *end;
    *value = wcstol(text, &end, 10);
    if (*text == 0 || *end != 0) *bad = 1;
    return 1;
}

static int usage(const char *what) {
    fprintf(stderr, "caller: %s\n", what);
    return 2;
}

int main(void) {
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == NULL || argc < 3) return usage("usage: caller OUTPUT FORM [options]");

    static char output_path[1024], form_path[1024], prefix[256];
    const wchar_t *wide_prefix = NULL;
    reccr_ctl ctl;
    memset(&ctl, 0, sizeof ctl);
    ctl.code_set = RECCR_UTF8_BE;
    if (!narrow(argv[1], CP_ACP, output_path, sizeof output_path) ||
        !narrow(argv[2], CP_ACP, form_path, sizeof form_path))
        return usage("paths must be in the ANSI code page");

    for (int i = 3; i < argc; ++i) {
        const wchar_t *a = argv[i];
        long number = 0;
        int bad = 0;
        if (number_option(argv, argc, &i, L"--form-param", &number, &bad)) ctl.form_param = (int32_t)number;
        else if (number_option(argv, argc, &i, L"--access-param", &number, &bad)) ctl.access_param = (int32_t)number;
        else if (number_option(argv, argc, &i, L"--read-option", &number, &bad)) ctl.read_option = (uint8_t)number;
        else if (wcscmp(a, L"-e") == 0 && i + 1 < argc) {
            const wchar_t *e = argv[++i];
            if (wcscmp(e, L"euc-jp") == 0) ctl.code_set = RECCR_EUC_JP;
            else if (wcscmp(e, L"shift_jis") == 0) ctl.code_set = RECCR_SHIFT_JIS;
            else if (wcscmp(e, L"utf-8") == 0) ctl.code_set = RECCR_UTF8_BE;
            else if (wcscmp(e, L"utf-8-le") == 0) ctl.code_set = RECCR_UTF8_LE;
            else return usage("unknown encoding");
        } else if (wcscmp(a, L"--long-lines") == 0) ctl.long_lines = 1;
        else if (wcscmp(a, L"--form-names") == 0) ctl.national_names = 1;
        else if (wcscmp(a, L"--attribute-names") == 0) ctl.attr_names = 1;
        else if (wcscmp(a, L"--split-national") == 0) ctl.split_national = 1;
        else if (wcscmp(a, L"--type8-alphanumeric") == 0) ctl.kind8_alnum = 1;
        else if (wcscmp(a, L"--mode1-only") == 0) ctl.mode1_only = 1;
        else if (wcscmp(a, L"--prefix-national") == 0) ctl.prefix_national = 1;
        else if (wcscmp(a, L"--prefix-after") == 0) ctl.prefix_after = 1;
        else if (wcscmp(a, L"--prefix") == 0 && i + 1 < argc) wide_prefix = argv[++i];
        else return usage("unknown option");
        if (bad) return usage("a numeric option needs a whole number");
    }
    if (wide_prefix != NULL) {
        /* Single-byte prefixes are ASCII; a national one takes the encoding
           of the national text. */
        UINT cp = ctl.code_set == RECCR_SHIFT_JIS ? 932 : ctl.code_set == RECCR_EUC_JP ? 20932 : CP_UTF8;
        int n = narrow(wide_prefix, ctl.prefix_national == 1 ? cp : CP_ACP, prefix, sizeof prefix);
        if (n == 0) return usage("the prefix cannot be converted");
        ctl.prefix = prefix;
        ctl.prefix_len = (uint16_t)n;
    }

    frreccr_fn frreccr_entry = load_frreccr();
    if (frreccr_entry == NULL) return 2;

    ctl.form_path = form_path;
    ctl.function = RECCR_OPEN;
    if (frreccr_entry(&ctl) != 0) {
        fprintf(stderr, "caller: %s: open failed, detail %d\n", form_path, ctl.detail);
        return 1;
    }

    FILE *out = fopen(output_path, "wb");
    if (out == NULL) {
        fprintf(stderr, "caller: cannot write %s\n", output_path);
        ctl.function = RECCR_CLOSE;
        frreccr_entry(&ctl);
        return 1;
    }

    static char line[256];
    int status = 0;
    int warned = 0;
    ctl.line_out = line;
    for (;;) {
        ctl.function = RECCR_NEXT_LINE;
        int16_t result = frreccr_entry(&ctl);
        if (result != 0) {
            fprintf(stderr, "caller: %s: next line failed, detail %d\n", form_path, ctl.detail);
            status = 1;
            break;
        }
        if (ctl.detail == RECCR_END_OF_DATA) break;
        if (ctl.detail == RECCR_PREFIX_KIND && !warned) {
            fprintf(stderr, "caller: warning: detail -8\n");
            warned = 1;
        }
        fwrite(line, 1, ctl.line_len, out);
        fputc('\n', out);
    }

    ctl.function = RECCR_CLOSE;
    if (frreccr_entry(&ctl) != 0) {
        fprintf(stderr, "caller: %s: close failed, detail %d\n", form_path, ctl.detail);
        status = 1;
    }
    if (fclose(out) != 0) status = 1;
    if (ctl.work != NULL) {
        fprintf(stderr, "caller: the work block is still set after close\n");
        status = 1;
    }
    if (!unload_library()) {
        fprintf(stderr, "caller: TRAVOLEN.dll cannot be unloaded (error %lu)\n", GetLastError());
        status = 1;
    }
    return status;
}
