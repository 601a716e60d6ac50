#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh run
cmake -S . -B build -DMORVANE_TESTS=OFF
cmake --build build -j"$(nproc)"
exec build/Morvane "$@"
