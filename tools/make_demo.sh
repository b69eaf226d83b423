#!/usr/bin/env bash
# Makes the demo installation under BUILD/demo on first use: drive C: with the
# program home C:\LK (text library and program linked in, stand-ins for the
# package's three setup files the node setup looks for), two PCBoard nodes and
# a few text files. Existing files are never overwritten, so a sysop's
# experiments in the demo survive rebuilds.
set -euo pipefail
build=$(cd "$1" && pwd)
c="$build/demo/c"
mkdir -p "$c/LK" "$c/PCB1" "$c/PCB2" "$c/TEXT" "$c/LOGS"

link() { [ -e "$2" ] || [ -L "$2" ] || ln -s "$1" "$2"; }
put() { [ -e "$1" ] || printf '%b' "$2" >"$1"; }

link "$build/Lantkit.dat" "$c/LK/Lantkit.dat"
link "$build/lantkit" "$c/LK/lantkit"
# Empty, as the setup only checks that they are there; the worked example of
# the README names them.
for n in 1 2 3; do
  put "$c/LK/SETUP$n.DAT" ""
done
for n in 1 2; do
  put "$c/PCB$n/PCBoard.dat" "PCBoard node $n configuration (demo)\r\n"
done
put "$c/TEXT/README.TXT" "Welcome to the Lanternkit demo installation.\r\n\r\nDrive C: is build/demo/c.\r\nThe program home is C:\\\\LK.\r\n"
if [ ! -e "$c/TEXT/NEWS.TXT" ]; then
  for i in $(seq 1 120); do printf 'News line %03d: the quick brown fox jumps over the lazy dog.\r\n' "$i"; done >"$c/TEXT/NEWS.TXT"
fi
for f in CALLER1 CALLER2 DOWNLOAD; do
  put "$c/LOGS/$f.LOG" "$f log entry\r\n"
done
