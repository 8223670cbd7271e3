#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program against the stand-in centre with the demo card
# (PIN 12345678).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
APP="$BUILD_DIR/app"
DEMO="$(pwd)/$BUILD_DIR/demo"
mkdir -p "$DEMO"

# The demo card: a SoftHSM2 token made once in the demo folder.
conf=$("$BUILD_DIR/bin/democard" "$DEMO" | sed -n 's/^SOFTHSM2_CONF=//p')
export SOFTHSM2_CONF="$conf"
cp "$DEMO/CardProviders.ini" "$APP/"

# The stand-in centre on two loopback ports; it prints them and its authority's certificate.
"$BUILD_DIR/bin/fakecentre" "$DEMO" 0 0 > "$DEMO/centre.out" 2> "$DEMO/centre.err" &
centre=$!
trap 'kill $centre 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  grep -q '^ca ' "$DEMO/centre.out" 2>/dev/null && break
  sleep 0.1
done
data_port=$(sed -n 's/^data //p' "$DEMO/centre.out")
business_port=$(sed -n 's/^business //p' "$DEMO/centre.out")
[ -n "$data_port" ] && [ -n "$business_port" ] || { cat "$DEMO/centre.err" >&2; exit 1; }

# Point the program's settings at the stand-in centre.
set_key() {
  local file=$1 key=$2 value=$3
  if grep -q "^$key=" "$file"; then
    sed -i "s|^$key=.*|$key=$value|" "$file"
  else
    sed -i "/^\[SvrInf\]/a $key=$value" "$file"
  fi
}
ini="$APP/SvrInf.ini"
set_key "$ini" IP localhost
set_key "$ini" IP1 localhost
set_key "$ini" Port "$data_port"
set_key "$ini" Port1 "$business_port"
set_key "$ini" CAFile "$DEMO/ca.pem"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under Xvfb (set QT_QPA_PLATFORM=offscreen to run headless)." >&2
  xvfb-run -a -s "-screen 0 1600x1000x24" "$APP/Zkw"
else
  "$APP/Zkw"
fi
