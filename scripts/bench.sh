#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Builds and runs every benchmark; each prints its own table of figures and ratios, and the
# rows of the summary ("ROW | what | measured | floor | ratio | aim") are gathered at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for bench in "$build"/bin/bench_*; do
  [ "$(basename "$bench")" = bench_startup ] && continue
  echo "== $(basename "$bench")"
  QT_QPA_PLATFORM=offscreen "$bench" 2>&1 | grep -v '^QStandardPaths:' | tee -a "$log"
done
# Start-up is a window system's work: every run of it under one X server of its own.
if command -v xvfb-run >/dev/null; then
  echo "== bench_startup under Xvfb"
  QT_QPA_PLATFORM=xcb xvfb-run -a "$build/bin/bench_startup" 2>&1 | tee -a "$log"
else
  echo "== bench_startup offscreen (no xvfb-run: figures are rough)"
  QT_QPA_PLATFORM=offscreen "$build/bin/bench_startup" 2>&1 | tee -a "$log"
fi
# The tracing's wake-ups and CPU share only mean something with a real X server's repaints.
if command -v xvfb-run >/dev/null; then
  echo "== bench_tracing under Xvfb"
  QT_QPA_PLATFORM=xcb xvfb-run -a "$build/bin/bench_tracing" 2>&1 | grep -v '^QStandardPaths:' | tee -a "$log"
fi
echo
echo "== summary: measured against its floor, in this run"
grep '^ROW |' "$log" | sed 's/^ROW //' || true
