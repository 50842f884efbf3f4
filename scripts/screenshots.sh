#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Takes the screenshots of Corvena in docs/ from the real program under Xvfb:
# the window at start, after "A1", after "Disegna tutto", the window menu, the about box, the
# editing menu during a tracing
# and a route being drawn freehand (into a scratch copy of the empty route database).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
for p in imagemagick; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || apt-get install -y -qq "$p"
done
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target corvena corvena-map corvena-motorways grivo-route-database >/dev/null

export DISPLAY=:97
Xvfb "$DISPLAY" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
routes=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$routes"' EXIT
cp "$build/bin/grivo.mdb" "$routes/"
GRIVO_ROUTE_DATABASE="$routes/grivo.mdb" "$build/bin/corvena" &
app=$!
sleep 2
win=$(xdotool search --sync --name "Corvena - Italia" | head -1)

shot() { import -window "$win" "docs/$1"; }
# Button centres in window pixels at 15 twips per pixel.
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }

shot corvena-start.png
click 492 39          # A1
sleep 4
shot corvena-a1.png
click 600 13          # Disegna tutto
sleep 6
shot corvena-all.png

# The about box, from the last entry of the window menu that a right press on the free area
# beside the buttons opens.
xdotool mousemove --window "$win" 620 470 click 3
sleep 0.8
xdotool key Up Return
sleep 1.5
import -window "$(xdotool search --name '^Informazioni su$' | head -1)" docs/corvena-about.png
xdotool key Return   # OK
sleep 0.5

# What the window shows, the popup menus over it included.
eval "$(xdotool getwindowgeometry --shell "$win")"
screen() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"; }
popup() { xdotool mousemove --window "$win" 250 300 click 3; sleep 0.8; }
closePopup() { xdotool mousemove --window "$win" 600 470 click 1; sleep 0.5; }  # a click beside it
# The row of the execute command in the popup opened by popup().
executeRow() { screen "$1"; convert "$1" -crop 280x18+255+73 +repage "$1"; }

# Ctrl+Shift+Alt+click on the map switches the editing menu on.
xdotool mousemove --window "$win" 300 420 keydown ctrl keydown shift keydown alt click 1 \
  keyup alt keyup shift keyup ctrl
click 510 13          # Cancella tutto
popup
executeRow "$routes/idle.png"   # "Esegui tracciato"
closePopup

# The window menu carries the same commands: Alt+Space opens it.
xdotool key alt+space
sleep 0.8
import -window root docs/corvena-window-menu.png
xdotool key Escape
sleep 0.5

# A1 traces in a few hundredths of a second: the right press is sent while Corvena is
# stopped a moment after the A1 press, so it is handled while the tracing runs.
for wait in 0.01 0.02 0.015 0.025 0.03 0.005; do
  click 492 39
  sleep $wait
  kill -STOP $app
  xdotool mousemove --window "$win" 250 300 click 3
  kill -CONT $app
  sleep 1
  executeRow "$routes/now.png"
  if [ "$(compare -metric AE "$routes/idle.png" "$routes/now.png" null: 2>&1 || true)" != 0 ]; then
    screen docs/corvena-popup-tracing.png
    closePopup
    break
  fi
  closePopup
  click 510 13
done
sleep 1

# A new route per tratto: the command, its question, the name, then a line drawn across Sardinia.
click 510 13
popup
xdotool mousemove --window "$win" 345 196 click 1   # "Crea tracciato per tratto"
sleep 0.8
xdotool key Return                                  # Sì
sleep 0.8
xdotool type "Sassari - Cagliari"
xdotool key Return
sleep 0.5
path="88,292 89,295 90,298 91,301 92,304 92,307 93,310 94,313 95,316 95,319 96,322 97,325 98,328 \
98,331 99,334 100,337 101,340 102,343 103,346 104,349 105,352 106,355 107,358 108,361"
first=${path%% *}
xdotool mousemove --window "$win" "${first%,*}" "${first#*,}" mousedown 1
for point in $path; do
  xdotool mousemove --window "$win" "${point%,*}" "${point#*,}"
  sleep 0.02
done
xdotool mouseup 1
sleep 0.5
shot corvena-freehand.png
popup
xdotool mousemove --window "$win" 345 240 click 1   # "Chiudi e completa nuovo tracciato"
sleep 0.8
xdotool key Return                                  # the route is saved
sleep 0.5
[ "$(sqlite3 "$routes/grivo.mdb" "select count(*) from GRIVO where tratto = 'Sassari - Cagliari'")" -gt 1 ]
kill $app
