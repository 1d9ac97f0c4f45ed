# Checks the export and import tables of a module of the Windows build, as
# objdump -p prints them.
#
#   -DOBJDUMP=...        the i686 objdump
#   -DMODULE=...         the DLL or executable
#   -DEXPORTS=a;b        the names its export table must hold, and nothing else
#                        (empty: no export table at all)
#   -DANY_EXPORTS=1      the export table is not checked
#   -DIMPORTS=X.dll=f,g  for each DLL of the build that it may import: the
#                        functions it must import from it by name, and only those
#                        (X.dll alone: any functions)
# Every other DLL it imports must be one of Windows' own.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed (${rc})")
endif()
get_filename_component(module_name ${MODULE} NAME)
string(REPLACE ";" "\\;" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")

# Windows' own DLLs: what every Windows installation carries.
set(system_dll_regex "^(kernel32|ntdll|msvcrt|ucrtbase|user32|advapi32|shell32|ws2_32|api-ms-win-[a-z0-9-]+)\\.dll$")

set(section none)
set(current_dll "")
set(exported "")
set(imported_dlls "")
foreach(line IN LISTS lines)
  if(line MATCHES "^The Import Tables")
    set(section imports)
  elseif(line MATCHES "^The Export Tables")
    set(section exports)
  elseif(line MATCHES "^The Function Table|^PE File Base Relocations|^There is a debug directory")
    set(section none)
  elseif(section STREQUAL "imports" AND line MATCHES "^[ \t]*DLL Name: (.+)$")
    set(current_dll "${CMAKE_MATCH_1}")
    list(APPEND imported_dlls "${current_dll}")
    set(imports_of_${current_dll} "")
  elseif(section STREQUAL "imports" AND current_dll AND line MATCHES "^[ \t]*[0-9a-f]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_@]*)")
    list(APPEND imports_of_${current_dll} "${CMAKE_MATCH_1}")
  elseif(section STREQUAL "imports" AND current_dll AND line MATCHES "^[ \t]*[0-9a-f]+[ \t]+<none>[ \t]+([0-9a-f]+)")
    # imported by ordinal, not by name
    list(APPEND imports_of_${current_dll} "ordinal:${CMAKE_MATCH_1}")
  elseif(section STREQUAL "exports" AND line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(section export_names)
  elseif(section STREQUAL "export_names" AND line MATCHES "^[ \t]*\\[[ 0-9]+\\][ \t]+(.+)$")
    list(APPEND exported "${CMAKE_MATCH_1}")
  elseif(section STREQUAL "export_names" AND line STREQUAL "")
    set(section exports_done)
  endif()
endforeach()

set(faults "")

list(SORT exported)
set(expected_exports ${EXPORTS})
list(SORT expected_exports)
if(NOT ANY_EXPORTS AND NOT "${exported}" STREQUAL "${expected_exports}")
  list(APPEND faults "exports [${exported}], expected [${expected_exports}]")
endif()

# The DLLs of the build that the module may import, with their functions.
set(build_dlls "")
foreach(entry IN LISTS IMPORTS)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 dll)
  list(APPEND build_dlls "${dll}")
  list(LENGTH parts n)
  if(n GREATER 1)
    list(GET parts 1 functions)
    string(REPLACE "," ";" functions "${functions}")
    list(SORT functions)
    set(want_${dll} "${functions}")
    if(NOT dll IN_LIST imported_dlls)
      list(APPEND faults "no imports from ${dll}")
    endif()
  endif()
endforeach()

foreach(dll IN LISTS imported_dlls)
  string(TOLOWER "${dll}" lower)
  if(dll IN_LIST build_dlls)
    if(DEFINED want_${dll})
      set(got ${imports_of_${dll}})
      list(SORT got)
      if(NOT "${got}" STREQUAL "${want_${dll}}")
        list(APPEND faults "imports from ${dll} [${got}], expected [${want_${dll}}]")
      endif()
    endif()
  elseif(NOT lower MATCHES "${system_dll_regex}")
    list(APPEND faults "imports from ${dll}, which is neither Windows' own nor one of [${build_dlls}]")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${module_name}:\n  ${text}")
endif()
message(STATUS "${module_name}: exports [${exported}], imports from [${imported_dlls}]")
