#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later

"""Draws every motorway of motorways.csv on the map, twice the map's size, for review.

usage: draw-review.py italia.jpg motorways.csv output.png
"""
import csv
import sys
from collections import defaultdict

from PIL import Image, ImageDraw, ImageFont

SCALE = int(__import__("os").environ.get("REVIEW_SCALE", "2"))
TWIPS_PER_PX = 15
COLOURS = [(200, 30, 40), (20, 90, 200), (10, 140, 60), (150, 40, 170), (220, 120, 0),
           (0, 140, 150), (120, 70, 20), (230, 40, 140)]
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def main(map_path, csv_path, out_path):
    base = Image.open(map_path).convert("RGB")
    im = base.resize((base.width * SCALE, base.height * SCALE), Image.LANCZOS)
    draw = ImageDraw.Draw(im)
    try:
        font = ImageFont.truetype(FONT, 12)
    except OSError:
        font = ImageFont.load_default()

    branches = defaultdict(list)
    with open(csv_path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            branches[(row["tratto"], int(row["ramo"]))].append(
                (int(row["ordinale"]), int(row["X"]) * SCALE / TWIPS_PER_PX,
                 int(row["Y"]) * SCALE / TWIPS_PER_PX))

    names = sorted({t for t, _ in branches}, key=lambda t: int(t[1:]))
    colour = {t: COLOURS[i % len(COLOURS)] for i, t in enumerate(names)}
    for (t, _), pts in branches.items():
        xy = [(x, y) for _, x, y in sorted(pts)]
        if len(xy) > 1:
            draw.line(xy, fill=colour[t], width=3, joint="curve")
        for x, y in xy:
            draw.ellipse((x - 1.5, y - 1.5, x + 1.5, y + 1.5), fill=colour[t])
    # One label per motorway, near the middle of its longest branch, at the first spot
    # (from the middle outwards) where it overlaps no label placed before; white halo.
    taken = []
    for t in sorted(names, key=lambda t: -max(len(p) for (n, _), p in branches.items() if n == t)):
        pts = max((p for (n, _), p in branches.items() if n == t), key=len)
        pts = sorted(pts)
        mid = len(pts) // 2
        order = sorted(range(len(pts)), key=lambda i: abs(i - mid))
        for i, (dx, dy) in ((i, d) for i in order for d in ((5, -9), (-5 - 8 * len(t), -9), (5, 3), (-5 - 8 * len(t), 3))):
            _, x, y = pts[i]
            box = draw.textbbox((x + dx, y + dy), t, font=font, stroke_width=2)
            if all(box[2] < b[0] or box[0] > b[2] or box[3] < b[1] or box[1] > b[3] for b in taken):
                break
        taken.append(box)
        draw.text((x + dx, y + dy), t,
                  font=font, fill=colour[t], stroke_width=2, stroke_fill=(255, 255, 255))
    # An adaptive palette keeps the file small; the picture has few distinct colours.
    im.quantize(colors=128, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(out_path, optimize=True)
    print(f"{len(branches)} branches -> {out_path}")


if __name__ == "__main__":
    main(*sys.argv[1:4])
