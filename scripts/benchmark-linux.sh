#!/usr/bin/env bash
# Measures the Linux program against its goals in one X session, beside a
# bare Qt window and the X client floor; exits non-zero when a goal is missed.
# Needs the build folder's Morvane, bare_window_qt and x_floor, and what the
# end-to-end tests need. Arguments go to tests/e2e/linux/benchmark_linux.py
# (BUILD_DIR, default build; --runs N; --seconds S; --trace-seconds S).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
PYTHONPATH="$root/tests/e2e" PYTHONDONTWRITEBYTECODE=1 exec python3 \
  "$root/tests/e2e/linux/benchmark_linux.py" "$@"
