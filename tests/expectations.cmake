# The table of expectations that every C++ suite reads: tests/expectations.json,
# compiled into the suite so that it needs no file beside it, under Wine or in
# a root of its own alike, and read with nlohmann/json, which is header-only.
if(TARGET brevanta_expectations)
    return()
endif()

set(json ${CMAKE_CURRENT_LIST_DIR}/expectations.json)
set(generated ${CMAKE_BINARY_DIR}/expectations)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json})
file(READ ${json} BREVANTA_EXPECTATIONS_JSON)
file(CONFIGURE OUTPUT ${generated}/expectations_json.h
    CONTENT "#pragma once\n// Made by CMake from tests/expectations.json.\ninline constexpr char expectationsJson[] = R\"brevanta_json(@BREVANTA_EXPECTATIONS_JSON@)brevanta_json\";\n"
    @ONLY)

add_library(brevanta_expectations STATIC
    ${CMAKE_CURRENT_LIST_DIR}/expectations.cpp ${CMAKE_CURRENT_LIST_DIR}/expectations.h)
target_include_directories(brevanta_expectations
    PUBLIC ${CMAKE_CURRENT_LIST_DIR} PRIVATE ${generated})
target_compile_features(brevanta_expectations PUBLIC cxx_std_20)

if(CMAKE_CROSSCOMPILING)
    # Debian's header is for any compiler, but /usr/include is not the target
    # system's: only its own folder is copied beside the build.
    find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
        REQUIRED)
    file(COPY ${NLOHMANN_JSON_INCLUDE_DIR}/nlohmann DESTINATION ${generated}/include)
    target_include_directories(brevanta_expectations PRIVATE ${generated}/include)
else()
    find_package(nlohmann_json 3 REQUIRED)
    target_link_libraries(brevanta_expectations PRIVATE nlohmann_json::nlohmann_json)
endif()
