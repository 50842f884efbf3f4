#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Installs the Debian packages the project builds, tests and runs with, when any is missing,
# and the packages named as arguments (what a single script needs besides, such as clang).
set -euo pipefail

packages=(
  build-essential cmake pkgconf
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev
  libqt6sql6-psql postgresql       # route databases on a server; the tests start a throwaway cluster
  qt6-tools-dev libqt6opengl6-dev   # the Designer plugin; Qt's Designer CMake package needs OpenGL's
  libgl-dev libxkbcommon-dev
  fonts-liberation fonts-dejavu-core
  qt6-translations-l10n             # Qt's own Italian texts, which Corvena loads
  xvfb xauth x11-utils xdotool
  libbenchmark-dev sqlite3
  libproj-dev                       # PROJ: georeferenced pictures, route exchange in longitude/latitude
  libwmf-bin fonts-urw-base35       # wmf2svg: Windows metafiles as pictures; it loads no font without these
  dpkg-dev file lintian             # the Debian packages: dpkg-shlibdeps, the file type CPack reads, lintian's checks
  reuse                             # checks that every file states its licence
  doxygen qt6-documentation-tools   # the API documentation: Doxygen's HTML, qhelpgenerator's QCH
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
