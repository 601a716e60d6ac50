#!/usr/bin/env bash
# Installs the Debian packages that building (run), packaging (package) or
# testing (test) needs, asking apt only for what is missing. Debian 12 or later.
set -euo pipefail

build=(cmake g++ make pkg-config qt6-base-dev libdbus-1-dev libxcb1-dev libxcb-shape0-dev fonts-ipafont-gothic xdg-utils
       libwayland-dev libxkbcommon-dev wayland-protocols librust-wayland-protocols-dev)
package=(dpkg-dev librsvg2-bin)
test=(libgtest-dev googletest python3 python3-dbus dbus xvfb icewm xdotool x11-utils x11-xserver-utils
      imagemagick g++-mingw-w64-x86-64 wine wine64 lintian desktop-file-utils appstream util-linux
      clang libclang-rt-14-dev clang-format clang-tidy dunst
      sway grim weston foot xwayland)

case "${1:-}" in
  run) wanted=("${build[@]}") ;;
  package) wanted=("${build[@]}" "${package[@]}") ;;
  test) wanted=("${build[@]}" "${package[@]}" "${test[@]}") ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
  install -y -qq --no-install-recommends "${missing[@]}"
