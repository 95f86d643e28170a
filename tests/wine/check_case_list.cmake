# Fails unless the Windows test program's own list of cases is the list
# CTest runs, in the same order.
#   cmake -DWINE=... -DPROGRAM=... -DCASES="..." -P check_case_list.cmake
execute_process(COMMAND "${WINE}" "${PROGRAM}" --list
                OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --list failed (exit ${status})")
endif()
string(REPLACE "\r" "" listed "${listed}")
string(STRIP "${listed}" listed)
string(REPLACE "\n" ";" listed "${listed}")
if(NOT listed STREQUAL CASES)
    message(FATAL_ERROR "the program lists [${listed}]\nCTest runs [${CASES}]")
endif()
