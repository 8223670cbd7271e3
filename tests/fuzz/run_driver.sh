#!/usr/bin/env bash
# Runs one fuzz driver for a number of seconds from seeds made now. A finding fails the test; its input is
# printed in Base64 so that it can be replayed with the driver.
#   run_driver.sh DRIVER SEED_KIND SECONDS [libFuzzer options...]
set -euo pipefail
driver=$1 kind=$2 seconds=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3 # Debian's, with the packages of install-deps.sh
"$python" "$here/make_seeds.py" "$kind" "$work/corpus"
cd "$work"
status=0
"$driver" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/" "$@" corpus || status=$?
for found in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*; do
  [ -e "$found" ] || continue
  echo "finding $(basename "$found"):"
  base64 -w0 "$found"
  echo
done
exit $status
