# One row of rule_cases.txt: the command warns at the expected place, --strict
# turns the warning into an error that writes nothing, and cobc rejects the
# copybook written with --no-check.
#   cmake -DCMD=travolen -DFORMS=dir -DFORM=file -DDIALECT=name -DOPTIONS=a|b
#         -DPLACE=L:C|file -DMESSAGE=regex [-DREFERENCE=data-name] -DCOBC=cobc|
#         -DSCRATCH=dir -P rule_case.cmake
# Prints "SKIPPED: ..." (the test's skip pattern) when cobc is missing, after
# the command's own checks have run.
cmake_minimum_required(VERSION 3.25)

set(options)
if(NOT OPTIONS STREQUAL "")
  string(REPLACE "|" ";" options "${OPTIONS}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

execute_process(COMMAND ${CMD} --dialect ${DIALECT} ${options} ${FORM} WORKING_DIRECTORY ${FORMS}
                RESULT_VARIABLE status OUTPUT_VARIABLE written ERROR_VARIABLE said)
if(PLACE STREQUAL "file")
  set(where "${FORM}")
else()
  set(where "${FORM}:${PLACE}")
endif()
string(REPLACE "." "\\." where_regex "${where}")
if(NOT status EQUAL 0 OR NOT said MATCHES "(^|\n)${where_regex}: warning: [^\n]*${MESSAGE}")
  message(FATAL_ERROR "expected exit 0 and a warning \"${where}: warning: ...${MESSAGE}\"; got exit ${status}:\n${said}")
endif()
if(written STREQUAL "")
  message(FATAL_ERROR "a warning must not keep the record from being written")
endif()

execute_process(COMMAND ${CMD} --dialect ${DIALECT} --strict ${options} -o ${SCRATCH}/strict.cpy ${FORM}
                WORKING_DIRECTORY ${FORMS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE said)
if(NOT status EQUAL 1 OR NOT said MATCHES "(^|\n)${where_regex}: error: [^\n]*${MESSAGE}" OR EXISTS ${SCRATCH}/strict.cpy)
  message(FATAL_ERROR "--strict: expected exit 1, the finding as an error and no output file; got exit ${status}:\n${said}")
endif()

execute_process(COMMAND ${CMD} --no-check ${options} -o ${SCRATCH}/record.cpy ${FORM}
                WORKING_DIRECTORY ${FORMS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE said)
if(NOT status EQUAL 0 OR NOT said STREQUAL "")
  message(FATAL_ERROR "--no-check: expected exit 0 and nothing on standard error; got exit ${status}:\n${said}")
endif()

if(NOT COBC)
  message("SKIPPED: cobc is not installed; the copybook of ${FORM} is not compiled")
  return()
endif()
set(statements "")
if(DEFINED REFERENCE AND NOT REFERENCE STREQUAL "")
  set(statements "           MOVE SPACE TO\n               ${REFERENCE}.\n")
endif()
file(WRITE ${SCRATCH}/check.cob
"       IDENTIFICATION DIVISION.
       PROGRAM-ID. CHECKCPY.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY \"record.cpy\".
       PROCEDURE DIVISION.
${statements}           STOP RUN.
")
set(flags)
if(OPTIONS MATCHES "--long-lines")
  list(APPEND flags -ftext-column=250)
endif()
execute_process(COMMAND ${COBC} -std=${DIALECT} -fsyntax-only ${flags} check.cob WORKING_DIRECTORY ${SCRATCH}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "cobc -std=${DIALECT} accepts the copybook of ${FORM}, so the warning is a false alarm")
endif()
