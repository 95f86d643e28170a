# Fails unless every file in FILES (a ;-list) calls into AddressSanitizer
# and UndefinedBehaviorSanitizer: the sanitizer build must instrument the
# module, the kernel, the host and the tests alike.
foreach(file IN LISTS FILES)
    execute_process(COMMAND nm ${file} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "nm could not read ${file}")
    endif()
    foreach(sanitizer __asan_ __ubsan_)
        string(FIND "${symbols}" "${sanitizer}" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "${file} has no ${sanitizer} symbols: it is not instrumented")
        endif()
    endforeach()
endforeach()
