# Makes the suite's own Wine prefix, once, before the Windows programs run
# in parallel: wineboot --init, then wineserver -w to wait until it is
# complete. A prefix left complete by an earlier run is kept. WINEARCH is
# win32 for the 32-bit suite and win64 for the 64-bit one, whose programs
# run under Wine's 64-bit loader.
#
# Then starts the wineserver and Wine's own background programs (services,
# explorer) for the programs to share: the server stays SERVER_IDLE_S seconds
# after the last program ends, so the many short runs do not each start it,
# and no program's output pipe is held open by a background program that it
# would otherwise have started, which keeps CTest waiting until that exits.
#   cmake -DPREFIX=... -DWINEARCH=win32|win64 -DWINE=... -DWINEBOOT=... -DWINESERVER=...
#         -P make_wine_prefix.cmake
foreach(required PREFIX WINEARCH WINE WINEBOOT WINESERVER)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()

set(ENV{WINEPREFIX} "${PREFIX}")
set(ENV{WINEARCH} ${WINEARCH})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")

set(SERVER_IDLE_S 10)

if(EXISTS "${PREFIX}/system.reg" AND EXISTS "${PREFIX}/drive_c/windows/system32/kernel32.dll")
    message(STATUS "Wine prefix ${PREFIX} is ready")
else()
    file(REMOVE_RECURSE "${PREFIX}")
    execute_process(COMMAND "${WINEBOOT}" --init RESULT_VARIABLE booted
                    OUTPUT_VARIABLE boot_output ERROR_VARIABLE boot_output)
    execute_process(COMMAND "${WINESERVER}" -w RESULT_VARIABLE waited)
    if(NOT booted EQUAL 0 OR NOT waited EQUAL 0 OR NOT EXISTS "${PREFIX}/system.reg")
        message(FATAL_ERROR "wineboot could not make the prefix ${PREFIX} "
                            "(wineboot ${booted}, wineserver ${waited}):\n${boot_output}")
    endif()
    message(STATUS "Made the Wine prefix ${PREFIX}")
endif()

# Both go into the background with their output on /dev/null, holding no
# pipe of this script's.
execute_process(COMMAND "${WINESERVER}" -p${SERVER_IDLE_S}
                INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
execute_process(COMMAND "${WINE}" cmd /c exit RESULT_VARIABLE started
                INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
if(NOT started EQUAL 0)
    message(FATAL_ERROR "wine cannot run a program in ${PREFIX} (exit ${started})")
endif()
