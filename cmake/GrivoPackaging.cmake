# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Debian packages, one per component: cpack -G DEB in the build folder; and the pkg-config file.
# pkg-config file of the library, found relative to itself like the CMake package, so a staged
# or moved installation works with nothing but PKG_CONFIG_PATH.
file(RELATIVE_PATH pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/grivo.pc.in ${CMAKE_BINARY_DIR}/grivo.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/grivo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grivo)
set(CPACK_PACKAGE_VENDOR "example.org")
set(CPACK_PACKAGE_CONTACT "Grivo <grivo@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)

# One version for the packages of one release; the library's own version is in its file name
# (libgrivo.so.1.11.25) and in its CMake package. dpkg-shlibdeps cannot see a library in a
# sibling package, so the packages that link it name their dependencies themselves.
set(CPACK_STRIP_FILES ON)
set(qt_runtime "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4)")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libgrivo1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "libqt6sql6-sqlite (>= 6.4)")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS "libwmf-bin")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libgrivo-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4)")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME grivo-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "${qt_runtime}, libqt6designer6 (>= 6.4)")
set(CPACK_DEBIAN_CORVENA_PACKAGE_NAME corvena)
set(CPACK_DEBIAN_CORVENA_PACKAGE_SECTION education)
set(CPACK_DEBIAN_CORVENA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_CORVENA_PACKAGE_DEPENDS "${qt_runtime}")

set(CPACK_COMPONENTS_ALL library development corvena)
if(GRIVO_DESIGNER_PLUGIN)
  list(APPEND CPACK_COMPONENTS_ALL designer)
endif()

include(CPack)

cpack_add_component(library DISPLAY_NAME "Grivo control library"
  DESCRIPTION "The Grivo control: routes traced on a map, and Cartesian charts (Qt 6 widget)")
cpack_add_component(development DISPLAY_NAME "Grivo development files" DEPENDS library
  DESCRIPTION "Headers, CMake package and pkg-config file of the Grivo control: find_package(Grivo)")
cpack_add_component(designer DISPLAY_NAME "Grivo plugin for Qt Designer" DEPENDS library
  DESCRIPTION "The Grivo control in Qt Designer's widget box")
cpack_add_component(corvena DISPLAY_NAME "Corvena - Italia" DEPENDS library
  DESCRIPTION "The Italian motorway network traced on a map of Italy")
