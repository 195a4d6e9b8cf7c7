# The browser, through Debian's Emscripten:
# cmake -DCMAKE_TOOLCHAIN_FILE=scripts/toolchains/emscripten.cmake
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
