#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# The titles the window system shows for the real corvena, read under an X server of the
# test's own: the main window, the click title of the map, design mode, the "error N" box
# of Corvena and the control's own box. Every title must be exactly the program's text.
#
#   corvena_titles.sh CORVENA GRIVO_ROUTES MAP_PICTURE
set -euo pipefail

corvena=$1
routes_tool=$2
map_picture=$3

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/corvena.log" ] && sed 's/^/  corvena: /' "$work/corvena.log" >&2
  exit 1
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb

# A program folder of its own: the program, its manifest, the map with its stored window and
# a small a1.mdb; the
# control's route database is an empty one named by its setting.
program="$work/program"
mkdir "$program"
cp "$corvena" "$program/corvena"
: >"$program/corvena.exe.manifest"
cp "$map_picture" "$program/italia.jpg"
cp "$(dirname "$map_picture")/fmap.grivo" "$program/fmap.grivo"
printf 'tratto,ramo,ordinale,X,Y\nA1,1,1,1500,1500\nA1,1,2,3000,3000\n' >"$work/a1.csv"
"$routes_tool" import "$program/a1.mdb" "$work/a1.csv" >/dev/null
"$routes_tool" create "$work/grivo.mdb" >/dev/null
export GRIVO_ROUTE_DATABASE="$work/grivo.mdb"

corvena_pid=
start_corvena() {
  timeout 60 "$program/corvena" >"$work/corvena.log" 2>&1 &
  corvena_pid=$!
  pids+=("$corvena_pid")
}
stop_corvena() {
  kill "$corvena_pid" 2>/dev/null || true
  wait "$corvena_pid" 2>/dev/null || true
}

# The visible window whose title starts with $1 (the X server shows corvena's windows only).
window_of_corvena() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1" 2>/dev/null | head -n 1 || true
}

# Waits up to 10 s for the title of window $1 to be exactly $2.
expect_title() {
  local title=
  for _ in $(seq 100); do
    title=$(xdotool getwindowname "$1")
    [ "$title" = "$2" ] && return 0
    sleep 0.1
  done
  fail "title is '$title', expected '$2'"
}

# --- The main window, a click on the map, design mode ----------------------------------------
start_corvena
main=$(window_of_corvena "Corvena - Italia")
[ -n "$main" ] || fail "no main window"
expect_title "$main" "Corvena - Italia"

# Window pixel (79, 229) is map pixel (80, 230): the map lies 2 pixels up and left of the
# window's corner and its surface 1 pixel inside it; at 15 twips per pixel 1200:3450.
xdotool mousemove --window "$main" 79 229 click 1
expect_title "$main" "Corvena - Italia - 1200:3450"

xdotool mousemove --window "$main" 150 150 keydown shift+ctrl+alt click 1 keyup shift+ctrl+alt
expect_title "$main" "Corvena - Italia [design]"
xdotool mousemove --window "$main" 79 229 click 1
expect_title "$main" "Corvena - Italia [design] - 1200:3450"
xdotool mousemove --window "$main" 150 150 keydown shift+ctrl+alt click 1 keyup shift+ctrl+alt
expect_title "$main" "Corvena - Italia"
stop_corvena

# --- Corvena's data error: no a1.mdb ---------------------------------------------------------
mv "$program/a1.mdb" "$work/a1.mdb"
start_corvena
box=$(window_of_corvena "error ")
[ -n "$box" ] || fail "no error box without a1.mdb"
expect_title "$box" "error 3024"
stop_corvena
mv "$work/a1.mdb" "$program/a1.mdb"

# --- The control's own box: its route database is missing ------------------------------------
export GRIVO_ROUTE_DATABASE="$work/missing.mdb"
start_corvena
box=$(window_of_corvena "Controllo grafico Grivo")
[ -n "$box" ] || fail "no box of the control for a missing route database"
expect_title "$box" "Controllo grafico Grivo"
stop_corvena

echo "PASS: every title reads as the program gives it"
