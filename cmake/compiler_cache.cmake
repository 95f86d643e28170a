# Compiles through ccache where it is installed, so that a build tree made
# again, or the same preset in another clone, takes its objects from the
# cache instead of compiling them. Paths under the source folder count
# relative to it and the build folder is left out of the objects' key: a
# clone elsewhere finds the objects of this one (their debug information
# may then name this clone's build folder). A launcher given on the command
# line or by a preset is kept; TAVELO_COMPILER_CACHE=OFF compiles directly.
option(TAVELO_COMPILER_CACHE "Compile through ccache where it is installed" ON)
if(TAVELO_COMPILER_CACHE)
    find_program(CCACHE_PROGRAM ccache)
    if(CCACHE_PROGRAM)
        foreach(language C CXX)
            if(NOT CMAKE_${language}_COMPILER_LAUNCHER)
                set(CMAKE_${language}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
                    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
            endif()
        endforeach()
    endif()
endif()
