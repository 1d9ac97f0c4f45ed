# travolen_generate_copybooks(<target>
#     FORMS <form-file>...
#     [OUTPUT_DIR <dir>]           default: ${CMAKE_CURRENT_BINARY_DIR}/copybooks
#     [OPTIONS <option>...]        options of the travolen command, e.g. --form-names -e shift_jis
#     [COPYBOOKS <variable>])      set to the list of the copybooks' paths
#
# Makes the custom target <target>, which writes one copybook per form at
# build time, <dir>/NAME.cpy, NAME being the form file's name up to its first
# period or space (as --output-dir names it), or the name that --record-name
# gives (one form only). A copybook is made again when its form, the options
# or the travolen command change; the command leaves a copybook whose bytes
# would stay the same untouched (its time stamp too), so Ninja recompiles no
# program that copies it. A target
# that copies the copybooks depends on <target> (add_dependencies), and a
# custom command on the files in <variable>.
#
# The command is the imported executable travolen::command of the package.
function(travolen_generate_copybooks target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_DIR;COPYBOOKS" "FORMS;OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "travolen_generate_copybooks: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_FORMS)
    message(FATAL_ERROR "travolen_generate_copybooks(${target}): no FORMS given")
  endif()
  if(NOT TARGET travolen::command)
    message(FATAL_ERROR "travolen_generate_copybooks: the target travolen::command is missing; find_package(travolen) first")
  endif()
  if(NOT arg_OUTPUT_DIR)
    set(arg_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/copybooks)
  endif()
  cmake_path(ABSOLUTE_PATH arg_OUTPUT_DIR BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} NORMALIZE)

  # --record-name NAME (or --record-name=NAME) names the one copybook.
  set(record_name "")
  list(FIND arg_OPTIONS --record-name at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET arg_OPTIONS ${at} record_name)
  endif()
  foreach(option IN LISTS arg_OPTIONS)
    if(option MATCHES "^--record-name=(.+)$")
      set(record_name ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(LENGTH arg_FORMS form_count)
  if(record_name AND form_count GREATER 1)
    message(FATAL_ERROR "travolen_generate_copybooks(${target}): --record-name names one form only; call it once per form")
  endif()

  set(copybooks "")
  foreach(form IN LISTS arg_FORMS)
    cmake_path(ABSOLUTE_PATH form BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    if(record_name)
      set(name ${record_name})
    else()
      cmake_path(GET form FILENAME name)
      string(REGEX REPLACE "[. ].*$" "" name "${name}")
    endif()
    if(name STREQUAL "")
      message(FATAL_ERROR "travolen_generate_copybooks(${target}): no record name can be made from ${form}; give --record-name")
    endif()
    set(copybook ${arg_OUTPUT_DIR}/${name}.cpy)
    if(copybook IN_LIST copybooks)
      message(FATAL_ERROR "travolen_generate_copybooks(${target}): two forms would write ${copybook}")
    endif()
    list(APPEND copybooks ${copybook})
    add_custom_command(
      OUTPUT ${copybook}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUTPUT_DIR}
      COMMAND travolen::command ${arg_OPTIONS} -o ${copybook} ${form}
      DEPENDS ${form} travolen::command
      COMMENT "Generating copybook ${name}.cpy from ${form}"
      VERBATIM)
  endforeach()
  add_custom_target(${target} DEPENDS ${copybooks})
  if(arg_COPYBOOKS)
    set(${arg_COPYBOOKS} ${copybooks} PARENT_SCOPE)
  endif()
endfunction()
