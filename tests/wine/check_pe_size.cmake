# Fails when the code and data of the DLL MODULE take more than LIMIT bytes
# (default 16 KiB). Reads the section table with the cross toolchain's
# objdump and adds up every section but the bitmaps (.rsrc) and the
# loader's tables of relocations, imports and exports (.reloc, .idata,
# .edata): the code and data of the module's sources and of whatever the
# link brought in, unwind tables, debugging information and the runtime's
# lists included. Each section is named with its size, counted or not.
#   cmake -DOBJDUMP=... -DMODULE=... [-DLIMIT=bytes] -P check_pe_size.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED LIMIT)
    set(LIMIT 16384)
endif()
set(NOT_COUNTED .rsrc .reloc .idata .edata)

execute_process(COMMAND "${OBJDUMP}" -h "${MODULE}"
                OUTPUT_VARIABLE section_headers ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -h cannot read ${MODULE}: ${error}")
endif()

# Each section is a line of index, name, size, addresses, file offset and
# alignment, then a line of its flags.
string(REGEX MATCHALL "\n *[0-9]+ [^ \n]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[^\n]+"
       sections "${section_headers}")
set(total 0)
set(counted "")
set(others "")
foreach(section IN LISTS sections)
    if(NOT section MATCHES "^\n *[0-9]+ ([^ ]+) +([0-9a-f]+) ")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR size "0x${CMAKE_MATCH_2}")
    if(name IN_LIST NOT_COUNTED)
        list(APPEND others "${name} ${size}")
    else()
        math(EXPR total "${total} + ${size}")
        list(APPEND counted "${name} ${size}")
    endif()
endforeach()
if(NOT counted)
    message(FATAL_ERROR "${MODULE}: no section of code or data in:\n${section_headers}")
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
