# Windows on x86_64 with MinGW-w64 (Debian's g++-mingw-w64-x86-64), its programs
# run under Wine: cmake -DCMAKE_TOOLCHAIN_FILE=scripts/toolchains/mingw-w64-x86_64.cmake
set(BREVANTA_MINGW_MACHINE x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
