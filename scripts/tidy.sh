#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the project's own
# sources (src/, tests/, benchmarks/), in parallel; a finding fails the run.
# A file is checked as the native tree build/ compiles it; the files that
# only the Windows tree build-win/ compiles (the Win32 adapter, its tests,
# the Windows-only files of the core) as mingw-w64 compiles them. Both trees
# must be configured and build/ built, for moc's output.
# Usage: scripts/tidy.sh [jobs], by default one job per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}

# The project's own files in a tree's compile database.
sources() {
  grep -o '"file": "[^"]*"' "$1/compile_commands.json" | cut -d'"' -f4 |
    grep "^$PWD/\(src\|tests\|benchmarks\)/" | sort -u
}
# clang-tidy over the files on standard input; clang's counts of the
# warnings it did not show (in system headers) are left out.
tidy() {
  xargs -P"$jobs" -n1 clang-tidy --quiet "$@" 2>&1 | { grep -v ' warnings\? generated\.$' || true; }
}

sources build | tidy -p build

# For Windows, clang reads mingw-w64's C++ library and Windows headers where
# the cross compiler finds them, but not GCC's own intrinsics: it has its own.
compiler=$(grep -o -m1 '"command": "[^ ]*' build-win/compile_commands.json | cut -d'"' -f4)
windows=(--extra-arg-before=--target=x86_64-w64-mingw32)
while read -r folder; do windows+=(--extra-arg=-isystem"$folder"); done < <(
  "$compiler" -std=c++20 -E -x c++ -v /dev/null 2>&1 |
    sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/s/^ //p' |
    grep -v '/lib/gcc/[^/]*/[^/]*/include\(-fixed\)\?$')
comm -13 <(sources build) <(sources build-win) | tidy -p build-win "${windows[@]}"
