# Windows on i686 with MinGW-w64 (Debian's g++-mingw-w64-i686), its programs
# run under Wine: cmake -DCMAKE_TOOLCHAIN_FILE=scripts/toolchains/mingw-w64-i686.cmake
set(BREVANTA_MINGW_MACHINE i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
