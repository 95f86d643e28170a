# Runs run_cost.py (RUN_COST, by PYTHON) on short runs of PANELBENCH and
# checks where it takes the module's callbacks' times from: the results of
# two short processes of PROGRAM (module_benchmarks) when it is given them,
# without running any program for them (the one it is pointed at is not
# there); and PROGRAM itself, run once and said so, when it is given none.
#   cmake -DPROGRAM=... -DPANELBENCH=... -DPYTHON=... -DRUN_COST=... -DOUT=folder
#         -P check_run_cost.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(callbacks "^(radio_service_7|slat_cycle_cruise|display_text_cb|outer_knob_icon_cb|inner_knob_icon_cb|selector_knob_icon_cb|selector_pointer_cb|power_indicator_cb)$")
set(short_run --cycles 2000 4000)
set(cost "the module's callbacks in a cycle: [0-9]+\\.[0-9] ns")

set(results "")
foreach(process 1 2)
    execute_process(COMMAND "${PROGRAM}" --benchmark_filter=${callbacks}
                            --benchmark_min_time=0.001 --benchmark_repetitions=3
                            --benchmark_out=${OUT}/module_benchmarks-${process}.json
                            --benchmark_out_format=json
                    OUTPUT_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} failed in process ${process}")
    endif()
    list(APPEND results "${OUT}/module_benchmarks-${process}.json")
endforeach()

execute_process(COMMAND "${PYTHON}" "${RUN_COST}" --panelbench "${PANELBENCH}" ${short_run}
                        --module-results ${results} --module-benchmarks "${OUT}/no-such-program"
                OUTPUT_VARIABLE read ERROR_VARIABLE read_errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT read MATCHES "${cost}" OR
   NOT read MATCHES "the callbacks' times: the medians of 2 module_benchmarks processes")
    message(FATAL_ERROR "the results given were not read:\n${read}${read_errors}")
endif()

execute_process(COMMAND "${PYTHON}" "${RUN_COST}" --panelbench "${PANELBENCH}" ${short_run}
                        --module-benchmarks "${PROGRAM}"
                OUTPUT_VARIABLE alone ERROR_VARIABLE alone_errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT alone MATCHES "${cost}" OR
   NOT alone MATCHES "module_benchmarks run here once \\(no module_benchmarks results given\\)")
    message(FATAL_ERROR "run alone, it did not time the callbacks itself:\n${alone}${alone_errors}")
endif()
message(STATUS "${read}${alone}")
