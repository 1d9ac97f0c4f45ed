# Steps of the COBOL tests, run with cmake -P:
#   STEP=offsets  build PROGRAM_SOURCE with -D BITS=BITS and compare what it
#                 prints with EXPECTED
#   STEP=sample   build the sample PROGRAM_SOURCE into PROGRAM, linked with
#                 -ltravolen from LIBRARY_DIR
#   STEP=run      run PROGRAM on FORM with OPTIONS ("|"-separated); its
#                 standard output must equal EXPECTED byte for byte
#   STEP=refused  run PROGRAM on FORM, which the services refuse: exit 1 and
#                 the detail code on standard error, nothing on standard output
# Building needs COBC, INCLUDE_DIR (where travolen.cpy is), C_FLAGS and
# LINK_FLAGS (those of the library's build) and SCRATCH.
cmake_minimum_required(VERSION 3.25)

function(cobc_build source program)
  file(MAKE_DIRECTORY ${SCRATCH})
  separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
  separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")
  set(pass)
  foreach(flag IN LISTS c_flags)
    list(APPEND pass -A ${flag})
  endforeach()
  foreach(flag IN LISTS link_flags)
    list(APPEND pass -Q ${flag})
  endforeach()
  execute_process(COMMAND ${COBC} -x -I ${INCLUDE_DIR} ${pass} ${ARGN} ${source} -o ${program}
                  WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "cobc failed on ${source}:\n${out}")
  endif()
endfunction()

if(STEP STREQUAL "offsets")
  cobc_build(${PROGRAM_SOURCE} ${SCRATCH}/offsets -D BITS=${BITS})
  execute_process(COMMAND ${SCRATCH}/offsets RESULT_VARIABLE failed OUTPUT_VARIABLE got ERROR_VARIABLE err)
  file(READ ${EXPECTED} want)
  if(failed OR NOT got STREQUAL want)
    message(FATAL_ERROR "the copybook's layout (${BITS}-bit) is\n${got}${err}\nnot\n${want}")
  endif()
elseif(STEP STREQUAL "sample")
  # A static call, so that frreccr is resolved by the linker from -ltravolen
  # instead of being looked up as a COBOL module at run time.
  cobc_build(${PROGRAM_SOURCE} ${PROGRAM} -fstatic-call -L ${LIBRARY_DIR} -ltravolen)
elseif(STEP STREQUAL "run")
  string(REPLACE "|" ";" options "${OPTIONS}")
  file(REMOVE ${OUTPUT})
  execute_process(COMMAND ${PROGRAM} ${FORM} ${options} OUTPUT_FILE ${OUTPUT}
                  RESULT_VARIABLE failed ERROR_VARIABLE err)
  if(failed)
    message(FATAL_ERROR "the sample failed (${failed}) on ${FORM} ${options}:\n${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "the sample wrote ${OUTPUT}, which differs from ${EXPECTED}")
  endif()
elseif(STEP STREQUAL "refused")
  execute_process(COMMAND ${PROGRAM} ${FORM} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT failed EQUAL 1 OR NOT err MATCHES "^convert: .*: detail -48\n$" OR NOT out STREQUAL "")
    message(FATAL_ERROR "a refused form gave exit ${failed}, output \"${out}\" and\n${err}")
  endif()
else()
  message(FATAL_ERROR "unknown STEP ${STEP}")
endif()
