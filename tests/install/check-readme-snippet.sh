#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Builds the README's "Use the control in your program" blocks as they stand, the cmake block as
# CMakeLists.txt and the cpp block as main.cpp, against a staged install of the build, and runs
# the program offscreen as a user would (with --grab, so that it quits once it has drawn).
# Usage: check-readme-snippet.sh <build-dir> <source-dir>
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first block of the language in the section, which ends at the next heading.
block() {
    awk -v fence='```'"$1" '
        !copying && /^#+ / { inside = ($0 ~ /^#+ Use the control in your program$/); next }
        inside && !done && $0 == fence { copying = 1; next }
        copying && $0 == "```" { copying = 0; done = 1; next }
        copying { print }
    ' "$source/README.md"
}
project=$work/project
mkdir "$project"
block cmake >"$project/CMakeLists.txt"
block cpp >"$project/main.cpp"
for file in CMakeLists.txt main.cpp; do
    [ -s "$project/$file" ] || { echo "README: no block for $file in \"Use the control in your program\""; exit 1; }
done
program=$(sed -n 's/^add_executable(\([^ )]*\).*/\1/p' "$project/CMakeLists.txt")
[ -n "$program" ] || { echo "README: the cmake block makes no program"; exit 1; }

cmake --install "$build" --prefix "$work/stage" >/dev/null
cmake -S "$project" -B "$project/build" -DCMAKE_PREFIX_PATH="$work/stage"
cmake --build "$project/build"
QT_QPA_PLATFORM=offscreen "$project/build/$program" --grab "$work/chart.png" ||
    { echo "the README's program ended with $?"; exit 1; }
[ -s "$work/chart.png" ] || { echo "the README's program saved no picture"; exit 1; }
echo "the README's program was built against the staged install and drew its chart"
