# Fails when the code and data of the DLL MODULE take more than LIMIT bytes
# (default 16 KiB). Reads the section table with the cross toolchain's
# objdump and adds up every section the loader maps into memory, but the
# bitmaps (.rsrc) and the loader's own tables of exports, imports and
# relocations (.edata, .idata, .reloc): the code, the data, the zeroed data
# and the unwind tables.
#   cmake -DOBJDUMP=... -DMODULE=... [-DLIMIT=bytes] -P check_pe_size.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED LIMIT)
    set(LIMIT 16384)
endif()
set(NOT_COUNTED .rsrc .edata .idata .reloc)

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
foreach(section IN LISTS sections)
    if(NOT section MATCHES "^[0-9]+ ([^ ]+) +([0-9a-f]+) .*\n[ \t]+(.*)$")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR size "0x${CMAKE_MATCH_2}")
    if(NOT CMAKE_MATCH_3 MATCHES "ALLOC" OR name IN_LIST NOT_COUNTED)
        continue()
    endif()
    math(EXPR total "${total} + ${size}")
    list(APPEND counted "${name} ${size}")
endforeach()
if(NOT counted)
    message(FATAL_ERROR "${MODULE}: no section of code or data found")
endif()

list(JOIN counted ", " listed)
if(total GREATER LIMIT)
    message(FATAL_ERROR "${MODULE}: code and data take ${total} bytes, more than the limit of ${LIMIT} (${listed})")
endif()
message(STATUS "${MODULE}: code and data take ${total} bytes of at most ${LIMIT} (${listed})")
