# Installs the cross build into a staging folder and builds the C caller the
# way a caller that links rather than loads would: against the installed
# header and import library, and against an import library that dlltool
# makes from the installed TRAVOLEN.def. Both programs, run from the staged
# bin folder, must write the expected copybook.
#
#   -DBUILD_DIR=...  the cross build     -DSTAGE=...     the staging folder
#   -DCC=...         the i686 C compiler -DDLLTOOL=...   the i686 dlltool
#   -DCALLER_SOURCE=caller.c             -DEMULATOR=a|b  how to start a program
#   -DFORM=... -DEXPECTED=...            run in the current directory
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()

foreach(file bin/TRAVOLEN.dll bin/PELKARIN.dll include/travolen.h lib/libTRAVOLEN.dll.a lib/TRAVOLEN.def)
  if(NOT EXISTS ${STAGE}/${file})
    message(FATAL_ERROR "the installation lacks ${file}")
  endif()
endforeach()

# An import library of the caller's own, from the installed module-definition file.
file(MAKE_DIRECTORY ${STAGE}/own)
execute_process(COMMAND ${DLLTOOL} --kill-at --input-def ${STAGE}/lib/TRAVOLEN.def --dllname TRAVOLEN.dll
                        --output-lib ${STAGE}/own/libTRAVOLEN.dll.a
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dlltool on the installed TRAVOLEN.def failed:\n${err}")
endif()

string(REPLACE "|" ";" emulator "${EMULATOR}")
foreach(lib_dir lib own)
  set(program ${STAGE}/bin/caller-${lib_dir}.exe)
  execute_process(COMMAND ${CC} -std=c11 -DCALLER_LINKED -I${STAGE}/include ${CALLER_SOURCE} -o ${program}
                          -L${STAGE}/${lib_dir} -lTRAVOLEN -lshell32 -static-libgcc
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the caller does not build against ${STAGE}/${lib_dir}:\n${err}")
  endif()
  set(output ${STAGE}/caller-${lib_dir}.cpy)
  execute_process(COMMAND ${emulator} ${program} ${output} ${FORM} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "caller-${lib_dir}.exe exited with ${rc}:\n${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${output} ${EXPECTED} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "caller-${lib_dir}.exe wrote ${output}, which differs from ${EXPECTED}")
  endif()
endforeach()
