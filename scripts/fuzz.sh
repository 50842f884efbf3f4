#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# Builds the libFuzzer targets with clang and runs each for SECONDS on a copy of its seed corpus.
# Fails on the first finding; the crashing input is kept in $BUILD_DIR/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS}
build=${BUILD_DIR:-build-fuzz}

# clang and its fuzzer runtime are needed only here, so the normal build does not depend on them.
./scripts/install-deps.sh clang libclang-rt-dev

targets=(fuzz_convert fuzz_control fuzz_csvimport fuzz_opendb fuzz_propertyfile fuzz_settingsstore fuzz_exchangeimport)
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRIVO_FUZZ=ON -DGRIVO_BUILD_TESTS=OFF -DGRIVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*.debug=false;qt.qpa.*=false'
# The control must not find a route database of the machine it runs on.
export GRIVO_ROUTE_DATABASE="$PWD/$build/no-such-route-database.mdb"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

work="$build/fuzz-run"
status=0
summary=()
for target in "${targets[@]}"; do
  rm -rf "${work:?}/$target"
  mkdir -p "$work/$target/corpus" "$build/findings/$target"
  cp -r "fuzz/corpus/$target/." "$work/$target/corpus/"
  echo "== $target: $seconds s"
  log="$work/$target/log"
  if TMPDIR="$work/$target" "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$build/findings/$target/" "$work/$target/corpus" >"$log" 2>&1; then
    result=ok
  else
    result=FINDING
    status=1
    grep -v '^#' "$log" | tail -n 60
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  summary+=("$target: ${runs:-?} executions, $result")
done

echo "== executions per target"
printf '%s\n' "${summary[@]}"
exit $status
