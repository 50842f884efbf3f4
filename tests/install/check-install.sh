#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Installs the build into a staging folder and uses it as a user would: a program built with
# find_package(Grivo), the installed Corvena, and the Debian packages' contents.
# Usage: check-install.sh <build-dir> <source-dir>
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage

cmake --install "$build" --prefix "$stage" >/dev/null
[ -f "$stage/include/grivo/ucGrivo.h" ] || { echo "public header missing"; exit 1; }
if find "$stage/include" -name '*_p.h' | grep -q .; then echo "private headers installed"; exit 1; fi

cmake -S "$source/tests/install/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$stage" >/dev/null
cmake --build "$work/consumer" >/dev/null
output=$(QT_QPA_PLATFORM=offscreen "$work/consumer/consumer")
echo "consumer: $output"
[ "$output" = "$(printf 'points 2 maxX 250\nerror 13')" ] || { echo "the consumer's output is wrong"; exit 1; }

version=$("$stage/bin/corvena" --version)
echo "staged corvena: $version"
case "$version" in *1.1.0*) ;; *) echo "corvena --version"; exit 1 ;; esac

(cd "$build" && cpack -G DEB -B "$work/packages" >/dev/null)
contents() { dpkg-deb -c "$work/packages/$1"_*.deb | awk '{print $6}'; }
expect() {
    local package=$1; shift
    local listing; listing=$(contents "$package")
    for path in "$@"; do
        grep -qE "^\./usr/$path\$" <<<"$listing" || { echo "$package lacks $path"; exit 1; }
    done
    echo "package $package: $(wc -l <<<"$listing") entries"
}
expect libgrivo1 'lib/(.*/)?libgrivo\.so\.1\.11\.25' 'bin/grivo-routes'
expect libgrivo-dev 'include/grivo/ucGrivo\.h' 'lib/(.*/)?cmake/Grivo/GrivoConfig\.cmake'
expect corvena 'bin/corvena' 'share/corvena/a1\.mdb' 'share/corvena/italia\.jpg' 'share/corvena/italia\.jpg\.geo\.json' 'share/corvena/fmap\.grivo' \
    'share/applications/corvena\.desktop' 'share/metainfo/corvena\.metainfo\.xml' \
    'share/icons/hicolor/scalable/apps/corvena\.svg'
if ls "$work/packages"/grivo-designer-plugin_*.deb >/dev/null 2>&1; then
    expect grivo-designer-plugin 'lib/(.*/)?qt6/plugins/designer/libgrivo_designer\.so'
fi
dpkg-deb -f "$work/packages"/corvena_*.deb Depends | grep -q libgrivo1 || { echo "corvena does not depend on libgrivo1"; exit 1; }
