# Fails when the DLL whose link map is MAP would need the runtime's start-up
# code, which the module is linked without: the map's lists of static
# constructors (.ctors, .CRT$XC), C initialisers (.CRT$XI), terminators
# (.CRT$XP, .CRT$XT), thread-local data (.tls) and runtime
# pseudo-relocations must all be empty. The constructor list always holds
# its two end marks, a pointer each: POINTER_SIZE is 4 for a 32-bit DLL
# and 8 for a 64-bit one.
#   cmake -DMAP=TaveloGau.map -DPOINTER_SIZE=4|8 -P check_no_start_up_work.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT POINTER_SIZE MATCHES "^[48]$")
    message(FATAL_ERROR "POINTER_SIZE is '${POINTER_SIZE}', not 4 or 8")
endif()
if(NOT EXISTS "${MAP}")
    message(FATAL_ERROR "no link map ${MAP}")
endif()
file(READ "${MAP}" map)

# The address the map gives a symbol the linker script sets.
function(address_of symbol result)
    if(NOT map MATCHES "\n +(0x[0-9a-f]+) +${symbol} = ")
        message(FATAL_ERROR "${MAP} does not set ${symbol}")
    endif()
    set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# What lies between two symbols, in bytes.
function(bytes_between first last result)
    address_of(${first} from)
    address_of(${last} to)
    math(EXPR bytes "${to} - ${from}")
    set(${result} ${bytes} PARENT_SCOPE)
endfunction()

set(found "")
bytes_between(___CTOR_LIST__ ___DTOR_LIST__ constructors)
math(EXPR end_marks "2 * ${POINTER_SIZE}")
if(NOT constructors EQUAL end_marks)
    math(EXPR count "(${constructors} - ${end_marks}) / ${POINTER_SIZE}")
    list(APPEND found "static constructors: ${count}")
endif()
foreach(list IN ITEMS crt_xc crt_xi crt_xp crt_xt tls)
    bytes_between(___${list}_start__ ___${list}_end__ bytes)
    if(NOT bytes EQUAL 0)
        list(APPEND found "${list}: ${bytes} bytes")
    endif()
endforeach()
address_of(__rt_psrelocs_size pseudo_relocations)
if(NOT pseudo_relocations EQUAL 0)
    list(APPEND found "runtime pseudo-relocations: ${pseudo_relocations} bytes")
endif()

if(found)
    list(JOIN found ", " listed)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo
        "${MAP}: the DLL needs the runtime's start-up code for ${listed}")
    message(FATAL_ERROR "the DLL has start-up work")
endif()
message(STATUS "${MAP}: no static constructors, initialisers, thread-local data or pseudo-relocations")
