# One interface target carries the warning set; every target links it.
add_library(numvane_warnings INTERFACE)
add_library(numvane::warnings ALIAS numvane_warnings)
target_compile_options(numvane_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual)
if(NUMVANE_WERROR)
    target_compile_options(numvane_warnings INTERFACE -Werror)
endif()
