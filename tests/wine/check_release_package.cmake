# Makes the release package with CPack in a folder of its own, lists it and
# fails unless it holds exactly the two DLLs, each in the folder of the
# simulators it serves, the example panel.cfg section and the install note;
# then checks that both text files have CR LF line endings only and name
# the version, each packaged DLL's tables, records and version resource for
# its width, the panel.cfg lines, that the note names both DLLs' folders,
# the Gauges folder, an aircraft's panel folder and the successor's add-on
# folders, says which of those are untested, and gives the gauge lines as
# the example has them, and that the packaged 32-bit DLL loads and finds
# its gauges under Wine. (The 64-bit suite, preset windows64, loads the
# 64-bit DLL under Wine's 64-bit loader.)
#   cmake -DCPACK=... -DCPACK_CONFIG=... -DOUT=... -DVERSION=... -DOBJDUMP=... -DOBJDUMP64=...
#         -DPE_CHECK=... -DPYTHON=... -DRECORDS_READER=... -DVERSION_READER=...
#         -DWINE=... -DPROGRAM=... -P check_release_package.cmake
cmake_minimum_required(VERSION 3.25)
set(top TaveloGau-${VERSION})
set(folder32 "FSX and Prepar3D v1-v3 (32-bit)")
set(folder64 "Prepar3D v4 and later (64-bit)")
set(expected_entries ${top}/INSTALL.txt ${top}/example/ ${top}/example/panel.cfg
    "${top}/${folder32}/" "${top}/${folder32}/TaveloGau.dll"
    "${top}/${folder64}/" "${top}/${folder64}/TaveloGau.dll")

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G ZIP --config "${CPACK_CONFIG}" -B "${OUT}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(package "${OUT}/${top}.zip")
if(NOT status EQUAL 0 OR NOT EXISTS "${package}")
    message(FATAL_ERROR "cpack made no ${package}:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf "${package}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
string(STRIP "${listing}" listing)
message("${top}.zip holds:\n${listing}")
string(REPLACE "\n" ";" entries "${listing}")
list(SORT entries)
list(SORT expected_entries)
if(NOT status EQUAL 0 OR NOT entries STREQUAL expected_entries)
    message(FATAL_ERROR "expected [${expected_entries}]")
endif()

set(unpacked "${OUT}/unpacked")
file(MAKE_DIRECTORY "${unpacked}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${package}" WORKING_DIRECTORY "${unpacked}")
set(dll "${unpacked}/${top}/${folder32}/TaveloGau.dll")

# Each DLL: its file's tables, its records at its width's offsets, and its
# version resource naming its width.
foreach(width IN ITEMS "32:i386:${OBJDUMP}:${folder32}" "64:x86-64:${OBJDUMP64}:${folder64}")
    string(REPLACE ":" ";" width "${width}")
    list(GET width 0 bits)
    list(GET width 1 machine)
    list(GET width 2 objdump)
    list(GET width 3 folder)
    set(packaged "${unpacked}/${top}/${folder}/TaveloGau.dll")
    execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${objdump} "-DMODULE=${packaged}" -DMACHINE=${machine}
                            -P "${PE_CHECK}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the packaged ${bits}-bit DLL fails the export and import check")
    endif()
    foreach(reader IN ITEMS "${RECORDS_READER}" "${VERSION_READER}")
        execute_process(COMMAND "${PYTHON}" "${reader}" ${machine} "${packaged}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "the packaged ${bits}-bit DLL fails ${reader}")
        endif()
    endforeach()
endforeach()

string(REPLACE "." "\\." version_pattern "${VERSION}")
foreach(note IN ITEMS INSTALL.txt example/panel.cfg)
    # As hex bytes with a blank after each: file(READ) as text drops the CRs.
    file(READ "${unpacked}/${top}/${note}" hex HEX)
    string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
    string(REPLACE "0d 0a " "" without_crlf "${bytes}")
    if(NOT bytes MATCHES "0d 0a $" OR without_crlf MATCHES "(^| )0[ad] ")
        message(FATAL_ERROR "${note} has line endings other than CR LF, or none at its end")
    endif()
    file(STRINGS "${unpacked}/${top}/${note}" lines LIMIT_COUNT 1)
    list(GET lines 0 first_line)
    if(NOT first_line MATCHES "^(// )?TaveloGau ${version_pattern}[ :]")
        message(FATAL_ERROR "${note} starts with '${first_line}', not with the version ${VERSION}")
    endif()
endforeach()

file(READ "${unpacked}/${top}/example/panel.cfg" panel)
if(NOT panel MATCHES "\ngauge[0-9][0-9]=TaveloGau!Com_AR3201, [0-9]+, [0-9]+\n")
    message(FATAL_ERROR "panel.cfg places no radio at its default size")
endif()
if(NOT panel MATCHES "\n//gauge[0-9][0-9]=TaveloGau!Com_AR3201, [0-9]+, [0-9]+, 175, 175\n")
    message(FATAL_ERROR "panel.cfg shows no radio line with a width and height")
endif()
if(NOT panel MATCHES "\ngauge[0-9][0-9]=TaveloGau!Becs, [0-9]+, [0-9]+, 1, 1\n")
    message(FATAL_ERROR "panel.cfg places no 1 x 1 slat gauge")
endif()

file(READ "${unpacked}/${top}/INSTALL.txt" note)
string(REPLACE "\r" "" note "${note}")
string(REPLACE "\r" "" panel "${panel}")
foreach(folder IN ITEMS "Gauges folder" "SimObjects\\Airplanes\\<aircraft>\\panel" "${folder32}" "${folder64}"
                        "Documents\\Prepar3D v4 Add-ons" "add-on.xml" "not been tested")
    string(FIND "${note}" "${folder}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "INSTALL.txt does not say '${folder}'")
    endif()
endforeach()
string(REGEX MATCHALL "\n  gauge[0-9]+=[^\n]*" note_lines "${note}")
if(NOT note_lines)
    message(FATAL_ERROR "INSTALL.txt shows no gauge line")
endif()
foreach(line IN LISTS note_lines)
    string(STRIP "${line}" line)
    string(FIND "${panel}" "\n${line}\n" at)
    string(FIND "${panel}" "\n//${line}\n" commented_at)
    if(at EQUAL -1 AND commented_at EQUAL -1)
        message(FATAL_ERROR "INSTALL.txt shows '${line}', which example/panel.cfg does not have")
    endif()
endforeach()

set(ENV{TAVELO_MODULE} "Z:${dll}")
execute_process(COMMAND "${WINE}" "${PROGRAM}" gauges_are_found_by_name_with_their_sizes_and_areas
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the packaged DLL does not serve its gauges under Wine")
endif()
