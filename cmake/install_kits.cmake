# What users find beside the library: the COBOL copybook of the control block
# beside travolen.h, the JSON Schema of the form format, and on Linux the
# manual page and the bash completion of the command.
install(FILES ${PROJECT_SOURCE_DIR}/include/travolen.cpy DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/share/travolen/form.schema.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/travolen)
if(NOT WIN32)
  # The manual page names the installed files by their folders under the
  # prefix given at install time (cmake --install --prefix, CPack's), and is
  # installed compressed, as manual pages are.
  set(man_page ${PROJECT_BINARY_DIR}/man/travolen.1)
  set(man_dirs "")
  foreach(dir DATADIR DOCDIR INCLUDEDIR LIBDIR)
    if(IS_ABSOLUTE ${CMAKE_INSTALL_${dir}})
      string(APPEND man_dirs "set(MAN_${dir} \"${CMAKE_INSTALL_${dir}}\")\n")
    else()
      string(APPEND man_dirs "set(MAN_${dir} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_${dir}}\")\n")
    endif()
  endforeach()
  find_program(GZIP_PROGRAM gzip REQUIRED)
  install(CODE "${man_dirs}
    set(MAN_CMAKEDIR \"\${MAN_LIBDIR}/cmake/travolen\")
    configure_file(\"${PROJECT_SOURCE_DIR}/share/man/man1/travolen.1\" \"${man_page}\" @ONLY)
    execute_process(COMMAND \"${GZIP_PROGRAM}\" -9nkf \"${man_page}\" COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/share/bash-completion/completions/travolen
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()

# The documentation: the README, the licence, the example forms and the
# COBOL sample (PREFIX/share/doc/travolen; on Windows the README and the
# licence lie at the top of the package instead).
if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
file(GLOB example_forms ${PROJECT_SOURCE_DIR}/examples/*.json)
install(FILES ${example_forms} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/examples/cobol/convert.cob DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/cobol)

include(${CMAKE_CURRENT_LIST_DIR}/windows_package.cmake)
