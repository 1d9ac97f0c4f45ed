# read_example_cases(<cases-file> <prefix>)
#
# Reads the table of example cases (examples/expected/cases.txt): one case a
# line, the expected copybook, the form file, what standard error carries
# ("-", "warning", "sjis=N" or "warning,sjis=N"), then the options of the
# command; blank lines and lines starting with "#" are skipped. Sets, in the
# caller's scope:
#   <prefix>            the case numbers, 0, 1, ...
#   <prefix>_<n>_EXPECTED, <prefix>_<n>_FORM
#   <prefix>_<n>_WARNING  1 when standard error carries the warning of a prefix of the other kind, else 0
#   <prefix>_<n>_UNREADABLE  the number of findings of Shift_JIS characters GnuCOBOL cannot read
#   <prefix>_<n>_OPTIONS  the options as a list (empty for none)
# Editing the file reconfigures the build, so the tests follow it.
function(read_example_cases cases_file prefix)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cases_file})
  file(STRINGS ${cases_file} case_lines ENCODING UTF-8)
  set(numbers)
  set(n 0)
  foreach(line IN LISTS case_lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    string(STRIP "${line}" line)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields expected form stderr_kind)
    set(warning 0)
    if(stderr_kind MATCHES "^warning")
      set(warning 1)
    endif()
    set(unreadable 0)
    if(stderr_kind MATCHES "sjis=([0-9]+)$")
      set(unreadable ${CMAKE_MATCH_1})
    endif()
    set(${prefix}_${n}_UNREADABLE ${unreadable} PARENT_SCOPE)
    set(${prefix}_${n}_EXPECTED ${expected} PARENT_SCOPE)
    set(${prefix}_${n}_FORM ${form} PARENT_SCOPE)
    set(${prefix}_${n}_WARNING ${warning} PARENT_SCOPE)
    set(${prefix}_${n}_OPTIONS "${fields}" PARENT_SCOPE)
    list(APPEND numbers ${n})
    math(EXPR n "${n} + 1")
  endforeach()
  set(${prefix} ${numbers} PARENT_SCOPE)
endfunction()
