# Fails unless the module's defined dynamic symbols are exactly ImportTable
# and Linkage, both data.
execute_process(COMMAND nm -D --defined-only ${MODULE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm could not read ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(names "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "([A-Za-z]) ([^ ]+)$" found "${line}")
    set(kind "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    # AddressSanitizer marks each instrumented global with an ODR indicator
    # of its own; those are the sanitizer's, not the module's.
    if(name MATCHES "^__odr_asan\\.")
        continue()
    endif()
    if(NOT kind MATCHES "^[BDbd]$")
        message(FATAL_ERROR "${MODULE} exports ${name}, which is not data (${kind})")
    endif()
    list(APPEND names "${name}")
endforeach()
list(SORT names)
if(NOT names STREQUAL "ImportTable;Linkage")
    message(FATAL_ERROR "${MODULE} exports [${names}], expected [ImportTable;Linkage]")
endif()
