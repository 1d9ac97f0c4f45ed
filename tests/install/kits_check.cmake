# Every file of FILES ("|"-separated, relative to STAGE) is installed, and
# none of them is empty.
string(REPLACE "|" ";" files "${FILES}")
foreach(file IN LISTS files)
  if(NOT EXISTS ${STAGE}/${file})
    message(FATAL_ERROR "the installation lacks ${file}")
  endif()
  file(SIZE ${STAGE}/${file} size)
  if(size EQUAL 0)
    message(FATAL_ERROR "the installed ${file} is empty")
  endif()
endforeach()
