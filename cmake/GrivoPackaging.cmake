# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Debian packages, one per component: cpack -G DEB in the build folder. lintian accepts them
# (tests/install/check-install.sh runs it).

# pkg-config file of the library, found relative to itself like the CMake package, so a staged
# or moved installation works with nothing but PKG_CONFIG_PATH.
file(RELATIVE_PATH pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/grivo.pc.in ${CMAKE_BINARY_DIR}/grivo.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/grivo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grivo)
set(CPACK_PACKAGE_VENDOR "example.org")
set(CPACK_PACKAGE_CONTACT "Grivo developers <grivo@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.org/grivo")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The packages of one release come from one source and carry its version; the Debian revision
# makes them non-native, with the changelog.Debian.gz that goes with it.
set(CPACK_DEBIAN_PACKAGE_SOURCE grivo)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON) # descriptions hold quotes

# Run by cpack between staging and packing (cmake/GrivoDebianPackages.cmake): each package's
# copyright and changelog, and the dependencies that involve the library (see there).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/GrivoDebianPackages.cmake)
set(CPACK_GRIVO_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
set(CPACK_GRIVO_COPYRIGHT ${CMAKE_BINARY_DIR}/debian/copyright)
set(CPACK_GRIVO_LIBRARY ${CMAKE_INSTALL_LIBDIR}/libgrivo.so.${GRIVO_LIBRARY_VERSION})
set(CPACK_GRIVO_SONAME libgrivo.so.1)

# The copyright file: the template's comment lines out, CC BY 4.0's full text in (Debian keeps
# the LGPL and CC0 texts in /usr/share/common-licenses, not this one).
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in copyright)
string(REGEX REPLACE "^(#[^\n]*\n)+" "" copyright "${copyright}")
string(REGEX REPLACE "\n#[^\n]*" "" copyright "${copyright}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSES/CC-BY-4.0.txt cc_by_4_0)
string(STRIP "${cc_by_4_0}" cc_by_4_0)
string(REGEX REPLACE "[ \t]+\n" "\n" cc_by_4_0 "${cc_by_4_0}")
string(REGEX REPLACE "\n\n" "\n.\n" cc_by_4_0 "${cc_by_4_0}")
string(REGEX REPLACE "\n\n" "\n.\n" cc_by_4_0 "${cc_by_4_0}") # a second time for runs of blank lines
string(REGEX REPLACE "\n" "\n " cc_by_4_0 " ${cc_by_4_0}")
file(CONFIGURE OUTPUT ${CPACK_GRIVO_COPYRIGHT} CONTENT "${copyright}" @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${PROJECT_SOURCE_DIR}/LICENSES/CC-BY-4.0.txt)

# libgrivo1: shlibs policy. A program built against this release needs this release or a later
# one of the same soname (a new release may add interface, never take it away without a new
# soname), as dh_makeshlibs -V would state it. No symbols file: the interface is C++ and its
# mangled names differ between architectures and compilers, so one would need upkeep for
# each of them and catch nothing the soname rule does not.
# The trigger runs ldconfig once for all packages installed together, in place of maintainer
# scripts; CPack writes such scripts for a library it runs dpkg-shlibdeps on, so the
# library's dependencies are computed by the pre-build script instead.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/debian/libgrivo1/shlibs
  CONTENT "libgrivo 1 libgrivo1 (>= ${PROJECT_VERSION})\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/debian/libgrivo1/triggers
  CONTENT "activate-noawait ldconfig\n")
set(CPACK_GRIVO_SHLIBS ${CMAKE_BINARY_DIR}/debian/libgrivo1/shlibs)

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libgrivo1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
  ${CMAKE_BINARY_DIR}/debian/libgrivo1/shlibs ${CMAKE_BINARY_DIR}/debian/libgrivo1/triggers)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "libqt6sql6-sqlite (>= 6.4)")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS "libwmf-bin")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SUGGESTS "libqt6sql6-psql") # route databases on a PostgreSQL server

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libgrivo-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4)")

set(CPACK_DEBIAN_ROUTES_PACKAGE_NAME grivo-routes)
set(CPACK_DEBIAN_ROUTES_PACKAGE_SECTION utils)

set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME grivo-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_ENHANCES "designer-qt6")

set(CPACK_DEBIAN_CORVENA_PACKAGE_NAME corvena)
set(CPACK_DEBIAN_CORVENA_PACKAGE_SECTION education)
set(CPACK_DEBIAN_CORVENA_PACKAGE_DEPENDS "qt6-translations-l10n") # Qt's Italian texts, loaded at start

set(CPACK_DEBIAN_DOC_PACKAGE_NAME libgrivo-doc)
set(CPACK_DEBIAN_DOC_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOC_PACKAGE_ARCHITECTURE all)

# Descriptions: a synopsis line of its own for each package (the pre-build script keeps
# CPack from putting the project's summary above them), then lines of at most 79 columns.
set(about_grivo [[
Grivo is a Qt 6 widget. In map mode it shows a background picture and traces
named routes on it as animated polylines, read from a small route database; in
scale-system mode it is a Cartesian chart with numeric or date axes.]])
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "Qt 6 widget tracing routes on a map, and Cartesian charts
${about_grivo}

This package holds the shared library.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Qt 6 widget tracing routes on a map - development files
${about_grivo}

This package holds the headers, the CMake package (find_package(Grivo)) and
the pkg-config file (grivo.pc) for building programs with the control.")
set(CPACK_DEBIAN_ROUTES_DESCRIPTION [[create, exchange and draw the route databases of the Grivo control
grivo-routes creates the route databases of the Grivo widget and fills them
from CSV files, exchanges their routes as CSV, GeoJSON and GPX (in twips, or in
longitude and latitude with a georeferenced picture), copies them between files
and PostgreSQL servers, and draws them over a picture into PNG or SVG files
without a display.]])
set(CPACK_DEBIAN_DESIGNER_DESCRIPTION "Qt 6 widget tracing routes on a map - Qt Designer plugin
${about_grivo}

This package puts the widget in Qt Designer's widget box, under \"Grivo\".")
set(CPACK_DEBIAN_CORVENA_DESCRIPTION [[viewer of the Italian motorway network
Corvena ("Corvena - Italia") shows a map of Italy with one button per motorway:
each traces its motorway on the map branch by branch, as an animated line, and
one draws the whole network at once. New routes can be drawn on the map with
the mouse. The user interface is Italian.]])
set(CPACK_DEBIAN_DOC_DESCRIPTION "Qt 6 widget tracing routes on a map - API documentation
${about_grivo}

This package holds the API documentation of the widget's library: HTML, and a
QCH file for Qt Assistant and Qt Creator.")

# A component without files would still make an empty package: the optional ones only when
# something was installed into them.
get_cmake_property(installed_components COMPONENTS)
set(CPACK_COMPONENTS_ALL library development)
foreach(optional routes designer corvena doc)
  if(optional IN_LIST installed_components)
    list(APPEND CPACK_COMPONENTS_ALL ${optional})
  endif()
endforeach()

include(CPack)

# The programs and the plugin get their dependency on libgrivo1 from its shlibs, through
# dpkg-shlibdeps; the development files need exactly the library of their own release.
cpack_add_component(development DEPENDS library)
