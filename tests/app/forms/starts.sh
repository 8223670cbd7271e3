#!/usr/bin/env bash
# The program starts up to the sign-in form with nothing on stderr but Qt's notes. Under Xvfb the form is
# found by its title and left with Escape, which ends the program cleanly; offscreen it must still be
# running, waiting at the form, a few seconds after the start.
set -u
exe=$1 mode=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ "$mode" = xvfb ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 1; }
  command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }
  timeout 60 env -u QT_QPA_PLATFORM xvfb-run -a bash -c '
    "$1" 2>"$2" &
    pid=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name "^版本号：" | head -n 1)
    [ -n "$win" ] || { echo "no sign-in form"; kill $pid; exit 1; }
    for _ in $(seq 1 20); do
      xdotool windowfocus --sync "$win" key Escape 2>/dev/null
      kill -0 $pid 2>/dev/null || break
      sleep 0.5
    done
    wait $pid' _ "$exe" "$log"
  rc=$?
else
  QT_QPA_PLATFORM=offscreen "$exe" 2>"$log" &
  pid=$!
  sleep 3
  if kill -0 $pid 2>/dev/null; then
    kill $pid
    wait $pid 2>/dev/null
    rc=0
  else
    wait $pid
    rc=$?
    echo "ended before sign-in"
    [ $rc -ne 0 ] || rc=1
  fi
fi
grep -v -E 'XDG_RUNTIME_DIR|propagateSizeHints' "$log" >&2
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
if grep -v -E 'XDG_RUNTIME_DIR|propagateSizeHints' "$log" | grep -qiE 'error|critical|fatal'; then exit 1; fi
exit 0
