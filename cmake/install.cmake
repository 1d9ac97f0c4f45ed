# Installation as users of a C library expect: the headers travolen.h and
# pelkarin.h, both shared libraries with their sonames and links, the
# copybook library (headers under copybook/ and its archive), the
# travolen command, a pkg-config file (travolen.pc), a CMake package
# (find_package(travolen) gives travolen::travolen, the command as
# travolen::command and travolen_generate_copybooks()), a make fragment with
# the pattern rule for copybooks, and the documentation.
include(CMakePackageConfigHelpers)

set(TRAVOLEN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/travolen)

# The installed tree is relocatable: the record library finds the services
# beside it, and the command finds both from its own folder.
if(NOT WIN32)
  file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(travolen PROPERTIES INSTALL_RPATH "$ORIGIN")
  set_target_properties(travolen_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
endif()

# The copybook library is a static archive; the platform layer's archive goes
# with it, since the copybook library's conversions are in it (its header is
# not installed: nothing outside the project includes it).
install(TARGETS travolen pelkarin travolen_copybook travolen_platform EXPORT travolenTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/copybook/include/copybook DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/travolen.h ${PROJECT_SOURCE_DIR}/pelkarin/include/pelkarin.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Windows: the module-definition file beside the import library, for
# callers whose tools make their own import library from it.
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/src/TRAVOLEN.def DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
# The command is exported too, as travolen::command, for builds that
# generate copybooks.
set_target_properties(travolen_cli PROPERTIES EXPORT_NAME command)
install(TARGETS travolen_cli EXPORT travolenTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The JSON Schema of the command's --layout=json.
install(FILES ${PROJECT_SOURCE_DIR}/share/travolen/layout.schema.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/travolen)

# CMake package.
install(EXPORT travolenTargets NAMESPACE travolen:: DESTINATION ${TRAVOLEN_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/travolenConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/travolenConfig.cmake
                              INSTALL_DESTINATION ${TRAVOLEN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/travolenConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/travolenConfig.cmake ${PROJECT_BINARY_DIR}/travolenConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/travolenGenerate.cmake
        DESTINATION ${TRAVOLEN_CMAKE_DIR})
# The same for make: a pattern rule that makes copybooks from form files.
install(FILES ${PROJECT_SOURCE_DIR}/share/travolen/travolen.mk DESTINATION ${CMAKE_INSTALL_DATADIR}/travolen)

# pkg-config file; its prefix is found from where the file lies, so a staged
# or moved installation works too.
file(RELATIVE_PATH pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
set(PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE ${CMAKE_INSTALL_${dir}})
    set(PC_${dir} ${CMAKE_INSTALL_${dir}})
  else()
    set(PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
if(WIN32)
  set(PC_LIBS "-lTRAVOLEN -lPELKARIN")
else()
  set(PC_LIBS "-ltravolen -lpelkarin")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/travolen.pc.in ${PROJECT_BINARY_DIR}/travolen.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/travolen.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

include(${CMAKE_CURRENT_LIST_DIR}/install_kits.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)

# Tests of the installed tree (native builds only).
if(TRAVOLEN_TESTS AND NOT CMAKE_CROSSCOMPILING)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${PROJECT_BINARY_DIR}/tests/install)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/build_integration ${PROJECT_BINARY_DIR}/tests/build_integration)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/readme ${PROJECT_BINARY_DIR}/tests/readme)
endif()
