#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-sanitize, the tree of the sanitized
# tests, and runs each for a bounded time, FUZZ_SECONDS (30) by default, as
# many at a time as there are cores. New inputs go to build-sanitize/corpus; a
# crash or sanitizer finding is kept in tests/fuzz/regressions/<harness>/,
# which the ordinary test run replays, and fails this script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-sanitize
seconds=${FUZZ_SECONDS:-30}
harnesses=(Ini DateTime Integer Cp932)

# The same configuration as scripts/test.sh, so that neither rebuilds the other's tree.
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMORVANE_SANITIZE=ON -DMORVANE_FUZZ=ON \
  >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${harnesses[@]/#/fuzz_}"

fuzz() {
  local harness=$1
  local corpus=$build/corpus/$harness findings=$root/tests/fuzz/regressions/$harness
  mkdir -p "$corpus" "$findings"
  "$build/tests/fuzz/fuzz_$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 \
    "$corpus" "$root/tests/fuzz/corpus/$harness" "$findings" >"$build/$harness.log" 2>&1 ||
    touch "$build/$harness.failed"
}

rm -f "$build"/*.failed
for harness in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
  echo "== fuzzing $harness for $seconds s =="
  fuzz "$harness" &
done
wait

failed=()
for harness in "${harnesses[@]}"; do
  log=$build/$harness.log
  if [ -e "$build/$harness.failed" ]; then
    failed+=("$harness")
    tail -n 40 "$log"
    echo "$harness: FINDING kept in $root/tests/fuzz/regressions/$harness (log $log)"
  else
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/$harness: /"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzzing found faults in: ${failed[*]}"; exit 1; }
