# What both Windows cross builds share, included by cmake/mingw-i686.cmake
# and cmake/mingw-x86_64.cmake once each has set CMAKE_SYSTEM_PROCESSOR and
# TAVELO_MINGW_PREFIX: mingw-w64's compilers of the win32 thread model, so
# no libwinpthread-1.dll is needed at run time, and the C and C++ runtimes
# linked in statically: the DLL and the programs import only from
# KERNEL32.dll and msvcrt.dll.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TAVELO_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${TAVELO_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${TAVELO_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${TAVELO_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${TAVELO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
