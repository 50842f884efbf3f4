#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Installs the build into a staging folder and uses it as a user would: a program built with
# find_package(Grivo) and with pkg-config, the installed programs, and the Debian packages'
# contents, dependencies and lintian's verdict on them.
# Usage: check-install.sh <build-dir> <source-dir>
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
expected_output=$(printf 'points 2 maxX 250\nerror 13')

cmake --install "$build" --prefix "$stage" >/dev/null
[ -f "$stage/include/grivo/ucGrivo.h" ] || { echo "public header missing"; exit 1; }
if find "$stage/include" -name '*_p.h' | grep -q .; then echo "private headers installed"; exit 1; fi

cmake -S "$source/tests/install/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$stage" >/dev/null
cmake --build "$work/consumer" >/dev/null
output=$(QT_QPA_PLATFORM=offscreen "$work/consumer/consumer")
echo "consumer: $output"
[ "$output" = "$expected_output" ] || { echo "the consumer's output is wrong"; exit 1; }

# The same program built with nothing but the staged grivo.pc on pkg-config's path.
pc=$(find "$stage" -name grivo.pc)
[ -n "$pc" ] || { echo "grivo.pc missing"; exit 1; }
export PKG_CONFIG_PATH=${pc%/grivo.pc}
read -ra pc_flags <<<"$(pkg-config --cflags --libs grivo)"
c++ -std=c++20 -o "$work/consumer-pc" "$source/tests/install/consumer/main.cpp" "${pc_flags[@]}" \
    -Wl,-rpath,"$(pkg-config --variable=libdir grivo)"
output=$(QT_QPA_PLATFORM=offscreen "$work/consumer-pc")
[ "$output" = "$expected_output" ] || { echo "the pkg-config consumer's output is wrong: $output"; exit 1; }
echo "pkg-config consumer: same output"

version=$("$stage/bin/corvena" --version)
echo "staged corvena: $version"
case "$version" in *1.1.0*) ;; *) echo "corvena --version"; exit 1 ;; esac

# grivo-routes answers --help and --version on stdout with success; an unknown option is a
# usage error (exit 2) with the usage on stderr.
routes=$stage/bin/grivo-routes
version=$("$routes" --version)
[ "$version" = "grivo-routes 1.1.0" ] || { echo "grivo-routes --version: $version"; exit 1; }
"$routes" --help 2>"$work/stderr" | grep -q '^Usage:' || { echo "grivo-routes --help prints no usage"; exit 1; }
[ ! -s "$work/stderr" ] || { echo "grivo-routes --help writes to stderr"; exit 1; }
for arguments in "--bogus" "list --bogus $work/none.mdb"; do
    # shellcheck disable=SC2086 # the arguments are split on purpose
    status=0; "$routes" $arguments >"$work/stdout" 2>"$work/stderr" || status=$?
    [ "$status" -eq 2 ] && [ ! -s "$work/stdout" ] && grep -q "unknown option '--bogus'" "$work/stderr" \
        && grep -q '^Usage:' "$work/stderr" || { echo "grivo-routes $arguments: exit $status"; exit 1; }
done
echo "staged grivo-routes: $version, --help, unknown options refused"

(cd "$build" && cpack -G DEB -B "$work/packages" >/dev/null)
contents() { dpkg-deb -c "$work/packages/$1"_*.deb | awk '{print $6}'; }
field() { dpkg-deb -f "$work/packages/$1"_*.deb "$2"; }
expect() {
    local package=$1; shift
    local listing; listing=$(contents "$package")
    for path in "$@" "share/doc/$package/copyright" "share/doc/$package/changelog\.Debian\.gz"; do
        grep -qE "^\./usr/$path\$" <<<"$listing" || { echo "$package lacks $path"; exit 1; }
    done
    echo "package $package: $(wc -l <<<"$listing") entries"
}
expect libgrivo1 'lib/(.*/)?libgrivo\.so\.1\.11\.25'
expect libgrivo-dev 'include/grivo/ucGrivo\.h' 'lib/(.*/)?cmake/Grivo/GrivoConfig\.cmake' 'lib/(.*/)?pkgconfig/grivo\.pc'
expect grivo-routes 'bin/grivo-routes' 'share/man/man1/grivo-routes\.1\.gz'
expect corvena 'bin/corvena' 'share/corvena/a1\.mdb' 'share/corvena/italia\.jpg' 'share/corvena/italia\.jpg\.geo\.json' 'share/corvena/fmap\.grivo' \
    'share/applications/corvena\.desktop' 'share/metainfo/corvena\.metainfo\.xml' \
    'share/icons/hicolor/scalable/apps/corvena\.svg' 'share/man/man1/corvena\.1\.gz'
if ls "$work/packages"/grivo-designer-plugin_*.deb >/dev/null 2>&1; then
    expect grivo-designer-plugin 'lib/(.*/)?qt6/plugins/designer/libgrivo_designer\.so'
fi
if ls "$work/packages"/libgrivo-doc_*.deb >/dev/null 2>&1; then
    expect libgrivo-doc 'share/doc/libgrivo-doc/html/index\.html'
fi
if contents libgrivo1 | grep -q '/bin/'; then echo "libgrivo1 holds a program"; exit 1; fi

for package in grivo-routes corvena; do
    field "$package" Depends | grep -q 'libgrivo1 (>=' || { echo "$package does not depend on libgrivo1"; exit 1; }
done
field corvena Depends | grep -q qt6-translations-l10n || { echo "corvena does not depend on Qt's translations"; exit 1; }
# A release whose changelog was not brought up to date would carry another version in it.
for deb in "$work/packages"/*.deb; do
    package=$(dpkg-deb -f "$deb" Package)
    dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/doc/$package/changelog.Debian.gz" | zcat >"$work/changelog"
    logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
    [ "$logged" = "$(dpkg-deb -f "$deb" Version)" ] || { echo "$package: changelog at $logged"; exit 1; }
done

# No error and no warning; the hardening tags are information only, so they are looked for by name.
# A build configured for another prefix than /usr (the tests' build: /usr/local) keeps the library
# in lib, as GNUInstallDirs has it, not in lib/<multiarch> where lintian wants an architecture's
# pkg-config file for cross-compiling; the packages of the README's build for /usr have it there.
suppressed=()
if contents libgrivo-dev | grep -q '^\./usr/lib/pkgconfig/'; then
    suppressed=(--suppress-tags pkg-config-unavailable-for-cross-compilation)
fi
lintian --display-info --fail-on error,warning "${suppressed[@]}" "$work/packages"/*.deb | tee "$work/lintian" \
    || { echo "lintian rejects the packages"; exit 1; }
if grep -q 'hardening-' "$work/lintian"; then echo "a program or library lacks hardening"; exit 1; fi
echo "lintian: $(grep -c . "$work/lintian" || true) notes, no error, no warning"
