# No false alarm: every form of FORMS (a list) converted with each option set
# gives no word on standard error, and cobc accepts every copybook. All
# copybooks of one option set are compiled in one program.
#   cmake -DCMD=travolen -DFORMS=a.json|b.json -DOPTION_SETS=set|set (options split by ",")
#         -DCOBC=cobc| -DSCRATCH=dir -P no_false_alarm.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" forms "${FORMS}")
string(REPLACE "|" ";" option_sets "${OPTION_SETS}")
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

set(set_number 0)
set(skipped "")
foreach(option_set IN LISTS option_sets)
  math(EXPR set_number "${set_number} + 1")
  string(REPLACE "," ";" options "${option_set}")
  set(dialect default)
  if(option_set MATCHES "--dialect,([a-z0-9]+)")
    set(dialect ${CMAKE_MATCH_1})
  endif()
  set(folder ${SCRATCH}/set${set_number})
  file(MAKE_DIRECTORY ${folder})
  set(copies "")
  set(count 0)
  foreach(form IN LISTS forms)
    math(EXPR count "${count} + 1")
    get_filename_component(form_dir ${form} DIRECTORY)
    get_filename_component(form_name ${form} NAME)
    execute_process(COMMAND ${CMD} ${options} -o ${folder}/r${count}.cpy ${form_name}
                    WORKING_DIRECTORY ${form_dir} RESULT_VARIABLE status ERROR_VARIABLE said)
    if(NOT status EQUAL 0 OR NOT said STREQUAL "")
      message(FATAL_ERROR "${form} with \"${option_set}\": exit ${status}, expected 0 and no word:\n${said}")
    endif()
    string(APPEND copies "       COPY \"r${count}.cpy\".\n")
  endforeach()

  if(NOT COBC)
    set(skipped "SKIPPED: cobc is not installed; the copybooks are not compiled")
    continue()
  endif()
  set(flags)
  if(option_set MATCHES "--long-lines")
    list(APPEND flags -ftext-column=250)
  endif()
  file(WRITE ${folder}/check.cob
"       IDENTIFICATION DIVISION.
       PROGRAM-ID. CHECKCPY.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
${copies}       PROCEDURE DIVISION.
           STOP RUN.
")
  execute_process(COMMAND ${COBC} -std=${dialect} -fsyntax-only ${flags} check.cob WORKING_DIRECTORY ${folder}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status)
    message(FATAL_ERROR "cobc -std=${dialect} rejects copybooks written with \"${option_set}\" (in ${folder}) "
                        "although the check found nothing:\n${out}")
  endif()
endforeach()
if(skipped)
  message("${skipped}")
endif()
