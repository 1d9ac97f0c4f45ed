// The results that the services return. The record library maps each failure
// result to a detail code; the README's failure table lists which refusal
// returns which result.
#ifndef PELKARIN_SERVICE_RESULTS_H
#define PELKARIN_SERVICE_RESULTS_H

#include <cstdint>

namespace pelkarin::result {

constexpr std::int16_t ok = 0;
constexpr std::int16_t done = 1;                 // success of the check, name and item calls
constexpr std::int16_t bad_call = -1;            // arguments or calling order wrong
constexpr std::int16_t no_more_items = -1;       // c_frmditm: the last item was delivered
constexpr std::int16_t bad_item_call = -2;       // c_frmditm: arguments or calling order wrong
constexpr std::int16_t no_access_module = -8;    // no access module loaded on this access block

// c_fcrmain
constexpr std::int16_t out_of_memory = -401;
constexpr std::int16_t cannot_open = -254;       // the form file cannot be opened
constexpr std::int16_t cannot_read = -218;       // the form file cannot be read whole
constexpr std::int16_t invalid_json = -212;      // the file is not JSON
constexpr std::int16_t not_a_form = -209;        // JSON, but no form: not an object, or no "items"
constexpr std::int16_t form_refused = -253;      // unknown key, wrong type, value out of range
constexpr std::int16_t names_undeliverable = -252;  // a name does not fit the code set or the buffer

}  // namespace pelkarin::result

#endif
