# SPDX-License-Identifier: MIT
# One interface target carries the warning set; every target links it.
add_library(numvane_warnings INTERFACE)
add_library(numvane::warnings ALIAS numvane_warnings)
target_compile_options(numvane_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual)
# GCC 12 reports false overlaps in inlined std::string copies at -O3 (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(numvane_warnings INTERFACE -Wno-restrict)
endif()
if(NUMVANE_WERROR)
    target_compile_options(numvane_warnings INTERFACE -Werror)
endif()
