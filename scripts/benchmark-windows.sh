#!/usr/bin/env bash
# Measures the Windows program: its size, the DLLs it imports, and its peak
# memory and start time under Wine beside a bare Win32 window of the same
# size, built the same way. Needs what the Wine tests need.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win

"$root/scripts/build-windows.sh" >/dev/null
x86_64-w64-mingw32-g++-win32 -std=c++20 -Wall -Wextra -Os -municode -mwindows -static -static-libgcc \
  -static-libstdc++ -s -o "$build/bare_window.exe" "$root/tests/win32/bare_window.cpp"

for exe in Morvane.exe bare_window.exe; do
  echo "$exe: $(stat -c %s "$build/$exe") bytes; imports:" \
    $(x86_64-w64-mingw32-objdump -p "$build/$exe" | sed -n 's/^\s*DLL Name: //p')
done
PYTHONDONTWRITEBYTECODE=1 python3 "$root/tests/win32/benchmark_windows.py" --exe "$build/Morvane.exe" \
  --bare "$build/bare_window.exe"
