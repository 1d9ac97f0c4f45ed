# Fails when a file of a folder of ROOT (the record library's src/) includes a
# header of a folder above its own. From the top down:
#   interface -> generate -> format -> state -> platform
# A folder may include its own headers and those of any folder below it.
set(layers interface generate format state platform)

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.h ${ROOT}/*.cpp)
set(faults "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder ${file})
  list(FIND layers ${folder} own)
  if(own LESS 0)
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" target "${header}")
    list(FIND layers "${target}" other)
    if(other GREATER_EQUAL 0 AND other LESS own)
      string(APPEND faults "  ${file} includes ${header}: ${target}/ lies above ${folder}/\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "upward includes in ${ROOT}:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files of ${ROOT} include downwards only")
