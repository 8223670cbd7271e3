#!/usr/bin/env bash
# The program starts and, with no sign-in to complete, ends cleanly with nothing on stderr but Qt's notes.
set -u
exe=$1 mode=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ "$mode" = xvfb ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 1; }
  timeout 30 xvfb-run -a "$exe" 2>"$log"
else
  QT_QPA_PLATFORM=offscreen timeout 30 "$exe" 2>"$log"
fi
rc=$?
grep -v -E 'XDG_RUNTIME_DIR|propagateSizeHints' "$log" >&2
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
if grep -v -E 'XDG_RUNTIME_DIR|propagateSizeHints' "$log" | grep -qiE 'error|critical|fatal'; then exit 1; fi
exit 0
