# Cross build for 64-bit Windows (preset windows64) with the mingw-w64
# x86_64 compilers; cmake/mingw-w64-common.cmake holds what both cross
# builds share.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAVELO_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
