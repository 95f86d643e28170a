# scripts/test and scripts/demo tell what they do with --help and refuse an
# argument they do not take with exit 2, before they install or build
# anything; and a suite that fails names each failing test with the last
# lines of its own output (scripts/failed-tests, which scripts/test calls),
# here of a small CTest project with a test that passes, one that fails,
# one past its time limit, and one that fails as a Node.js test tells it,
# its first failure ahead of its summary.
#   cmake -DSCRIPTS=<source>/scripts -DSCRATCH=<folder> -P check_test_and_demo_commands.cmake
foreach(required SCRIPTS SCRATCH)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()

# Runs COMMAND...; fails unless it exits with CODE and its output (stdout
# and stderr) holds PART.
function(expect_command code part)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status STREQUAL "${code}")
        message(FATAL_ERROR "${ARGN} ended with ${status}, not ${code}:\n${output}")
    endif()
    string(FIND "${output}" "${part}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${ARGN} did not say '${part}':\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

expect_command(0 "usage: scripts/test [--help]\n\nInstalls what the tests need" ${SCRIPTS}/test --help)
expect_command(0 "Exit code: 0 when every suite passed, 1 when one failed, 2 for an argument" ${SCRIPTS}/test -h)
expect_command(2 "scripts/test: unknown argument '--preset'; it takes none but --help" ${SCRIPTS}/test --preset)
expect_command(2 "scripts/test: unknown argument 'native'; it takes none but --help" ${SCRIPTS}/test native)
expect_command(0 "usage: scripts/demo [--screenshots] [OUT]\n\nBuilds panelbench alone" ${SCRIPTS}/demo --help)
expect_command(2 "scripts/demo: unknown option '--screenshot'" ${SCRIPTS}/demo --screenshot)
expect_command(2 "scripts/demo: one results' folder at most, not 'a' and 'b'" ${SCRIPTS}/demo a b)

# A suite with a test that passes, one that fails after 40 lines, and one
# stopped at its time limit.
set(project ${SCRATCH}/project)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${project})
file(WRITE ${project}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.25)
project(failing_suite NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "echo the output of the passing test")
add_test(NAME fails COMMAND sh -c "for i in $(seq 40); do echo line $i; done; exit 1")
add_test(NAME stalls COMMAND sh -c "echo before the time limit; exec tail -f /dev/null")
add_test(NAME fails_in_tap COMMAND sh -c "echo TAP version 13; echo not ok 1 - the case; echo '  error: the reason'; for i in $(seq 20); do echo summary $i; done; exit 1")
set_tests_properties(stalls PROPERTIES TIMEOUT 1)
]=])
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build
                OUTPUT_QUIET ERROR_VARIABLE configure_errors RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the small suite did not configure:\n${configure_errors}")
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -j3 WORKING_DIRECTORY ${project}/build
                OUTPUT_FILE ${SCRATCH}/test.log ERROR_FILE ${SCRATCH}/test.log)

expect_command(0 "-- fails, the last lines of its output:\n   line 26\n" ${SCRIPTS}/failed-tests
               ${project}/build ${SCRATCH}/test.log)
foreach(part "The following tests FAILED:" " - fails (Failed)" " - stalls (Timeout)" "   line 40\n"
        "-- stalls, the last lines of its output:\n   before the time limit"
        "-- fails_in_tap, the last lines of its output:\n   not ok 1 - the case\n     error: the reason\n"
        "   summary 5\n   ...\n   summary 6\n" "   summary 20\n")
    string(FIND "${output}" "${part}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "scripts/failed-tests did not say '${part}':\n${output}")
    endif()
endforeach()
foreach(part "line 25\n" "passing test" "-- passes" "TAP version")
    string(FIND "${output}" "${part}" found)
    if(NOT found EQUAL -1)
        message(FATAL_ERROR "scripts/failed-tests showed '${part}', which is not a failing test's last 15 lines:\n${output}")
    endif()
endforeach()
message("scripts/failed-tests printed:\n${output}")
