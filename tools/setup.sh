#!/usr/bin/env bash
# Shared set-up for ./run and ./test: install the Debian packages that are
# missing (and only those), then configure and build incrementally.
set -euo pipefail

LK_PACKAGES=(g++ cmake ninja-build pkgconf libncurses-dev libgtest-dev libvterm-dev)

lk_install_missing() {
  local missing=()
  for p in "${LK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
}

# lk_build DIR [cmake args...]
lk_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$LK_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >&2
  fi
  cmake --build "$dir" >&2
}
