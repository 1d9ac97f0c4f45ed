# Compiles a copybook inside a small program with cobc.
#
#   cmake -DCOBC=<cobc> -DCOPYBOOK=<file> -DSCRATCH=<dir> [-DLONG=1]
#         [-DRECORD=<data-name> -DEXPECT_LENGTH=<n>] -P cobc_check.cmake
#
# Without RECORD the program is only checked for syntax. With RECORD it is
# built and run, and must print the byte length of the record, EXPECT_LENGTH.
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY "${SCRATCH}")
set(flags)
if(LONG)
  list(APPEND flags -ftext-column=250)
endif()

# The copybook is copied under a short name, so that the COPY statement stays
# within the columns of the reference format whatever the path.
file(COPY_FILE "${COPYBOOK}" "${SCRATCH}/record.cpy")
set(program "${SCRATCH}/check.cob")
if(DEFINED RECORD)
  set(extra_storage "       01  RECORD-LENGTH PIC 9(5).\n")
  set(statements "           MOVE LENGTH OF ${RECORD} TO RECORD-LENGTH\n           DISPLAY RECORD-LENGTH\n")
else()
  set(extra_storage "")
  set(statements "")
endif()
file(WRITE "${program}"
"       IDENTIFICATION DIVISION.
       PROGRAM-ID. CHECKCPY.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY \"record.cpy\".
${extra_storage}       PROCEDURE DIVISION.
${statements}           STOP RUN.
")

if(NOT DEFINED RECORD)
  execute_process(COMMAND "${COBC}" -fsyntax-only ${flags} "${program}"
                  WORKING_DIRECTORY "${SCRATCH}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status)
    message(FATAL_ERROR "cobc rejects ${COPYBOOK}:\n${out}")
  endif()
  return()
endif()

execute_process(COMMAND "${COBC}" -x ${flags} -o "${SCRATCH}/check" "${program}"
                WORKING_DIRECTORY "${SCRATCH}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status)
  message(FATAL_ERROR "cobc cannot build a program with ${COPYBOOK}:\n${out}")
endif()
execute_process(COMMAND "${SCRATCH}/check" RESULT_VARIABLE status OUTPUT_VARIABLE printed
                ERROR_VARIABLE printed)
string(STRIP "${printed}" printed)
if(status OR NOT printed MATCHES "^0*${EXPECT_LENGTH}$")
  message(FATAL_ERROR "record ${RECORD} of ${COPYBOOK}: length printed \"${printed}\", "
                      "expected ${EXPECT_LENGTH}")
endif()
