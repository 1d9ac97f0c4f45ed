# The command-level tests run through one Python runner (runner.py beside
# this file): add_test(... COMMAND ${TRAVOLEN_TEST_RUNNER} FOLDER.CHECK ...)
# calls the function CHECK of tests/FOLDER/checks.py.
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
set(TRAVOLEN_TEST_RUNNER ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/runner.py)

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
