# Fails when the code and data of the DLL MODULE take more than LIMIT bytes
# (default 16 KiB). Reads the section table with the cross toolchain's
# objdump and adds up the sections of code and data: .text, .data, .rdata
# and .bss, from the module's sources and the runtime linked in. Not counted,
# but listed: the bitmaps (.rsrc), the loader's tables of exports, imports
# and relocations (.edata, .idata, .reloc), the runtime's unwind tables
# (.eh_frame) and its lists of start-up and thread-local data (.CRT, .tls).
#   cmake -DOBJDUMP=... -DMODULE=... [-DLIMIT=bytes] -P check_pe_size.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED LIMIT)
    set(LIMIT 16384)
endif()
set(CODE_AND_DATA .text .data .rdata .bss)

execute_process(COMMAND "${OBJDUMP}" -h "${MODULE}"
                OUTPUT_VARIABLE section_headers ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -h cannot read ${MODULE}: ${error}")
endif()

# Each section is two lines: index, name, size, addresses, file offset and
# alignment; then its flags.
string(REGEX MATCHALL "[0-9]+ [^ \n]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[^\n]+\n[ \t]+[^\n]+"
       sections "${section_headers}")
set(total 0)
set(counted "")
set(others "")
foreach(section IN LISTS sections)
    if(NOT section MATCHES "^[0-9]+ ([^ ]+) +([0-9a-f]+) .*\n[ \t]+(.*)$")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR size "0x${CMAKE_MATCH_2}")
    if(NOT CMAKE_MATCH_3 MATCHES "ALLOC")
        continue()  # debugging information, not loaded
    endif()
    if(name IN_LIST CODE_AND_DATA)
        math(EXPR total "${total} + ${size}")
        list(APPEND counted "${name} ${size}")
        list(REMOVE_ITEM CODE_AND_DATA "${name}")
    else()
        list(APPEND others "${name} ${size}")
    endif()
endforeach()
if(CODE_AND_DATA)
    list(JOIN CODE_AND_DATA ", " missing)
    message(FATAL_ERROR "${MODULE}: no section ${missing}")
endif()

list(JOIN counted ", " listed)
list(JOIN others ", " not_counted)
if(total GREATER LIMIT)
    # Printed whole on one line: a fatal error's text is wrapped at a width
    # that depends on the path's length.
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo
        "${MODULE}: code and data take ${total} bytes, more than the limit of ${LIMIT} (${listed})")
    message(FATAL_ERROR "the DLL is over its size limit")
endif()
message(STATUS "${MODULE}: code and data take ${total} bytes of at most ${LIMIT} (${listed}; not counted: ${not_counted})")
