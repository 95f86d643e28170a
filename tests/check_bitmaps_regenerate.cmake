# Fails unless draw_bitmaps.py, run into a folder of its own, draws exactly
# the committed .bmp files, byte for byte, and no other.
#   cmake -DPYTHON=... -DRESOURCES=... -DOUT=... -P check_bitmaps_regenerate.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${PYTHON}" "${RESOURCES}/draw_bitmaps.py" "${OUT}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "draw_bitmaps.py failed:\n${output}")
endif()
file(GLOB committed RELATIVE "${RESOURCES}" "${RESOURCES}/*.bmp")
file(GLOB drawn RELATIVE "${OUT}" "${OUT}/*.bmp")
list(SORT committed)
list(SORT drawn)
if(NOT committed STREQUAL drawn)
    message(FATAL_ERROR "the script draws [${drawn}], the folder holds [${committed}]")
endif()
foreach(name IN LISTS committed)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${RESOURCES}/${name}" "${OUT}/${name}"
                    RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${name} is not what draw_bitmaps.py draws: run it and commit the result")
    endif()
endforeach()
