# Fails unless the shared library at LIBRARY defines exactly one dynamic
# function symbol, frreccr. Run with -DNM=... -DLIBRARY=... -P.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(functions "")
foreach(line IN LISTS lines)
  # "address type name": code symbols are T, W or i (either case).
  if(line MATCHES "^[0-9a-fA-F]* +([TtWwi]) +(.+)$")
    list(APPEND functions "${CMAKE_MATCH_2}")
  endif()
endforeach()
if(NOT functions STREQUAL "frreccr")
  message(FATAL_ERROR "${LIBRARY} exports the functions [${functions}]; expected frreccr alone")
endif()
message(STATUS "${LIBRARY} exports frreccr alone")
