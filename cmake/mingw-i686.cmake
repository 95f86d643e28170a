# Cross build for 32-bit Windows (preset windows) with the mingw-w64 i686
# compilers; cmake/mingw-w64-common.cmake holds what both cross builds share.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TAVELO_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
