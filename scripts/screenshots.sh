#!/usr/bin/env bash
# Takes the screenshots of Corvena in docs/ from the real program under Xvfb:
# the window at start, after "A1", after "Disegna tutto".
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
"$build/bin/corvena" &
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
kill $app
