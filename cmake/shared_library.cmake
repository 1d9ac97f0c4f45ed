# travolen_shared_library(target WINDOWS_NAME name VERSION_SCRIPT file)
#
# The settings both shared libraries share. On Windows the DLL is NAME.dll
# without a "lib" prefix. Elsewhere the library carries the project's version
# with the major version as its soname, exports only what its version script
# names, must resolve every symbol at link time, and is relinked when the
# version script changes. Clang links a sanitizer's run-time library into
# programs only, never into a shared library, whose calls into it are then
# resolved when it is loaded: there it cannot resolve every symbol itself.
function(travolen_shared_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "WINDOWS_NAME;VERSION_SCRIPT" "")
  if(WIN32)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${arg_WINDOWS_NAME} PREFIX "")
  else()
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
    target_link_options(${target} PRIVATE -Wl,--version-script=${arg_VERSION_SCRIPT})
    if(NOT (TRAVOLEN_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${arg_VERSION_SCRIPT})
  endif()
endfunction()
