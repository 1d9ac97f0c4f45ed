# Makes the ZIP package of the Windows build with CPack, unpacks it into a
# fresh Wine prefix and uses it as a user would: the packaged travolen.exe
# converts example forms, and a C caller built against the packaged header
# and import library converts one; both write the expected copybook. The
# package must hold every file a user needs, stripped binaries with a
# version resource, and a PELKARIN.def that names the DLL's exports.
#
#   -DBUILD_DIR=... the cross build    -DSCRATCH=...   a folder of its own
#   -DCPACK=... -DOBJDUMP=... -DCC=... -DWRAPPER=...   (the Wine runner)
#   -DCALLER_SOURCE=caller.c  -DEXAMPLES=examples/  -DVERSION=x.y.z
# The ANSI code page is that of TRAVOLEN_WINE_LOCALE, as for every test.
cmake_minimum_required(VERSION 3.25)

set(prefix ${SCRATCH}/wineprefix)
set(wine_env ${CMAKE_COMMAND} -E env WINEPREFIX=${prefix} TRAVOLEN_WINEPREFIX=${prefix})

# Ends the prefix's Wine server, also when the test fails.
function(stop_wine)
  execute_process(COMMAND ${wine_env} wineserver -k INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  execute_process(COMMAND ${wine_env} wineserver -w INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
endfunction()
function(fail)
  stop_wine()
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# Runs a program of the package under Wine; its output goes to files, so that
# no Wine process holds a pipe of the test open.
function(run_windows name)
  execute_process(COMMAND ${wine_env} ${WRAPPER} ${ARGN}
                  INPUT_FILE /dev/null OUTPUT_FILE ${SCRATCH}/${name}.out ERROR_FILE ${SCRATCH}/${name}.err
                  RESULT_VARIABLE rc)
  file(READ ${SCRATCH}/${name}.err err)
  if(NOT rc EQUAL 0)
    fail("${name}: exit ${rc}:\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()
function(expect_same name got expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${got} ${expected} RESULT_VARIABLE differ)
  if(differ)
    fail("${name} wrote ${got}, which differs from ${expected}")
  endif()
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

# --- the package --------------------------------------------------------------
execute_process(COMMAND ${CPACK} -G ZIP -B ${SCRATCH}/cpack WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB zip ${SCRATCH}/cpack/*.zip)
if(NOT rc EQUAL 0 OR NOT zip)
  message(FATAL_ERROR "cpack made no ZIP package:\n${out}")
endif()

# --- a fresh prefix, with the package unpacked into it ------------------------
file(MAKE_DIRECTORY ${prefix})
execute_process(COMMAND ${wine_env} wineserver -p INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
execute_process(COMMAND ${wine_env} ${WRAPPER} wineboot --init
                INPUT_FILE /dev/null OUTPUT_FILE ${SCRATCH}/wineboot.out ERROR_FILE ${SCRATCH}/wineboot.err)
if(NOT EXISTS ${prefix}/drive_c)
  fail("wineboot made no drive C in ${prefix}")
endif()
file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${prefix}/drive_c)
file(GLOB package ${prefix}/drive_c/travolen-*)
if(NOT package)
  fail("the package holds no travolen-* folder")
endif()

set(wanted bin/TRAVOLEN.dll bin/PELKARIN.dll bin/travolen.exe lib/libTRAVOLEN.dll.a lib/libPELKARIN.dll.a
           lib/TRAVOLEN.def lib/PELKARIN.def include/travolen.h include/pelkarin.h include/travolen.cpy
           share/travolen/form.schema.json README.md)
foreach(file IN LISTS wanted)
  if(NOT EXISTS ${package}/${file})
    fail("the package lacks ${file}")
  endif()
endforeach()

# Stripped, and with the project's version in the version resource (whose
# strings are UTF-16LE).
foreach(binary bin/TRAVOLEN.dll bin/PELKARIN.dll bin/travolen.exe)
  execute_process(COMMAND ${OBJDUMP} -t ${package}/${binary} OUTPUT_VARIABLE symbols)
  if(NOT symbols MATCHES "no symbols")
    fail("${binary} is not stripped")
  endif()
  file(READ ${package}/${binary} bytes HEX)
  set(utf16 "")
  foreach(text "FileVersion" "${VERSION}")
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
    string(APPEND utf16 "${hex}")
    # The value follows its key, aligned to 4 bytes: NULs in between.
    if(text STREQUAL "FileVersion")
      string(APPEND utf16 "(0000)+")
    endif()
  endforeach()
  if(NOT bytes MATCHES "${utf16}")
    fail("${binary} has no version resource with FileVersion ${VERSION}")
  endif()
endforeach()

# PELKARIN.def names the DLL's exports, no more and no fewer.
file(STRINGS ${package}/lib/PELKARIN.def def_lines REGEX "^[ \t]+[A-Za-z_]")
set(def_names)
foreach(line IN LISTS def_lines)
  string(STRIP "${line}" line)
  list(APPEND def_names ${line})
endforeach()
list(SORT def_names)
execute_process(COMMAND ${OBJDUMP} -p ${package}/bin/PELKARIN.dll OUTPUT_VARIABLE dump)
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [A-Za-z_][A-Za-z0-9_]*" entries "${dump}")
set(exported)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE ".*\\] " "" entry "${entry}")
  list(APPEND exported ${entry})
endforeach()
list(SORT exported)
if(NOT def_names STREQUAL exported)
  fail("PELKARIN.def names ${def_names}; PELKARIN.dll exports ${exported}")
endif()

# --- the packaged command -----------------------------------------------------
foreach(case "order-entry.json|order-entry.fixed.cpy|"
             "customer-inquiry.json|customer-inquiry.attr-names.sjis.cpy|--form-names|--attribute-names|-e|shift_jis")
  string(REPLACE "|" ";" case "${case}")
  list(POP_FRONT case form expected)
  file(COPY ${EXAMPLES}/${form} DESTINATION ${SCRATCH}/forms)
  run_windows(travolen.exe ${package}/bin/travolen.exe ${case} -o ${SCRATCH}/${expected} ${SCRATCH}/forms/${form})
  expect_same(travolen.exe ${SCRATCH}/${expected} ${EXAMPLES}/expected/${expected})
endforeach()

# A Japanese file name and a national prefix, as a user types them: they reach
# the packaged command whole under any ANSI code page. The form names the
# record, so the bytes are those of the expected copybook; a national prefix
# on the form's single-byte names is warned about (detail -8).
file(COPY_FILE ${EXAMPLES}/customer-inquiry.json ${SCRATCH}/forms/顧客照会.json)
run_windows(travolen.exe ${package}/bin/travolen.exe --form-names --prefix 画面 --prefix-national
            -o ${SCRATCH}/出力.cpy ${SCRATCH}/forms/顧客照会.json)
if(NOT err MATCHES "warning: [^\n]*detail -8")
  fail("travolen.exe gave no prefix warning for 顧客照会.json:\n${err}")
endif()
expect_same(travolen.exe ${SCRATCH}/出力.cpy ${EXAMPLES}/expected/customer-inquiry.prefix-national.cpy)

# --- a caller built against the packaged files --------------------------------
set(caller ${package}/bin/caller.exe)
execute_process(COMMAND ${CC} -std=c11 -DCALLER_LINKED -I${package}/include ${CALLER_SOURCE} -o ${caller}
                        -L${package}/lib -lTRAVOLEN -lshell32 -static-libgcc
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the caller does not build against the package:\n${err}")
endif()
run_windows(caller.exe ${caller} ${SCRATCH}/caller.cpy ${SCRATCH}/forms/order-entry.json)
expect_same(caller.exe ${SCRATCH}/caller.cpy ${EXAMPLES}/expected/order-entry.fixed.cpy)

stop_wine()
