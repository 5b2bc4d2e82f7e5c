#!/usr/bin/env bash
# Installs the Debian packages Hordeline builds, tests and plays with.
# Quiet when everything is present; prints what it installs otherwise.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang lld libclang-rt-14-dev clang-format
  # engine libraries
  libsdl2-dev libsdl2-mixer-dev libglm-dev libbullet-dev librecast-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libstb-dev libcli11-dev libfmt-dev
  # fonts (the level label is Chinese)
  fonts-dejavu-core fonts-wqy-microhei
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev time
  # a display for window tests on machines without one
  xvfb xauth mesa-utils libgl1-mesa-dri
  # the man page, the Debian package and the checks of what it installs
  help2man dpkg-dev file lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
  else
    echo "install-deps: not root and no sudo; install these by hand: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
