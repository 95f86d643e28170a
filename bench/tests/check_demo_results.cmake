# Plays scripts/demo with the panelbench built here and fails unless it
# prints only its results: an optional line naming the folder it created,
# the "Passed" line, and then one line per file, NAME and what it shows,
# that lists exactly the files in the folder, each with a caption of its
# own and with content no other file has.
#   cmake -DDEMO=... -DPANELBENCH=... -DOUT=... -P check_demo_results.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
set(ENV{PANELBENCH} "${PANELBENCH}")
execute_process(COMMAND bash "${DEMO}" "${OUT}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "scripts/demo ended with ${status}:\n${output}${errors}")
endif()
message("scripts/demo printed:\n${output}")

string(REGEX REPLACE "\n$" "" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
list(POP_FRONT lines line)
if(line STREQUAL "Created the folder ${OUT}")
    list(POP_FRONT lines line)
endif()
if(NOT line MATCHES "^Passed: [0-9]+ lines, [0-9]+ update cycles\\. Results in (.*):$" OR
   NOT CMAKE_MATCH_1 STREQUAL OUT)
    message(FATAL_ERROR "expected the Passed line, found '${line}'")
endif()

set(listed "")
set(captions "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^  ([^ ]+)  +([^ ].*)$")
        message(FATAL_ERROR "expected '  NAME  what it shows', found '${line}'")
    endif()
    list(APPEND listed "${CMAKE_MATCH_1}")
    list(APPEND captions "${CMAKE_MATCH_2}")
endforeach()

file(GLOB written RELATIVE "${OUT}" "${OUT}/*")
list(SORT written)
set(sorted_listed ${listed})
list(SORT sorted_listed)
if(NOT sorted_listed STREQUAL written)
    message(FATAL_ERROR "the demo lists [${sorted_listed}] but wrote [${written}]")
endif()
set(distinct ${captions})
list(REMOVE_DUPLICATES distinct)
if(NOT distinct STREQUAL captions)
    message(FATAL_ERROR "two results have the same caption: [${captions}]")
endif()

foreach(first IN LISTS written)
    foreach(second IN LISTS written)
        if(first STRLESS second)
            execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${first}" "${OUT}/${second}"
                            RESULT_VARIABLE differs)
            if(NOT differs)
                message(FATAL_ERROR "${first} and ${second} are the same file: each result must show something of its own")
            endif()
        endif()
    endforeach()
endforeach()
