# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# cmake -DLOG=<doxygen-warnings.log> -DLINKS=<folder> -P CheckWarnings.cmake
# Fails while Doxygen's warning log of the last documentation build is not empty, and prints it
# with the headers' real paths in place of the links in LINKS through which Doxygen read them.

if(NOT EXISTS "${LOG}")
  message(FATAL_ERROR "${LOG} is missing: build the target 'docs' first")
endif()
file(READ "${LOG}" log)
string(STRIP "${log}" log)
if(log STREQUAL "")
  return()
endif()

file(GLOB links "${LINKS}/*")
foreach(link IN LISTS links)
  file(REAL_PATH "${link}" source)
  string(REPLACE "${link}:" "${source}:" log "${log}")
endforeach()
string(REGEX MATCHALL ": (warning|error): " problems "${log}")
list(LENGTH problems count)
message("${log}")
message(FATAL_ERROR "Doxygen warnings about the public headers: ${count} (${LOG})")
