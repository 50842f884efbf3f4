# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# grivo_optional_part(<option> <found> <description> <what is missing>)
# An option for a part that needs more than the core build: on by default when what it needs was
# found; asked for without it, configuring stops and names the Debian packages.
function(grivo_optional_part option found description missing)
  option(${option} "${description}" ${found})
  if(NOT found)
    if(${option})
      message(FATAL_ERROR "${option} needs ${missing}")
    endif()
    message(STATUS "${missing} not found: ${option} is off")
  endif()
endfunction()

# grivo_add_test(<name> SOURCES <files...> [INTERNAL] [LIBRARIES <targets...>])
# One QtTest executable per behaviour area, registered with CTest and run offscreen. INTERNAL
# tests see the library's private headers and link the library's objects themselves (for the
# parts that are tested on their own); the others link the shared library, as any program does.
function(grivo_add_test name)
  cmake_parse_arguments(ARG "INTERNAL" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_INTERNAL)
    set(library grivo_internal)
  else()
    set(library Grivo::grivo)
  endif()
  target_link_libraries(${name} PRIVATE grivo_test_support ${library} Qt6::Test ${ARG_LIBRARIES})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false;${GRIVO_SANITIZER_TEST_ENVIRONMENT}"
    TIMEOUT 300)
endfunction()

# grivo_public_headers(<layer> <headers...>)
# The headers a consumer of the library may include, as <grivo/Name.h>. The build tree gets a
# forwarding header for each in include/grivo, so code built against the library sees these and
# nothing else of its sources, and one in the layer's own folder of forwarders, so the library's
# layers see only those of their own layer and the ones below; installs put the headers
# themselves under include/grivo. The global property GRIVO_PUBLIC_HEADERS lists them, for the
# API documentation (docs/).
function(grivo_public_headers layer)
  foreach(header ${ARGN})
    get_filename_component(absolute ${header} ABSOLUTE)
    get_filename_component(name ${header} NAME)
    foreach(folder ${GRIVO_PUBLIC_INCLUDE_DIR}/grivo ${GRIVO_LAYER_INCLUDE_DIR}/${layer}/grivo)
      # A relative path keeps the forwarder the same in every checkout, which compiler caches like.
      file(RELATIVE_PATH relative ${folder} ${absolute})
      file(CONFIGURE OUTPUT ${folder}/${name} CONTENT "#include \"${relative}\"\n")
    endforeach()
    install(FILES ${absolute} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/grivo COMPONENT development)
    set_property(GLOBAL APPEND PROPERTY GRIVO_PUBLIC_HEADERS ${absolute})
  endforeach()
endfunction()

# grivo_add_layer(<layer> SOURCES <files...> [USES <layers or targets...>] [PUBLIC_HEADERS <headers...>])
# One folder of the library as an object library grivo_<layer>. Its include path is its own
# folder and its public headers as <grivo/Name.h>, then what it USES (the layers below it, each
# with theirs), so a header of a layer above it or beside it cannot be included.
function(grivo_add_layer layer)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES;PUBLIC_HEADERS" ${ARGN})
  set(target grivo_${layer})
  add_library(${target} OBJECT ${ARG_SOURCES} ${ARG_PUBLIC_HEADERS})
  # Compiled for the shared library: position independent, hidden unless marked for export.
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${target} PRIVATE grivo_EXPORTS)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${GRIVO_LAYER_INCLUDE_DIR}/${layer})
  target_link_libraries(${target} PUBLIC ${ARG_USES})
  grivo_public_headers(${layer} ${ARG_PUBLIC_HEADERS})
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
