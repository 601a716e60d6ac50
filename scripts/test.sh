#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the core
# and the scripted desktop, the Qt adapter, the program on a real X server,
# the Windows program under Wine, the core again under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the fuzz harnesses for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh test
jobs=$(nproc)

echo "== build and test =="
cmake -S . -B build
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== the core under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S . -B build-sanitize -DMORVANE_SANITIZE=ON -DMORVANE_DESKTOP=OFF
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")

echo "== fuzzing, ${FUZZ_SECONDS:-30} s per harness =="
scripts/fuzz.sh
