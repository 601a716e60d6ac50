#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 (packages cmake and
# g++-mingw-w64-x86-64) into build-win: build-win/Morvane.exe, its help file
# build-win/Morvane20.txt, the release build-win/Morvane-2.0-win64.zip, and
# build-win/bare_window_win32.exe for scripts/benchmark-windows.sh.
# Optimised for size: the program waits on its timer nearly all the time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win

# One build at a time: the Wine tests of two build trees may both call this.
mkdir -p "$build"
exec 9>"$build/.build-lock"
flock 9
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel
cmake --build "$build" -j"$(nproc)" --target morvane_zip bare_window_win32
echo "Built $build/Morvane.exe, $build/Morvane-2.0-win64.zip and $build/bare_window_win32.exe"
