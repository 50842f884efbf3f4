# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Run by cpack (CPACK_PRE_BUILD_SCRIPTS, set in GrivoPackaging.cmake) once every component is
# staged in its own folder and before the packages are made; what it sets here, CPack's
# Debian generator reads afterwards.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# Every package's description starts with a synopsis of its own; CPack would put the project's
# summary above it.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)

# Each package's copyright and changelog, in its /usr/share/doc/<package> as Debian wants them
# (the changelog compressed by gzip -9n: no name or time stamp, so the package is reproducible),
# and its lintian overrides.
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(usr ${CPACK_TEMPORARY_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX})
  file(MAKE_DIRECTORY ${usr}/share/doc/${package} ${usr}/share/lintian/overrides)
  file(COPY_FILE ${CPACK_GRIVO_COPYRIGHT} ${usr}/share/doc/${package}/copyright)
  execute_process(COMMAND gzip -9n -c ${CPACK_GRIVO_CHANGELOG}
    OUTPUT_FILE ${usr}/share/doc/${package}/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE ${usr}/share/lintian/overrides/${package}
    "# The project builds and publishes these packages itself; they are not uploaded to Debian,\n"
    "# so their first release closes no ITP (intent to package) bug.\n"
    "${package}: initial-upload-closes-no-bugs\n")
endforeach()

# The API documentation registered with doc-base, so documentation browsers list it.
list(FIND CPACK_COMPONENTS_ALL doc doc_index) # cpack runs this without the policies of IN_LIST
if(doc_index GREATER -1)
  set(html ${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_DEBIAN_DOC_PACKAGE_NAME}/html)
  file(WRITE ${CPACK_TEMPORARY_DIRECTORY}/doc${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc-base/${CPACK_DEBIAN_DOC_PACKAGE_NAME}
    "Document: ${CPACK_DEBIAN_DOC_PACKAGE_NAME}\n"
    "Title: Grivo API documentation\n"
    "Author: Grivo developers\n"
    "Abstract: The classes and members of the Grivo control's library (libgrivo), a Qt 6\n"
    " widget that traces routes on a map and draws Cartesian charts.\n"
    "Section: Programming/C++\n"
    "\n"
    "Format: HTML\n"
    "Index: ${html}/index.html\n"
    "Files: ${html}/*.html\n")
endif()

# dpkg-shlibdeps finds the library for the packages that link it only when told where, and
# takes their dependency from the shlibs file of the package build folder it lies in (the one
# with a DEBIAN folder). This folder is such a package: the library under its soname, and
# libgrivo1's shlibs.
set(library ${CPACK_TEMPORARY_DIRECTORY}/library${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_GRIVO_LIBRARY})
set(root ${CPACK_TOPLEVEL_DIRECTORY}/libgrivo1-shlibs)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/debian ${root}/DEBIAN ${root}/lib)
file(WRITE ${root}/debian/control "") # dpkg-shlibdeps reads it, and needs nothing in it
file(COPY_FILE ${CPACK_GRIVO_SHLIBS} ${root}/DEBIAN/shlibs)
file(CREATE_LINK ${library} ${root}/lib/${CPACK_GRIVO_SONAME} SYMBOLIC)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${root}/lib)

# The library's own dependencies. CPack runs dpkg-shlibdeps only together with maintainer
# scripts that call ldconfig, which the library package replaces by a trigger; so it is run
# here, as CPack would.
execute_process(COMMAND dpkg-shlibdeps -O ${root}/lib/${CPACK_GRIVO_SONAME}
  WORKING_DIRECTORY ${root}
  OUTPUT_VARIABLE depends
  OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "^shlibs:Depends=" "" depends "${depends}")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "${depends}, ${CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS}")
