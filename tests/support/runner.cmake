# The command-level tests run through one Python runner (runner.py beside
# this file): add_test(... COMMAND ${TRAVOLEN_TEST_RUNNER} FOLDER.CHECK ...)
# calls the function CHECK of tests/FOLDER/checks.py.
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)

# The interpreter itself, not a launcher in front of it (a version manager's
# shim costs tenths of a second a test). The checks need the standard library
# only: -S leaves out the site packages, which makes each start quicker.
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import sys; print(sys.executable)"
                OUTPUT_VARIABLE TRAVOLEN_PYTHON OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(TRAVOLEN_TEST_RUNNER ${TRAVOLEN_PYTHON} -S ${CMAKE_CURRENT_LIST_DIR}/runner.py)

# travolen_command_words(<var> <program>): "--command WORD" for each word of
# the emulator (Wine, when cross-compiling) and the program, as the runner
# takes a command to start.
function(travolen_command_words var program)
  set(words)
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR ITEMS ${program})
    list(APPEND words --command ${word})
  endforeach()
  set(${var} ${words} PARENT_SCOPE)
endfunction()
