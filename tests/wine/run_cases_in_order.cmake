# Runs cases of the Windows test program one after another, each in a new
# process, and fails at the first that fails: for what one process leaves
# behind and the next must find.
#   cmake -DWINE=... -DPROGRAM=... -DCASES="first;second" -P run_cases_in_order.cmake
foreach(case IN LISTS CASES)
    message("== ${case}")
    execute_process(COMMAND "${WINE}" "${PROGRAM}" "${case}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${case} failed (exit ${status})")
    endif()
endforeach()
