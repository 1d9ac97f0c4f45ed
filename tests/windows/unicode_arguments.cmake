# travolen.exe takes its arguments from the wide command line: a Japanese
# file name, a Japanese output file and a national prefix arrive whole under
# any ANSI code page (that of TRAVOLEN_WINE_LOCALE; TRAVOLEN_EXPECT_ACP says
# which, 1252 when unset).
#
#   -DCOMMAND=a|b  how to start travolen.exe (the Wine runner first)
#   -DEXAMPLES=... the examples folder   -DSCRATCH=... a folder of its own
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" command "${COMMAND}")
set(code_page "$ENV{TRAVOLEN_EXPECT_ACP}")
if(code_page STREQUAL "")
  set(code_page 1252)
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

function(run name)
  execute_process(COMMAND ${command} ${ARGN} INPUT_FILE /dev/null
                  OUTPUT_FILE ${SCRATCH}/${name}.out ERROR_FILE ${SCRATCH}/${name}.err RESULT_VARIABLE rc)
  file(READ ${SCRATCH}/${name}.err err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} (code page ${code_page}): exit ${rc}:\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The form's own names and a national prefix: the file's name does not name
# the record, so the bytes are those of the expected copybook.
file(COPY_FILE ${EXAMPLES}/customer-inquiry.json ${SCRATCH}/顧客照会.json)
run(prefix --form-names --prefix 画面 --prefix-national -o ${SCRATCH}/出力.cpy ${SCRATCH}/顧客照会.json)
if(NOT err MATCHES ": warning: [^\n]*\\(detail -8: ")
  message(FATAL_ERROR "no prefix warning (code page ${code_page}):\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/出力.cpy
                        ${EXAMPLES}/expected/customer-inquiry.prefix-national.cpy RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "出力.cpy (code page ${code_page}) differs from customer-inquiry.prefix-national.cpy")
endif()

# The record named after a Japanese file name: in code page 932 it is named
# 受注 (written in UTF-8 with utf-8-le); in 1252, which cannot write the
# name, it is named FORM-RECORD, with a warning. Every other line is that of the
# example's copybook.
file(COPY_FILE ${EXAMPLES}/order-entry.json ${SCRATCH}/受注.json)
run(file-name -e utf-8-le ${SCRATCH}/受注.json)
if(code_page STREQUAL "932")
  set(name "受注")
  set(warning "")
else()
  set(name "FORM-RECORD")
  set(warning "^travolen: warning: [^\n]*受注\\.json: the file's name cannot be written in the ANSI code page; the record is named FORM-RECORD \\(name it with --record-name NAME\\)\n$")
endif()
if(warning STREQUAL "" AND NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected standard error (code page ${code_page}):\n${err}")
elseif(NOT warning STREQUAL "" AND NOT err MATCHES "${warning}")
  message(FATAL_ERROR "no warning of the record's name (code page ${code_page}):\n${err}")
endif()
# The record of the order entry form named NAME: its first line is
# "       01  NAME." padded with spaces to 80 bytes, every other line that of
# the example's copybook.
function(expect_named_record output name)
  set(first "       01  ${name}.")
  string(LENGTH "${first}" used)
  math(EXPR pad "80 - ${used}")
  string(REPEAT " " ${pad} spaces)
  file(READ ${EXAMPLES}/expected/order-entry.fixed.cpy expected)
  string(FIND "${expected}" "\n" end)
  string(SUBSTRING "${expected}" ${end} -1 rest)
  file(READ ${output} got)
  if(NOT got STREQUAL "${first}${spaces}${rest}")
    message(FATAL_ERROR "the record of 受注.json (code page ${code_page}) is\n${got}")
  endif()
endfunction()
expect_named_record(${SCRATCH}/file-name.out "${name}")

# --record-name names it under any code page, without a warning.
run(record-name --record-name ORDER-FORM ${SCRATCH}/受注.json)
if(NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected standard error with --record-name (code page ${code_page}):\n${err}")
endif()
expect_named_record(${SCRATCH}/record-name.out ORDER-FORM)

# --output-dir names the file after the form's file name as typed: the last
# UTF-8 byte of 受 (E5 8F 97) is a lead byte of code page 932, which must not
# swallow the period that ends the name.
file(COPY_FILE ${EXAMPLES}/order-entry.json ${SCRATCH}/受.json)
run(output-dir --output-dir ${SCRATCH}/out ${SCRATCH}/受.json)
if(NOT EXISTS ${SCRATCH}/out/受.cpy)
  file(GLOB made RELATIVE ${SCRATCH}/out ${SCRATCH}/out/*)
  message(FATAL_ERROR "--output-dir (code page ${code_page}) wrote [${made}], not 受.cpy")
endif()
