#!/usr/bin/env bash
# formshots renders the connection's windows.
set -eu
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$1" "$out" TfFtpProgress TfFtpProgressThread TfFileProgress TfDLAll3 TfFtpProgress_JSTZ TfZLresult TfZLresult_Success TfZLresult_Compact TfZLGL
for form in TfFtpProgress TfFtpProgressThread TfFileProgress TfDLAll3 TfFtpProgress_JSTZ TfZLresult TfZLresult_Success TfZLresult_Compact TfZLGL; do
  test -s "$out/$form.png"
done
