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
 * counted in characters, then what is wrong). A program that got a failure
 * from frreccr while opening a form can show it to its user.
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

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The text (UTF-8 apart from file names, which stay as given) of the last
 * failure of a service call on the calling thread; "" when none failed since
 * the thread last began to load an access module or to read a form (both
 * start afresh). Never null. The text stays valid until the thread's next
 * service call.
 */
PELKARIN_API const char *PELKARIN_CALL pelkarin_last_error(void);

#ifdef __cplusplus
}
#endif

#endif /* PELKARIN_H */
