#!/usr/bin/env bash
# Measures the Windows program against its goals, beside a bare Win32 window
# built the same way: its size, the DLLs it imports, and under Wine its peak
# memory, start time and CPU use. Exits non-zero when a goal is missed. Needs
# what the Wine tests need. Arguments go to tests/e2e/windows/benchmark_windows.py
# (--seconds S: how long each CPU figure is measured; --cpu-rounds N: how many
# times, every round held to the goal; the load average is shown, and above
# one per core the timed figures are not judged: exit code 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win

"$root/scripts/build-windows.sh" >/dev/null
PYTHONPATH="$root/tests/e2e" PYTHONDONTWRITEBYTECODE=1 exec python3 \
  "$root/tests/e2e/windows/benchmark_windows.py" \
  --exe "$build/Morvane.exe" --bare "$build/bare_window_win32.exe" "$@"
