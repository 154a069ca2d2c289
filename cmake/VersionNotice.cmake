# SPDX-License-Identifier: MIT
# The copyright and licence lines of both programs' --version, from LICENSE's copyright line.
get_filename_component(numvane_license ${CMAKE_CURRENT_LIST_DIR}/../LICENSE ABSOLUTE)
file(READ ${numvane_license} numvane_license_text)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${numvane_license})
if(NOT numvane_license_text MATCHES "Copyright \\(c\\) ([^\n]*)\n")
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
set(NUMVANE_COPYRIGHT "${CMAKE_MATCH_1}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/version_notice.h.in
               ${PROJECT_BINARY_DIR}/generated/include/numvane/version_notice.h @ONLY)
add_library(numvane_notice INTERFACE)
add_library(numvane::notice ALIAS numvane_notice)
target_include_directories(numvane_notice INTERFACE ${PROJECT_BINARY_DIR}/generated/include)
