/*
 * pelkarin.h -- diagnostics of the form-definition services library
 * (libpelkarin.so.1, PELKARIN.dll).
 *
 * The services read JSON form definition files for the record library. When
 * a service call fails, the reason is kept as text for the thread that made
 * the call, for instance
 *
 *     order.json:12:9: item 3: "level" must be 1 to 255
 *
 * (file, line and column from 1 where the faulty value or key stands, columns
 * counted in characters, then what is wrong). A form with several faults
 * has them all, one a line in the order of the file (lines joined by "\n",
 * each beginning with the file's name), up to 20; a 21st line then says
 * that more follow. A program that got a failure from frreccr while opening
 * a form can show it to its user. The same faults come as records, each
 * with its line, column and text, from pelkarin_last_faults(), for a
 * program that tells them in its own way (at its own name for the file).
 */
#ifndef PELKARIN_H
#define PELKARIN_H

#if defined(_WIN32) && !defined(_WIN64)
#define PELKARIN_CALL __cdecl
#else
#define PELKARIN_CALL
#endif

#if defined(PELKARIN_BUILDING)
#if defined(_WIN32)
#define PELKARIN_API __declspec(dllexport)
#else
#define PELKARIN_API __attribute__((visibility("default")))
#endif
#else
#define PELKARIN_API
#endif

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The largest form file the services read (64 MiB); a larger one is refused
 * unread. */
#define PELKARIN_FORM_FILE_LIMIT 67108864u

/*
 * The text (UTF-8 apart from file names, which stay as given) of the last
 * failure of a service call on the calling thread; "" when none failed since
 * the thread last began to load an access module or to read a form (both
 * start afresh). Never null. The text stays valid until the thread's next
 * service call.
 */
PELKARIN_API const char *PELKARIN_CALL pelkarin_last_error(void);

/*
 * Where a key stands in the form file: line and column from 1, columns
 * counted in characters as in messages. Both 0 when the key is not given.
 */
typedef struct pelkarin_place {
    int32_t line;
    int32_t column;
} pelkarin_place;

/* The most faults of one form told, in the message and in the records. */
#define PELKARIN_FAULTS_TOLD 20

/*
 * One fault of the last failure: where it stands in the form file (both 0
 * when it has none: the file cannot be opened, or a call was refused) and
 * what is wrong, NUL-ended and without the "FILE:LINE:COLUMN: " that begins
 * its line of the message, e.g. "item 3: \"level\" must be 1 to 255".
 */
typedef struct pelkarin_fault {
    pelkarin_place place;
    const char *text;
} pelkarin_fault;

/*
 * The faults of the last failure, in the order of the message: count of
 * them in fault[] (0 when no call failed since the thread last began to
 * load an access module or to read a form, as for the message). When more
 * faults were found than PELKARIN_FAULTS_TOLD, more is 1 and stop says so
 * (the 21st line of the message), at the first fault left out; otherwise
 * more is 0 and stop is all 0 (text NULL), as are the records past count.
 * The texts share 4 KiB a thread: one that would not fit is cut at a
 * character boundary and those after it are "" (their places are kept).
 * The message is cut on its own, at 2047 bytes.
 */
typedef struct pelkarin_faults {
    int32_t count;
    int32_t more;
    pelkarin_fault fault[PELKARIN_FAULTS_TOLD];
    pelkarin_fault stop;
} pelkarin_faults;

/*
 * The faults of the last failure of a service call on the calling thread,
 * the same that pelkarin_last_error() joins into its text. Never null; the
 * record and its texts stay valid until the thread's next service call.
 */
PELKARIN_API const pelkarin_faults *PELKARIN_CALL pelkarin_last_faults(void);

/*
 * The keys of the form read last (the top-level object of the file), and
 * how its items were asked for. Fields are only ever appended at the end,
 * as for pelkarin_item_places below.
 */
typedef struct pelkarin_form_places {
    pelkarin_place form;          /* the opening brace of the form's object */
    pelkarin_place record;        /* "record" */
    pelkarin_place record_kind;   /* "record_kind" */
    pelkarin_place name_format;   /* "name_format" */
    pelkarin_place attributes;    /* "attributes" */
    pelkarin_place items;         /* "items" */
    int32_t retrieval_mode;       /* the retrieval mode of the last c_frmditm call for this form:
                                     1 (an item's picture and length follow "class" and "length")
                                     or 2 (they follow "type" and "field_len"); 0 before the first */
} pelkarin_form_places;

/*
 * The item c_frmditm delivered last, and where its keys stand. Places are
 * only ever appended at the end: the services return a pointer to their own
 * record, so a caller built against an older, shorter record reads its
 * fields where they always were.
 */
typedef struct pelkarin_item_places {
    int32_t number;               /* its number in "items", from 1; 0: none delivered */
    char id[8];                   /* its "id", NUL-ended; "" when none */
    int32_t name_characters;      /* characters of its "name" in the file; 0 when none */
    pelkarin_place item;          /* the opening brace of the item's object */
    pelkarin_place id_key;        /* "id" */
    pelkarin_place name;          /* "name" */
    pelkarin_place level;         /* "level" */
    pelkarin_place data_class;    /* "class" */
    pelkarin_place length;        /* "length" */
    pelkarin_place field_len;     /* "field_len" */
    pelkarin_place decimals;      /* "decimals" */
    pelkarin_place occurs;        /* "occurs" */
    pelkarin_place signed_key;    /* "signed" */
    pelkarin_place type;          /* "type" */
    pelkarin_place type_detail;   /* "type_detail" */
} pelkarin_item_places;

/*
 * The places of the form that the calling thread read last with c_fcrmain
 * (all 0 when it read none, or the last read failed), and of the item that
 * c_frmditm delivered last on the calling thread for that form (number 0
 * before the first item, and again after each read). Never null; the
 * records stay valid and keep their contents until the thread's next
 * c_fcrmain or c_frmditm.
 */
PELKARIN_API const pelkarin_form_places *PELKARIN_CALL pelkarin_last_form(void);
PELKARIN_API const pelkarin_item_places *PELKARIN_CALL pelkarin_last_item(void);

#ifdef __cplusplus
}
#endif

#endif /* PELKARIN_H */
