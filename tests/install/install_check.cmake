# Steps of the installation tests, run with cmake -P:
#   STEP=stage         install BUILD_DIR into STAGE (a fresh folder)
#   STEP=pkg_config    compile CALLER_SOURCE with the flags of pkg-config
#   STEP=find_package  configure and build the project PROJECT with find_package
# The two caller steps then run the caller and the installed command on each
# of FORMS ("|"-separated) and require the same output, byte for byte.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    string(REPLACE ";" " " shown "${ARGN}")
    message(FATAL_ERROR "failed (${failed}): ${shown}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# The staged libraries are not in the system's search path.
set(ENV{LD_LIBRARY_PATH} "${STAGE}/${LIBDIR}")

function(compare_with_command caller)
  string(REPLACE "|" ";" forms "${FORMS}")
  foreach(form IN LISTS forms)
    get_filename_component(name ${form} NAME_WE)
    set(expected ${WORK}/${name}.command.out)
    set(got ${WORK}/${name}.caller.out)
    file(REMOVE ${expected} ${got})
    foreach(pair "${STAGE}/${BINDIR}/travolen|${expected}" "${caller}|${got}")
      string(REPLACE "|" ";" pair "${pair}")
      list(GET pair 0 program)
      list(GET pair 1 output)
      execute_process(COMMAND ${program} ${form} OUTPUT_FILE ${output} RESULT_VARIABLE failed ERROR_VARIABLE err)
      if(failed)
        message(FATAL_ERROR "${program} ${form} failed (${failed}): ${err}")
      endif()
    endforeach()
    file(SIZE ${expected} size)
    if(size EQUAL 0)
      message(FATAL_ERROR "the travolen command wrote nothing for ${form}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${expected} ${got} RESULT_VARIABLE differ)
    if(differ)
      message(FATAL_ERROR "${caller} and the travolen command differ on ${form}: ${got} ${expected}")
    endif()
  endforeach()
  # A refused form: the services' message reaches the caller.
  file(WRITE ${WORK}/refused.json "{\"items\": [{\"level\": 1, \"colour\": 1}]}")
  execute_process(COMMAND ${caller} ${WORK}/refused.json RESULT_VARIABLE failed ERROR_VARIABLE err)
  set(said "caller: open failed, detail -48: ${WORK}/refused.json:1:25: item 1: unknown key \"colour\"\n")
  if(NOT failed EQUAL 1 OR NOT err STREQUAL said)
    message(FATAL_ERROR "a refused form gave exit ${failed} and\n${err}\nnot\n${said}")
  endif()
endfunction()

# Each caller step has a folder of its own, as the steps may run at the same time.
set(work_root ${WORK})
set(WORK ${WORK}/${STEP})

separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")

if(STEP STREQUAL "stage")
  file(REMOVE_RECURSE ${STAGE} ${work_root})
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE})
  foreach(file include/travolen.h include/pelkarin.h ${BINDIR}/travolen ${LIBDIR}/pkgconfig/travolen.pc
               ${LIBDIR}/cmake/travolen/travolenConfig.cmake ${LIBDIR}/libtravolen.so ${LIBDIR}/libtravolen.so.1
               ${LIBDIR}/libpelkarin.so ${LIBDIR}/libpelkarin.so.1)
    if(NOT EXISTS ${STAGE}/${file})
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  # The record library needs the services by their soname.
  find_program(READELF readelf REQUIRED)
  run(${READELF} -d ${STAGE}/${LIBDIR}/libtravolen.so.1)
  if(NOT run_output MATCHES "NEEDED[^\n]*libpelkarin\\.so\\.1" OR NOT run_output MATCHES "SONAME[^\n]*libtravolen\\.so\\.1")
    message(FATAL_ERROR "libtravolen.so.1 lacks its soname or its need of libpelkarin.so.1:\n${run_output}")
  endif()

elseif(STEP STREQUAL "pkg_config")
  find_program(PKG_CONFIG pkg-config REQUIRED)
  # Only the staged package is seen.
  set(ENV{PKG_CONFIG_LIBDIR} "${STAGE}/${LIBDIR}/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  run(${PKG_CONFIG} --cflags --libs travolen)
  separate_arguments(pc_flags UNIX_COMMAND "${run_output}")
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  run(${C_COMPILER} ${c_flags} ${CALLER_SOURCE} ${pc_flags} ${link_flags} -o ${WORK}/pc-caller)
  compare_with_command(${WORK}/pc-caller)

elseif(STEP STREQUAL "find_package")
  set(build ${WORK}/build)
  file(REMOVE_RECURSE ${WORK})
  run(${CMAKE_COMMAND} -S ${PROJECT} -B ${build} -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${STAGE}
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_C_COMPILER=${C_COMPILER}
      "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}" -DCALLER_SOURCE=${CALLER_SOURCE})
  run(${CMAKE_COMMAND} --build ${build})
  compare_with_command(${build}/caller)

else()
  message(FATAL_ERROR "unknown STEP ${STEP}")
endif()
