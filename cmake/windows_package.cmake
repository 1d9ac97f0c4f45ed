# The Windows kit: a version resource in TRAVOLEN.dll, PELKARIN.dll and
# travolen.exe, the module-definition file of PELKARIN.dll beside that of
# TRAVOLEN.dll, the README with a short one for Windows beside it, the
# licence, and a ZIP package of the installed tree made by CPack (cpack -G
# ZIP in the build folder), with stripped binaries.
if(NOT WIN32)
  return()
endif()

enable_language(RC)

# add_version_resource(target file description type)
function(add_version_resource target file description type)
  set(VERSION_FILE ${file})
  set(VERSION_DESCRIPTION ${description})
  set(VERSION_FILE_TYPE ${type})
  get_filename_component(VERSION_INTERNAL_NAME ${file} NAME_WE)
  set(rc ${PROJECT_BINARY_DIR}/version/${target}.rc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
add_version_resource(travolen TRAVOLEN.dll "TRAVOLEN record library: COBOL records from form definitions" VFT_DLL)
add_version_resource(pelkarin PELKARIN.dll "PELKARIN form-definition services" VFT_DLL)
if(TARGET travolen_cli)
  add_version_resource(travolen_cli travolen.exe "travolen command: COBOL records from form definitions" VFT_APP)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/pelkarin/PELKARIN.def DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/share/windows/README-Windows.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME travolen)
set(CPACK_PACKAGE_VENDOR "TRAVOLEN")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win32)
set(CPACK_PACKAGE_FILE_NAME travolen-${PROJECT_VERSION}-win32)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
