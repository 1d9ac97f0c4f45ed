/*
 * travolen.h -- writes the COBOL data description entries of a level-01
 * record that mirrors a screen or print form.
 *
 * One exported function, frreccr, drives the whole conversion of one form
 * through one control block that the caller owns:
 *
 *     reccr_ctl ctl = {0};          work must be 0 before the first open
 *     ctl.function = RECCR_OPEN;    ... set form_path, code_set, options
 *     frreccr(&ctl);                open: 0, or -1 with status/detail
 *     ctl.function = RECCR_NEXT_LINE; ctl.line_out = buf;
 *     while (frreccr(&ctl) == 0 && ctl.detail != RECCR_END_OF_DATA)
 *         use line_len bytes of buf;
 *     ctl.function = RECCR_CLOSE;
 *     frreccr(&ctl);
 *
 * Requests on one control block must be made one after another. Different
 * control blocks may serve different forms at the same time.
 *
 * The layout of reccr_ctl is fixed: 56 bytes with 4-byte pointers (32-bit
 * builds), 88 bytes with 8-byte pointers (64-bit builds). All multi-byte
 * fields are in the machine's byte order (little-endian on every target).
 */
#ifndef TRAVOLEN_H
#define TRAVOLEN_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define TRAVOLEN_CALL __stdcall
#else
#define TRAVOLEN_CALL
#endif

#if defined(_WIN32)
#if defined(TRAVOLEN_BUILDING)
#define TRAVOLEN_API __declspec(dllexport)
#else
#define TRAVOLEN_API
#endif
#else
#define TRAVOLEN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Function codes (reccr_ctl.function). */
enum {
    RECCR_OPEN = 1,      /* open the form at form_path and prepare generation */
    RECCR_NEXT_LINE = 2, /* deliver the next source line into line_out */
    RECCR_CLOSE = 3      /* release the form, the access module and the work block */
};

/* Character encodings (reccr_ctl.code_set). */
enum {
    RECCR_EUC_JP = 3,    /* EUC-JP source text */
    RECCR_SHIFT_JIS = 4, /* Shift_JIS source text */
    RECCR_UTF8_BE = 5,   /* UTF-8 source text, big-endian UTF-16 national data */
    RECCR_UTF8_LE = 6    /* UTF-8 source text, little-endian UTF-16 national data;
                            the form file's base name is converted to UTF-8 */
};

/*
 * Detail codes (reccr_ctl.detail). Each call reports only what happened
 * during it: frreccr clears status and detail at the start of every call.
 * After a next-line request fails with RECCR_NO_ITEMS, RECCR_BAD_LEVEL or
 * RECCR_NO_MEMORY the record cannot be completed: every later next-line
 * request fails the same way (no line, the form is not read again) until
 * close. No C++ exception ever leaves frreccr.
 */
enum {
    RECCR_OK = 0,
    /* status 0, result 0: no line was delivered; the record is complete.
       Every later next-line request answers the same until close. */
    RECCR_END_OF_DATA = -4,
    /* status -1, result 0: the line WAS delivered. The prefix is of the other
       kind than a data-name of this entry (national prefix on a single-byte
       name or the reverse). Check prefix_national against the form's names. */
    RECCR_PREFIX_KIND = -8,
    /* next line or close while no form is open (work is 0). Open first. */
    RECCR_NO_FORM = -12,
    /* status 0, result -1: function is not 1, 2 or 3. Nothing was changed. */
    RECCR_BAD_FUNCTION = -16,
    /* the form definition file could not be read (missing, unreadable, not a
       form definition). Check form_path. */
    RECCR_READ_FAILED = -20,
    /* the form has no item after its record header (in the second retrieval
       mode: every item lies ahead of the first position): there is nothing
       to generate. No line was delivered. */
    RECCR_NO_ITEMS = -24,
    /* the form's level structure is invalid (a level above 48, or a return to a
       level that the path never went through). Fix the form. */
    RECCR_BAD_LEVEL = -28,
    /* the access module could not be loaded, or a service reported -8. */
    RECCR_ACCESS_FAILED = -32,
    /* out of memory: the work block could not be allocated, the services ran
       out of memory reading the form, or a name could not be converted for
       want of memory (or of the system's converter); never an empty name. */
    RECCR_NO_MEMORY = -36,
    /* releasing the form at close failed; the work block is freed all the same. */
    RECCR_RELEASE_FAILED = -40,
    /* any other failure of the form-definition services. */
    RECCR_SERVICE_FAILED = -44,
    /* the services refused the form file (c_fcrmain -253). */
    RECCR_FORM_REFUSED = -48,
    /* the form is of a kind or version the services cannot handle
       (c_fcrmain -252, c_frmedchk -3). */
    RECCR_FORM_UNSUPPORTED = -52
};

