# Runs the travolen command once and checks what it did, byte for byte.
#
#   cmake -DCMD=<program|...> -DARGS=<arg|...> -DWORKDIR=<dir> -DEXPECT_EXIT=<n>
#         [-DEXPECTED=<file>] [-DOUT=<file>] [-DOLD=<text>]
#         [-DSTDERR_REGEX=<re>] [-DSTDERR_EMPTY=1] [-DSTDOUT_REGEX=<re>]
#         -DSCRATCH=<dir> -P run_case.cmake
#
# CMD may start with an emulator (wine) before the program. Lists use "|"
# between their elements. With OUT the command gets "-o OUT": on success OUT
# must equal EXPECTED and standard output must be empty; on failure OUT must
# be absent (or still hold OLD, written there before the run) and no
# temporary file may be left beside it. Without OUT standard output must
# equal EXPECTED when EXPECTED is given.
cmake_minimum_required(VERSION 3.25)

foreach(required CMD WORKDIR EXPECT_EXIT SCRATCH)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_case: ${required} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" command "${CMD}")
set(arguments)
if(DEFINED ARGS AND NOT ARGS STREQUAL "")
  string(REPLACE "|" ";" arguments "${ARGS}")
endif()

file(MAKE_DIRECTORY "${SCRATCH}")
set(stdout_file "${SCRATCH}/stdout")
set(stderr_file "${SCRATCH}/stderr")
file(REMOVE "${stdout_file}" "${stderr_file}")

if(DEFINED OUT)
  file(GLOB leftovers "${OUT}.tmp*")
  file(REMOVE "${OUT}" ${leftovers})
  if(DEFINED OLD)
    file(WRITE "${OUT}" "${OLD}")
  endif()
  list(PREPEND arguments -o "${OUT}")
endif()

execute_process(COMMAND ${command} ${arguments}
                WORKING_DIRECTORY "${WORKDIR}"
                OUTPUT_FILE "${stdout_file}"
                ERROR_FILE "${stderr_file}"
                RESULT_VARIABLE status)
file(READ "${stderr_file}" stderr_text)
file(READ "${stdout_file}" stdout_text)

set(failures)
if(NOT status STREQUAL "${EXPECT_EXIT}")
  list(APPEND failures "exit status ${status}, expected ${EXPECT_EXIT}")
endif()
if(DEFINED STDERR_REGEX AND NOT stderr_text MATCHES "${STDERR_REGEX}")
  list(APPEND failures "standard error does not match \"${STDERR_REGEX}\"")
endif()
if(STDERR_EMPTY AND NOT stderr_text STREQUAL "")
  list(APPEND failures "standard error is not empty")
endif()
if(DEFINED STDOUT_REGEX AND NOT stdout_text MATCHES "${STDOUT_REGEX}")
  list(APPEND failures "standard output does not match \"${STDOUT_REGEX}\"")
endif()

# Error and warning messages are one line each.
string(REGEX MATCHALL "\n" newlines "${stderr_text}")
list(LENGTH newlines stderr_lines)
if(NOT EXPECT_EXIT STREQUAL "0" AND NOT stderr_text MATCHES "\n$")
  list(APPEND failures "standard error does not end its message with a newline")
endif()
if(EXPECT_EXIT STREQUAL "1" AND NOT stderr_lines EQUAL 1)
  list(APPEND failures "standard error holds ${stderr_lines} lines, expected one")
endif()

macro(compare_bytes actual what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${actual}" "${EXPECTED}"
                  RESULT_VARIABLE differ)
  if(differ)
    list(APPEND failures "${what} differs from ${EXPECTED} (kept as ${SCRATCH}/actual)")
    file(COPY_FILE "${actual}" "${SCRATCH}/actual")
  endif()
endmacro()

if(DEFINED OUT)
  file(GLOB leftovers "${OUT}.tmp*")
  if(leftovers)
    list(APPEND failures "temporary files left behind: ${leftovers}")
  endif()
  if(status STREQUAL "0")
    if(NOT stdout_text STREQUAL "")
      list(APPEND failures "standard output is not empty with -o")
    endif()
    if(NOT EXISTS "${OUT}")
      list(APPEND failures "${OUT} was not written")
    elseif(DEFINED EXPECTED)
      compare_bytes("${OUT}" "the output file")
    endif()
  elseif(DEFINED OLD)
    if(NOT EXISTS "${OUT}")
      list(APPEND failures "${OUT} was removed by a failed run")
    else()
      file(READ "${OUT}" kept)
      if(NOT kept STREQUAL OLD)
        list(APPEND failures "${OUT} was changed by a failed run")
      endif()
    endif()
  elseif(EXISTS "${OUT}")
    list(APPEND failures "${OUT} exists after a failed run")
  endif()
elseif(DEFINED EXPECTED)
  compare_bytes("${stdout_file}" "standard output")
elseif(NOT status STREQUAL "0" AND NOT stdout_text STREQUAL "")
  list(APPEND failures "a failed run wrote to standard output")
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "travolen ${arguments}:\n  ${text}\nstandard error was:\n${stderr_text}")
endif()
