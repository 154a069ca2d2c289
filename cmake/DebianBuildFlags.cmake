# SPDX-License-Identifier: MIT
# Debian's build flags for the programs users install (dpkg-buildflags, every hardening feature): stack
# protector, _FORTIFY_SOURCE, stack clash and control-flow protection, format checks, and RELRO with
# immediate binding. The build type keeps choosing the optimisation and the debug information.
option(NUMVANE_DEBIAN_BUILD_FLAGS "Compile and link with Debian's hardening build flags (dpkg-buildflags)" OFF)
if(NUMVANE_DEBIAN_BUILD_FLAGS)
    if(NUMVANE_SANITIZE)
        message(FATAL_ERROR "NUMVANE_DEBIAN_BUILD_FLAGS and NUMVANE_SANITIZE do not go together")
    endif()
    find_program(NUMVANE_DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT NUMVANE_DPKG_BUILDFLAGS)
        message(FATAL_ERROR "NUMVANE_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (the package dpkg-dev)")
    endif()
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${NUMVANE_DPKG_BUILDFLAGS} --get ${kind}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        # Optimisation, debug information and the paths in it stay the build type's and the tree's.
        list(FILTER flags EXCLUDE REGEX "^-O[0-9sgz]*$|^-g[0-9]*$|^-ffile-prefix-map=|^-fdebug-prefix-map=")
        set(NUMVANE_DEBIAN_${kind} ${flags})
    endforeach()
    add_compile_options(${NUMVANE_DEBIAN_CPPFLAGS} ${NUMVANE_DEBIAN_CXXFLAGS})
    add_link_options(${NUMVANE_DEBIAN_LDFLAGS})
    list(JOIN NUMVANE_DEBIAN_CPPFLAGS " " shown_cppflags)
    list(JOIN NUMVANE_DEBIAN_CXXFLAGS " " shown_cxxflags)
    list(JOIN NUMVANE_DEBIAN_LDFLAGS " " shown_ldflags)
    message(STATUS "Debian build flags: ${shown_cppflags} ${shown_cxxflags}; linking: ${shown_ldflags}")
endif()
