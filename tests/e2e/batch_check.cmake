# Several forms in one call, checked against one call per form.
#
#   cmake -DCMD=<program|...> -DEXAMPLES=<dir> -DBAD=<dir> -DSCRATCH=<dir> -P batch_check.cmake
#
# - a folder of forms with --output-dir gives the same files as one call per
#   form with -o, on one thread and on several;
# - a failing form in the middle leaves the others written, leaves a file of
#   its own name as it was, and exits 1;
# - "-" with --record-name gives the same copybook as the file; so does the
#   file with --record-name;
# - many forms to standard output give the records one after another, the
#   same bytes on one thread and on eight, and the same as one call per form.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" command "${CMD}")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(failures)

# run(<result-var> <stdout-file> [INPUT file] ARGS ...): runs the command in
# the examples folder; standard error goes to <stdout-file>.err.
function(run result out)
  cmake_parse_arguments(PARSE_ARGV 2 r "" "INPUT" "ARGS")
  set(input)
  if(r_INPUT)
    set(input INPUT_FILE "${r_INPUT}")
  endif()
  execute_process(COMMAND ${command} ${r_ARGS} WORKING_DIRECTORY "${EXAMPLES}" ${input}
                  OUTPUT_FILE "${out}" ERROR_FILE "${out}.err" RESULT_VARIABLE status)
  set(${result} "${status}" PARENT_SCOPE)
endfunction()

function(expect_same what expected actual)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${expected}" "${actual}"
                  RESULT_VARIABLE differ)
  if(differ)
    set(failures "${failures}\n${what}: ${actual} differs from ${expected}" PARENT_SCOPE)
  endif()
endfunction()

function(expect_status what expected actual out)
  if(NOT actual STREQUAL expected)
    file(READ "${out}.err" err)
    set(failures "${failures}\n${what}: exit ${actual}, expected ${expected}: ${err}" PARENT_SCOPE)
  endif()
endfunction()

set(forms customer-inquiry order-entry sales-report shipment-tracking stock-inquiry)

# One call per form: the expected copybooks.
file(MAKE_DIRECTORY "${SCRATCH}/single")
set(all_stdout "")
foreach(f IN LISTS forms)
  run(status "${SCRATCH}/single/${f}.out" ARGS -o "${SCRATCH}/single/${f}.cpy" "${f}.json")
  expect_status("single ${f}" 0 "${status}" "${SCRATCH}/single/${f}.out")
endforeach()

# The folder in one call, on one thread and on several.
set(form_files)
foreach(f IN LISTS forms)
  list(APPEND form_files "${f}.json")
endforeach()
foreach(jobs 1 4)
  set(dir "${SCRATCH}/batch-j${jobs}")
  run(status "${SCRATCH}/batch-j${jobs}.out" ARGS -j ${jobs} --output-dir "${dir}" ${form_files})
  expect_status("batch -j ${jobs}" 0 "${status}" "${SCRATCH}/batch-j${jobs}.out")
  file(SIZE "${SCRATCH}/batch-j${jobs}.out" printed)
  if(NOT printed EQUAL 0)
    list(APPEND failures "batch -j ${jobs}: printed on standard output with --output-dir")
  endif()
  foreach(f IN LISTS forms)
    expect_same("batch -j ${jobs} ${f}" "${SCRATCH}/single/${f}.cpy" "${dir}/${f}.cpy")
  endforeach()
  file(GLOB written RELATIVE "${dir}" "${dir}/*")
  list(LENGTH written count)
  if(NOT count EQUAL 5)
    list(APPEND failures "batch -j ${jobs}: ${count} files in ${dir}: ${written}")
  endif()
endforeach()

# A failing form in the middle: the others are written, its own file stays.
set(dir "${SCRATCH}/mixed")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${dir}/no-items.cpy" "old text\n")
run(status "${SCRATCH}/mixed.out" ARGS --output-dir "${dir}" order-entry.json "${BAD}/no-items.json"
    missing-form.json stock-inquiry.json)
expect_status("failing form in the middle" 1 "${status}" "${SCRATCH}/mixed.out")
expect_same("failing form: order-entry" "${SCRATCH}/single/order-entry.cpy" "${dir}/order-entry.cpy")
expect_same("failing form: stock-inquiry" "${SCRATCH}/single/stock-inquiry.cpy" "${dir}/stock-inquiry.cpy")
file(READ "${dir}/no-items.cpy" old)
if(NOT old STREQUAL "old text\n")
  list(APPEND failures "failing form: no-items.cpy was replaced")
endif()
if(EXISTS "${dir}/missing-form.cpy")
  list(APPEND failures "failing form: missing-form.cpy was written")
endif()
file(GLOB leftovers "${dir}/*.tmp*")
if(leftovers)
  list(APPEND failures "failing form: temporary files left: ${leftovers}")
