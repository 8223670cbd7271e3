#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program against the stand-in centre with the demo card
# (PIN 12345678). Without a display the demo runs under Xvfb: this script signs in, saves a screenshot
# of the signed-in window to build/demo/screenshot.png and ends both programs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
APP="$BUILD_DIR/app"
DEMO="$(pwd)/$BUILD_DIR/demo"
PIN=12345678
mkdir -p "$DEMO"

# The demo card: a SoftHSM2 token made once in the demo folder.
conf=$("$BUILD_DIR/bin/democard" "$DEMO" | sed -n 's/^SOFTHSM2_CONF=//p')
export SOFTHSM2_CONF="$conf"
cp "$DEMO/CardProviders.ini" "$APP/"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# The stand-in centre on two loopback ports with the demo's replies; it prints the ports and its
# authority's certificate.
"$BUILD_DIR/bin/fakecentre" "$DEMO" 0 0 fakecentre/demo/replies.json > "$DEMO/centre.out" 2> "$DEMO/centre.err" &
pids+=($!)
for _ in $(seq 1 50); do
  grep -q '^ca ' "$DEMO/centre.out" 2>/dev/null && break
  sleep 0.1
done
data_port=$(sed -n 's/^data //p' "$DEMO/centre.out")
business_port=$(sed -n 's/^business //p' "$DEMO/centre.out")
[ -n "$data_port" ] && [ -n "$business_port" ] || { cat "$DEMO/centre.err" >&2; exit 1; }

# Point the program's settings at the stand-in centre: its hosts, its network, its pages, and the
# signed transport.
set_key() {
  local file=$1 key=$2 value=$3
  if grep -q "^$key=" "$file"; then
    sed -i "s|^$key=.*|$key=$value|" "$file"
  else
    sed -i "/^\[SvrInf\]/a $key=$value" "$file"
  fi
}
ini="$APP/SvrInf.ini"
pages="https://localhost:$data_port"
set_key "$ini" IP localhost
set_key "$ini" IP1 localhost
set_key "$ini" Port "$data_port"
set_key "$ini" Port1 "$business_port"
set_key "$ini" CAFile "$DEMO/ca.pem"
set_key "$ini" ZXIP 127.0.0.X
set_key "$ini" wllj 1
set_key "$ini" PublicityPage "$pages/static/zkwxc/zkwxc.html"
set_key "$ini" Affiche "$pages/html/qolmgg/12335.html"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Sign in with 确定; the card's PIN is $PIN." >&2
  "$APP/Zkw"
  exit 0
fi

echo "No display found: running the demo under Xvfb and signing in from this script." >&2
sign_ins() { sqlite3 "$APP/Zkw.mdb" "select count(*) from OperSerial where opertype = '54'" 2>/dev/null || echo 0; }
before=$(sign_ins)
exec 3> "$DEMO/xvfb.display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp > "$DEMO/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 1 50); do
  [ -s "$DEMO/xvfb.display" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$DEMO/xvfb.display")"
env -u QT_QPA_PLATFORM "$APP/Zkw" > "$DEMO/zkw.log" 2>&1 &
zkw=$!
pids+=($zkw)

# First window of that title, visible; empty after the time-out.
window() { timeout "$2" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }
press() { xdotool windowfocus --sync "$1" key "$2" 2>/dev/null || true; }

login=$(window '^版本号：' 30)
[ -n "$login" ] || { echo "The sign-in form did not appear (see $DEMO/zkw.log)." >&2; exit 1; }
# "确定" is the default button once the card and the database are read: press Enter until the PIN is asked.
pin=""
for _ in $(seq 1 30); do
  press "$login" Return
  pin=$(window '^PIN码确认$' 2)
  [ -n "$pin" ] && break
done
[ -n "$pin" ] || { echo "Sign-in did not ask for the PIN (see $DEMO/zkw.log)." >&2; exit 1; }
xdotool windowfocus --sync "$pin" type --delay 20 "$PIN"
press "$pin" Return

for _ in $(seq 1 60); do
  [ "$(sign_ins)" -gt "$before" ] && break
  sleep 1
done
[ "$(sign_ins)" -gt "$before" ] || { echo "Sign-in did not complete (see $DEMO/zkw.log)." >&2; exit 1; }
main=$(window '^雇主缴存助手终端' 10)
if [ -n "$main" ]; then
  # Xvfb has no window manager to maximise the window: do it from here.
  xdotool windowmove "$main" 0 0 windowsize "$main" 100% 100% 2>/dev/null || true
fi
sleep 2 # the notice page and the first paint at the new size
scrot --overwrite "$DEMO/screenshot.png"
echo "Signed in as unit 887460931205; screenshot: $DEMO/screenshot.png" >&2
