#!/usr/bin/env bash
# Builds the Debian package of the Linux program into build-deb: a release
# build, packed by CPack with its menu entry, icons, AppStream metainfo and
# manual page. Install it with: sudo apt install ./build-deb/morvane_2.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh package
# Debian's hardening flags, as a package built by Debian gets them.
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
  cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB)
