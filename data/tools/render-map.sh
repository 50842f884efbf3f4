#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Renders the map of Italy, 467 x 480 pixels, from GSHHG shorelines/borders/rivers and DCW
# country outlines (GMT).  Projection and extent must match project.py.
#   usage: render-map.sh OUTPUT.jpg WORKDIR
set -euo pipefail
out=$(realpath -m "$1")
work=$(realpath -m "$2")
mkdir -p "$work"
# GMT leaves a gmt.history file in the current folder.
cd "$work"
ps=$work/italia.ps

# Lambert conformal conic, WGS-84, origin 12.5E 42N, standard parallels 38N and 46N.
# Region in projected km from the origin; 1:2,500,000 makes 1 cm = 25 km = 10 final pixels.
R="-R-560/607.5/-610/590+uk"
J="-Jl12.5/42/38/46/1:2500000"
page="--PS_MEDIA=46.7cx48c --MAP_ORIGIN_X=0c --MAP_ORIGIN_Y=0c"

SEA=160/200/230        # uniform, so sea can be told from land after JPEG compression
LAKE=95/150/205
ITALY=250/245/228
ABROAD=218/216/210
BORDER=120/105/105
COAST=95/115/135
NEIGHBOURS=FR,MC,CH,LI,AT,DE,SI,HR,BA,ME,AL,RS,HU,GR,MK,XK,TN,DZ,LY,MT

# Layers: all land in Italy's colour, neighbours muted, Italy again (DCW outlines overlap
# a little at the borders), then sea, lakes, rivers, coast and borders from GSHHG on top
# so every shoreline has the full-resolution shape.
gmt pscoast $R $J -Dh -A1 -S$SEA -G$ITALY -P -K -Ve $page > "$ps"
gmt pscoast $R $J -Dh -E$NEIGHBOURS+g$ABROAD -O -K $page >> "$ps"
gmt pscoast $R $J -Dh -EIT,SM,VA+g$ITALY -O -K $page >> "$ps"
gmt pscoast $R $J -Dh -A1 -S$SEA -C$LAKE -I1/2p,$LAKE -I2/1.2p,$LAKE \
    -N1/2.8p,$BORDER -W1/1.8p,$COAST -W2/1.2p,$LAKE -O $page >> "$ps"

# Four times the final size, then a filtered reduction: smooth coasts and thin lines.
gmt psconvert "$ps" -Tg -E101.6 -Qg4 -Qt4 -F"$work/italia4x"
"${PYTHON:-python3}" - "$work/italia4x.png" "$out" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
if im.size != (1868, 1920):
    sys.exit(f"unexpected raster size {im.size}")
im.resize((467, 480), Image.LANCZOS).save(sys.argv[2], quality=92, optimize=True)
PY
echo "map -> $out"
