# Compiles through ccache where it is installed, so that a build tree made
# again (or another preset's, or the fuzz and cross builds) takes its objects
# from the cache instead of compiling them. A launcher given on the command
# line or by a preset is kept; TAVELO_COMPILER_CACHE=OFF compiles directly.
option(TAVELO_COMPILER_CACHE "Compile through ccache where it is installed" ON)
if(TAVELO_COMPILER_CACHE)
    find_program(CCACHE_PROGRAM ccache)
    if(CCACHE_PROGRAM)
        foreach(language C CXX)
            if(NOT CMAKE_${language}_COMPILER_LAUNCHER)
                set(CMAKE_${language}_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
            endif()
        endforeach()
    endif()
endif()
