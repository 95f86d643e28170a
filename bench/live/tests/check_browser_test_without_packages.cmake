# The browser tests' runner, copied where no npm packages are installed:
# it fails without starting Node.js's test runner, with one line on stderr
# that names scripts/setup.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
file(COPY ${RUNNER} DESTINATION ${SCRATCH})
get_filename_component(name ${RUNNER} NAME)
execute_process(COMMAND ${SCRATCH}/${name} ${NODE} ${SCRATCH}/none.test.mjs
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
    message(FATAL_ERROR "the runner passed without playwright-core")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "the runner printed on stdout: ${out}")
endif()
if(NOT err MATCHES "^[^\n]*scripts/setup[^\n]*\n$")
    message(FATAL_ERROR "expected one line naming scripts/setup on stderr, found: ${err}")
endif()
