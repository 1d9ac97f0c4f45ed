# Shows that the word list of one dialect agrees with cobc: every word of the
# list is one that `cobc -std=DIALECT --list-reserved` reports, every word
# that it reports as reserved outside any context is in the list, and the few
# that are left out on purpose are words cobc takes as a data-name.
#   cmake -DCOBC=cobc -DDIALECT=name -DLIST=file.words -DSCRATCH=dir -P reserved_lists.cmake
# Prints "SKIPPED: ..." (the test's skip pattern) when cobc is missing.
cmake_policy(VERSION 3.25)
if(NOT COBC)
  message("SKIPPED: cobc is not installed; the word list of ${DIALECT} is not compared")
  return()
endif()

execute_process(COMMAND ${COBC} -std=${DIALECT} --list-reserved OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cobc -std=${DIALECT} --list-reserved failed")
endif()

# The listing: a header line, then "WORD   Yes|No [(Context sensitive)|(aliased ...)]",
# then the obsolete context-sensitive words, then the internal registers.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(listed)
set(always_reserved)
set(section words)
foreach(line IN LISTS lines)
  if(line MATCHES "^Reserved Words")
    set(section words)
  elseif(line MATCHES "^Extra \\(obsolete\\)")
    set(section obsolete)
  elseif(line MATCHES "^Internal registers")
    set(section registers)
  elseif(line MATCHES "^([A-Z0-9][A-Z0-9-]*)( +(.*))?$" AND NOT section STREQUAL registers)
    set(word ${CMAKE_MATCH_1})
    list(APPEND listed ${word})
    if(section STREQUAL words AND NOT CMAKE_MATCH_3 MATCHES "Context sensitive")
      list(APPEND always_reserved ${word})
    endif()
  endif()
endforeach()

file(STRINGS ${LIST} ours)
set(faults)
foreach(word IN LISTS ours)
  if(NOT word IN_LIST listed)
    list(APPEND faults "${word} is in the list but cobc does not report it")
  endif()
endforeach()

# Left out on purpose: FILLER, which the generator writes for unnamed entries
# and the check passes over; and words cobc reports but accepts as a
# data-name. Each of those is compiled as one, so that the exception is
# shown, not assumed.
set(left_out)
foreach(word IN LISTS always_reserved)
  if(NOT word IN_LIST ours AND NOT word STREQUAL "FILLER")
    list(APPEND left_out ${word})
  endif()
endforeach()
file(MAKE_DIRECTORY ${SCRATCH})
foreach(word IN LISTS left_out)
  file(WRITE ${SCRATCH}/${word}.cob
       "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. PROBE.\n       DATA DIVISION.\n"
       "       WORKING-STORAGE SECTION.\n       01  R.\n           05  ${word} PIC X.\n"
       "       PROCEDURE DIVISION.\n           MOVE SPACE TO ${word}.\n           STOP RUN.\n")
  execute_process(COMMAND ${COBC} -std=${DIALECT} -fsyntax-only ${SCRATCH}/${word}.cob
                  RESULT_VARIABLE rejected OUTPUT_QUIET ERROR_QUIET)
  if(rejected)
    list(APPEND faults "${word} is reserved for cobc -std=${DIALECT} but missing from the list")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${LIST}:\n${text}")
endif()
list(LENGTH ours count)
message(STATUS "${DIALECT}: ${count} words agree with cobc; left out as cobc accepts them: ${left_out}")