/*
 * The control block. in: set by the caller; out: written by the library;
 * in/out: both. The library writes no field marked in, never frees the
 * block and keeps no pointer to it between calls. Reserved fields are never
 * read or written.
 */
typedef struct reccr_ctl {
    /* in/out. The work block of the form open on this control block, 0 when no
       form is open. Set it to 0 before the first open. Open stores it; close
       and every failed open set it back to 0. Non-zero at open: the block is
       reused for the new form (the form open before is not released). */
    void *work;
    /* in. Handed unchanged to the form-definition services at open. */
    int32_t form_param;
    /* in. RECCR_OPEN, RECCR_NEXT_LINE or RECCR_CLOSE. */
    uint8_t function;
    uint8_t reserved_9;
    /* out. 0, or -1 after a failure (and with detail RECCR_PREFIX_KIND). */
    int16_t status;
    /* out. RECCR_OK or one of the detail codes above. */
    int16_t detail;
    uint8_t reserved_14[2];
    /* in, read by next line. Caller's buffer for one line: 80 bytes with
       fixed lines, 250 bytes with long lines. The line is not terminated,
       and only its bytes are written: the rest of the buffer, and all of it
       on a request that delivers no line, stay as they were. */
    char *line_out;
    /* out, written only by a next-line request that delivers a line: 80 with
       fixed lines; with long lines the number of bytes of the line. */
    uint16_t line_len;
    /* in, read at open. 0: fixed 80-column reference-format lines;
       1: long lines of at most 250 bytes. Must not change before close. */
    uint8_t long_lines;
    uint8_t reserved_23;
    /* in. NUL-terminated path of the form definition file, in the ANSI code
       page (the locale's encoding on Linux). Read at open and again by the
       first next-line request (its base name names the record), so it must
       stay valid until the first line has been delivered. */
    const char *form_path;
    /* out, set by a successful open: attribute bytes per item, 0, 3 or 5. */
    uint16_t attr_size;
    /* in. 0: items are read in the form's second retrieval mode when the form
       asks for it; any other value: always the first retrieval mode. */
    uint8_t mode1_only;
    /* in/out. 1: data-names are the form's own names of the record and its
       items (national or single-byte) and the long-name entry layout is used;
       any other value: the record is named after the form file and each item
       by its short identifier. A successful open sets it to 1 when the form
       asks for its own names; open never sets it to 0. */
    uint8_t national_names;
    /* out, set by a successful open: 1 or 0 from a flag of the form header. */
    uint8_t form_flag;
    /* in. 1: in a form with 3 attribute bytes each named item is preceded by
       NAME-MODE, NAME-OPTION and NAME-COLOR (PIC X); any other value: by one
       FILLER PIC X(3). */
    uint8_t attr_names;
    /* in. 1: a national item is written as a group bearing its name with a
       FILLER child that holds PIC N; any other value: one elementary entry. */
    uint8_t split_national;
    /* in. 1: numeric items of item type 8 get PIC X instead of PIC 9. */
    uint8_t kind8_alnum;
    /* in. Length in bytes of the data-name prefix; 0: no prefix. */
    uint16_t prefix_len;
    uint8_t reserved_38[2];
    /* in. Prefix text; it ends after prefix_len bytes or at its first NUL or
       space. Read at every page refill, so it must stay valid until close.
       At most 179 bytes are used. */
    const char *prefix;
    uint8_t reserved_44[4];
    /* in. 1: the prefix is national text in the encoding of code_set;
       0: single-byte text. */
    uint8_t prefix_national;
    /* in. 0: the prefix stands before the name, joined by a hyphen; 1: after
       it; any other value: no prefix is written. */
    uint8_t prefix_after;
    /* in, read at open and at every line. RECCR_EUC_JP, RECCR_SHIFT_JIS,
       RECCR_UTF8_BE or RECCR_UTF8_LE. */
    uint8_t code_set;
    /* in. Handed unchanged to the form-definition services at open. */
    uint8_t read_option;
    /* in. Handed unchanged to the form-definition services at open. */
    int32_t access_param;
} reccr_ctl;

/* Runs one request on the control block. Returns 0 or -1; see detail. */
TRAVOLEN_API int16_t TRAVOLEN_CALL frreccr(reccr_ctl *ctl);

/* The type of frreccr, for callers that load the library at run time. */
typedef int16_t(TRAVOLEN_CALL *frreccr_fn)(reccr_ctl *ctl);

#ifdef __cplusplus
}
#endif

#endif /* TRAVOLEN_H */
