#!/usr/bin/env bash
# Installs what is missing, builds everything, runs clang-tidy and runs
# every test: the core and the scripted desktop, the Qt adapter, the Win32
# adapter under Wine, the program on a real X server, the Windows program
# under Wine, the core and the Qt adapter again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz harnesses for a bounded time.
# First of all, the code style.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh test
jobs=$(nproc)
# Every tool is installed now: an end-to-end test that finds one missing fails.
export MORVANE_E2E_REQUIRED=1

echo "== code style =="
# One style across the core, the adapters and the tests, kept by .clang-format.
git ls-files -z 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'benchmarks/*.cpp' |
  xargs -0 clang-format --dry-run -Werror

echo "== build, clang-tidy and test =="
# Built first, so that no compiler runs beside the timing-sensitive tests.
scripts/build-windows.sh
cmake --build build-win -j"$jobs" --target morvane_win32_tests
cmake -S . -B build -DMORVANE_WINDOWS_EXE="$PWD/build-win/Morvane.exe"
cmake --build build -j"$jobs"
# The checks of .clang-tidy, over the sources that both trees compile.
scripts/tidy.sh "$jobs"
(cd build && ctest --output-on-failure -j"$jobs" -LE e2e)
# The Win32 adapter's tests, in the Windows tree, under Wine.
(cd build-win && ctest --output-on-failure)
# The real programs on a real X server, one at a time.
(cd build && ctest --output-on-failure -L e2e)

echo "== the core and the Qt adapter under AddressSanitizer and UndefinedBehaviorSanitizer =="
# One clang tree holds these tests and the fuzz harnesses that scripts/fuzz.sh runs.
cmake -S . -B build-sanitize -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMORVANE_SANITIZE=ON -DMORVANE_FUZZ=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs" -LE e2e)

echo "== fuzzing, ${FUZZ_SECONDS:-30} s per harness =="
scripts/fuzz.sh
