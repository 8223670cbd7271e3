#!/usr/bin/env bash
# formshots writes a PNG per registered form, the main window among them.
set -eu
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$1" "$out"
test -s "$out/TfMain.png"
