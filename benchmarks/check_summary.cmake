# Runs PROGRAM (module_benchmarks) and FRAMES (frame_benchmarks) in two
# short processes each, each writing its JSON under OUT, and checks that
# SUMMARY (summarise_runs.py, run by PYTHON) gives the ratio of the
# operation timed over both processes, with its min and max, and the
# frame's time beside its goal; that a process whose filter matched none of
# its benchmarks (its file left empty) is passed over; and that it names a
# file it cannot read.
#   cmake -DPROGRAM=... -DFRAMES=... -DPYTHON=... -DSUMMARY=... -DOUT=folder
#         -P check_summary.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
# A short run of `program`'s benchmarks matching `filter`, its JSON in `json`.
function(run_briefly program filter json)
    file(REMOVE "${json}")
    execute_process(COMMAND "${program}" --benchmark_filter=${filter}
                            --benchmark_min_time=0.001 --benchmark_repetitions=3
                            --benchmark_out=${json} --benchmark_out_format=json
                    OUTPUT_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${program} failed writing ${json}")
    endif()
endfunction()

set(runs "")
foreach(process 1 2)
    run_briefly("${PROGRAM}" power_knob_mouse "${OUT}/process-${process}.json")
    run_briefly("${FRAMES}" scale:1 "${OUT}/frames-${process}.json")
    list(APPEND runs "${OUT}/process-${process}.json" "${OUT}/frames-${process}.json")
endforeach()

execute_process(COMMAND "${PYTHON}" "${SUMMARY}" ${runs}
                OUTPUT_VARIABLE summary RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the summary failed:\n${summary}")
endif()
set(number "[0-9]+\\.[0-9][0-9]")
set(row "power_knob_mouse +${number} +${number} +(${number}) +(${number}) +(${number}) +1\\.25 +(yes|no)")
if(NOT summary MATCHES "median over 2 processes" OR NOT summary MATCHES "${row}")
    message(FATAL_ERROR "no ratio over 2 processes for power_knob_mouse in:\n${summary}")
endif()
# The median of two ratios lies between them.
if(CMAKE_MATCH_2 GREATER CMAKE_MATCH_1 OR CMAKE_MATCH_1 GREATER CMAKE_MATCH_3)
    message(FATAL_ERROR "the median ${CMAKE_MATCH_1} is not between ${CMAKE_MATCH_2} and ${CMAKE_MATCH_3}")
endif()

set(time "[0-9]+\\.[0-9][0-9][0-9]")
if(NOT summary MATCHES "radio_frame_png/scale:1 +${time} +${time} +${time} +1\\.000 +(yes|no)")
    message(FATAL_ERROR "no time against the goal of 1 ms for the frame in:\n${summary}")
endif()

run_briefly("${FRAMES}" power_knob_mouse "${OUT}/frames-matching-none.json")
execute_process(COMMAND "${PYTHON}" "${SUMMARY}" ${runs} "${OUT}/frames-matching-none.json"
                OUTPUT_VARIABLE filtered ERROR_VARIABLE complaint RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT filtered STREQUAL summary)
    message(FATAL_ERROR "a process that matched no benchmark changed the summary: ${complaint}\n${filtered}")
endif()

file(WRITE "${OUT}/not-json.json" "no benchmark here")
execute_process(COMMAND "${PYTHON}" "${SUMMARY}" ${runs} "${OUT}/not-json.json"
                ERROR_VARIABLE complaint RESULT_VARIABLE status)
if(status EQUAL 0 OR NOT complaint MATCHES "cannot read ${OUT}/not-json.json")
    message(FATAL_ERROR "a file that is no JSON passed, or went unnamed: ${complaint}")
endif()
message(STATUS "${summary}")
