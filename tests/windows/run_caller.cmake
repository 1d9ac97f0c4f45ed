# Runs the C caller on one example form and compares what it wrote, byte for
# byte, with the expected copybook.
#
#   -DCALLER=a|b   the command that starts the caller (the emulator first)
#   -DFORM=...     the form file, relative to the working directory
#   -DOPTIONS=a|b  the caller's options
#   -DEXPECTED=... the expected copybook
#   -DOUTPUT=...   where the caller writes the record
#   -DWARNING=0|1  whether a prefix warning is due on standard error
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" caller "${CALLER}")
string(REPLACE "|" ";" options "${OPTIONS}")
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(REMOVE ${OUTPUT})

execute_process(COMMAND ${caller} ${OUTPUT} ${FORM} ${options}
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "caller exited with ${rc}:\n${err}${out}")
endif()
if(WARNING AND NOT err MATCHES "warning: detail -8")
  message(FATAL_ERROR "no prefix warning on standard error:\n${err}")
endif()
if(NOT WARNING AND NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected standard error:\n${err}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(READ ${OUTPUT} got HEX)
  file(READ ${EXPECTED} want HEX)
  string(LENGTH "${got}" got_len)
  string(LENGTH "${want}" want_len)
  # Name the first differing byte.
  set(i 0)
  while(i LESS got_len AND i LESS want_len)
    string(SUBSTRING "${got}" ${i} 2 g)
    string(SUBSTRING "${want}" ${i} 2 w)
    if(NOT g STREQUAL w)
      break()
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  math(EXPR at "${i} / 2")
  math(EXPR got_bytes "${got_len} / 2")
  math(EXPR want_bytes "${want_len} / 2")
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED} at byte ${at} "
                      "(${got_bytes} bytes written, ${want_bytes} expected)")
endif()