endif()
file(READ "${SCRATCH}/mixed.out.err" err)
if(NOT err MATCHES "no-items\\.json: error: [^\n]*\\(detail -24\\)" OR
   NOT err MATCHES "missing-form\\.json: error: cannot open")
  list(APPEND failures "failing form: standard error does not name both failed forms: ${err}")
endif()

# Standard input, and a file, with --record-name.
run(status "${SCRATCH}/stdin.cpy" INPUT "${EXAMPLES}/order-entry.json" ARGS --record-name order-entry -)
expect_status("stdin with --record-name" 0 "${status}" "${SCRATCH}/stdin.cpy")
expect_same("stdin with --record-name" "${SCRATCH}/single/order-entry.cpy" "${SCRATCH}/stdin.cpy")
run(status "${SCRATCH}/renamed.cpy" ARGS --record-name order-entry stock-inquiry.json)
file(READ "${SCRATCH}/renamed.cpy" renamed)
file(READ "${SCRATCH}/single/stock-inquiry.cpy" stock)
string(REPLACE "01  stock-inquiry.  " "01  order-entry.    " stock "${stock}")
if(NOT renamed STREQUAL stock)
  list(APPEND failures "--record-name on a file: the record is not the file's with the other name")
endif()
# A form read from standard input is reported as <stdin>, not by the private path.
run(status "${SCRATCH}/stdin-bad.out" INPUT "${BAD}/syntax.json" ARGS -)
expect_status("stdin syntax error" 1 "${status}" "${SCRATCH}/stdin-bad.out")
file(READ "${SCRATCH}/stdin-bad.out.err" err)
if(NOT err MATCHES "^<stdin>:[0-9]+:[0-9]+: error: [^\n]*\\(detail -20: ")
  list(APPEND failures "stdin syntax error: not reported at <stdin>:LINE:COLUMN: ${err}")
endif()

# The layout beside the record: the copybook written, the table printed.
run(status "${SCRATCH}/layout-o.txt" ARGS --layout -o "${SCRATCH}/layout-o.cpy" order-entry.json)
expect_status("--layout -o" 0 "${status}" "${SCRATCH}/layout-o.txt")
expect_same("--layout -o" "${SCRATCH}/single/order-entry.cpy" "${SCRATCH}/layout-o.cpy")
run(status "${SCRATCH}/layout-dir.txt" ARGS --layout --output-dir "${SCRATCH}/layout-dir" order-entry.json
    stock-inquiry.json)
expect_status("--layout --output-dir" 0 "${status}" "${SCRATCH}/layout-dir.txt")
expect_same("--layout --output-dir" "${SCRATCH}/single/stock-inquiry.cpy" "${SCRATCH}/layout-dir/stock-inquiry.cpy")
file(READ "${SCRATCH}/layout-o.txt" one_table)
file(READ "${SCRATCH}/layout-dir.txt" two_tables)
if(NOT one_table MATCHES "^record order-entry, 264 bytes\n" OR
   NOT two_tables MATCHES "^record order-entry, 264 bytes\n.*\n\nrecord stock-inquiry, 77 bytes\n")
  list(APPEND failures "--layout beside the record: the tables are not printed: ${two_tables}")
endif()

# Many forms to standard output: the records one after another, the same
# bytes on one thread and on eight.
set(many)
set(expected_text "")
foreach(round RANGE 1 8)
  foreach(f IN LISTS forms)
    list(APPEND many "${f}.json")
    file(READ "${SCRATCH}/single/${f}.cpy" text)
    string(APPEND expected_text "${text}")
  endforeach()
endforeach()
file(WRITE "${SCRATCH}/many.expected" "${expected_text}")
foreach(jobs 1 8)
  run(status "${SCRATCH}/many-j${jobs}.cpy" ARGS -j ${jobs} ${many})
  expect_status("40 forms -j ${jobs}" 0 "${status}" "${SCRATCH}/many-j${jobs}.cpy")
  expect_same("40 forms -j ${jobs}" "${SCRATCH}/many.expected" "${SCRATCH}/many-j${jobs}.cpy")
  run(status "${SCRATCH}/many-j${jobs}.json" ARGS -j ${jobs} --layout=json ${many})
  expect_status("40 layouts -j ${jobs}" 0 "${status}" "${SCRATCH}/many-j${jobs}.json")
endforeach()
expect_same("40 layouts, -j 1 against -j 8" "${SCRATCH}/many-j1.json" "${SCRATCH}/many-j8.json")
file(READ "${SCRATCH}/many-j8.json" layouts)
string(JSON count ERROR_VARIABLE json_error LENGTH "${layouts}")
if(json_error OR NOT count EQUAL 40)
  list(APPEND failures "40 layouts: not one JSON array of 40 (${count} ${json_error})")
else()
  string(JSON last_length GET "${layouts}" 39 record length)
  if(NOT last_length EQUAL 77)  # stock-inquiry: 5+4 + 5+12 + 3 x (5+7) + 5+10
    list(APPEND failures "40 layouts: the last record is ${last_length} bytes long, not 77")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "batch:${failures}")
endif()
