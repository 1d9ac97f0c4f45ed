# What users find beside the library: the COBOL copybook of the control block
# beside travolen.h, the JSON Schema of the form format, and on Linux the
# manual page and the bash completion of the command.
install(FILES ${PROJECT_SOURCE_DIR}/include/travolen.cpy DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/share/travolen/form.schema.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/travolen)
if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/share/man/man1/travolen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/share/bash-completion/completions/travolen
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/windows_package.cmake)
