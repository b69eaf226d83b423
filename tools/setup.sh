#!/usr/bin/env bash
# Shared set-up for ./run and ./test: install the Debian packages that are
# missing (and only those), then configure and build incrementally.
set -euo pipefail

# g++ builds the program; clang (with its sanitizer runtime) builds the test
# suite a second time under ASan and UBSan, and clang-tidy checks the source.
# clang-format checks the layout of every source. nasm and dosbox run the DOS
# program that reads our files, man-db checks the manual page, dpkg-dev and
# file make the Debian package, and lintian checks it as Debian checks its own.
LK_PACKAGES=(g++ cmake ninja-build pkgconf libncurses-dev libgtest-dev libvterm-dev
             clang clang-tidy clang-format libclang-rt-14-dev nasm dosbox man-db dpkg-dev file
             lintian)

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

# The one build type of build/: ./run, ./test and the README's package
# commands share it, so none of them rebuilds what another built.
LK_BUILD_TYPE=RelWithDebInfo

# lk_configure DIR [cmake args...]: configures DIR when it is new or was
# configured with other arguments (a compiler cannot change in place, so the
# folder starts afresh then). A folder configured by hand, as the README's
# package commands do, is configured again in place, keeping what it built.
lk_configure() {
  local dir=$1; shift
  local wanted="$*" args_file="$dir/.lk-configure-args"
  if [ -f "$args_file" ] && [ -f "$dir/build.ninja" ]; then
    [ "$(cat "$args_file")" = "$wanted" ] && return 0
    rm -rf "$dir"
  elif [ ! -f "$dir/build.ninja" ]; then
    rm -rf "$dir"
  fi
  cmake -S "$LK_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=$LK_BUILD_TYPE "$@" >&2
  printf '%s' "$wanted" >"$args_file"
}

# lk_build DIR [cmake args...]: lk_configure, then builds everything
# incrementally.
lk_build() {
  lk_configure "$@"
  cmake --build "$1" >&2
}

# lk_tidy DIR: clang-tidy over the program's sources, with the checks of
# .clang-tidy, on the compile commands of the build in DIR. Any finding fails.
lk_tidy() {
  local dir=$1
  echo "clang-tidy: checking src/" >&2
  # The compile commands are g++'s, whose own warning options clang does not
  # know; under -Werror that would be an error of every file.
  run-clang-tidy -p "$dir" -quiet -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option \
    "$LK_ROOT/src/" >"$dir/clang-tidy.log" 2>&1 || {
    grep -E 'warning:|error:' "$dir/clang-tidy.log" >&2
    echo "clang-tidy found problems (full log: $dir/clang-tidy.log)" >&2
    return 1
  }
}

# lk_format_check: every source laid out as .clang-format says; any file
# that is not fails, with clang-format's account of where.
lk_format_check() {
  echo "clang-format: checking src/ tests/ fuzz/ bench/ tools/" >&2
  (cd "$LK_ROOT" && find src tests fuzz bench tools -name '*.cc' -o -name '*.h' | sort |
    xargs clang-format --dry-run -Werror)
}
