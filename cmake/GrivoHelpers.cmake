# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# grivo_add_test(<name> SOURCES <files...> [INTERNAL] [LIBRARIES <targets...>])
# One QtTest executable per behaviour area, registered with CTest and run offscreen. INTERNAL
# tests see the library's private headers, for the parts that are tested on their own.
function(grivo_add_test name)
  cmake_parse_arguments(ARG "INTERNAL" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Grivo::grivo grivo_test_support Qt6::Test ${ARG_LIBRARIES})
  if(ARG_INTERNAL)
    target_link_libraries(${name} PRIVATE grivo_internal)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false;${GRIVO_SANITIZER_TEST_ENVIRONMENT}"
    TIMEOUT 300)
endfunction()

# grivo_public_headers(<headers...>)
# The headers a consumer of the library may include, as <grivo/Name.h>. The build tree gets a
# forwarding header for each in include/grivo, so code built against the library sees these and
# nothing else of its sources; installs put the headers themselves under include/grivo.
function(grivo_public_headers)
  foreach(header ${ARGN})
    get_filename_component(absolute ${header} ABSOLUTE)
    get_filename_component(name ${header} NAME)
    # A relative path keeps the forwarder the same in every checkout, which compiler caches like.
    file(RELATIVE_PATH relative ${GRIVO_PUBLIC_INCLUDE_DIR}/grivo ${absolute})
    file(CONFIGURE OUTPUT ${GRIVO_PUBLIC_INCLUDE_DIR}/grivo/${name} CONTENT "#include \"${relative}\"\n")
    install(FILES ${absolute} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/grivo COMPONENT development)
  endforeach()
endfunction()

# grivo_install_program(<target> <component>)
# Installs a program into bin; it finds the library in the lib folder beside bin, so a staged
# or relocated installation runs as it is.
function(grivo_install_program target component)
  file(RELATIVE_PATH bin_to_libdir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_libdir}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
endfunction()

# grivo_install_man_page(<page.N> <component>)
# Installs a manual page compressed (gzip -9n: no name or time stamp, so it is reproducible)
# into man/manN, where man and Debian look for it.
function(grivo_install_man_page page component)
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[1-9]$" section ${name})
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${page} ${CMAKE_CURRENT_BINARY_DIR}/${name}
    COMMAND gzip -9nf ${CMAKE_CURRENT_BINARY_DIR}/${name}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${name}"
    VERBATIM)
  add_custom_target(man-${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()
