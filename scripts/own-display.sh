#!/usr/bin/env bash
# Runs one command on an X server of its own (the same 1280x800x24 screen as the shared one, or
# the screen OWN_DISPLAY_SCREEN names, "WIDTHxHEIGHTxDEPTH", for what needs a larger desktop),
# for tests that read the screen or change it for others: screen grabs, a painted root
# window, a compositor, the real pointer. Xvfb picks a free display itself (-displayfd), so
# parallel runs do not race for a number.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 command [arguments...]" >&2
  exit 2
fi

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${OWN_DISPLAY_SCREEN:-1280x800x24}" -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$display_file"' EXIT

for _ in $(seq 1 200); do
  if [ -s "$display_file" ]; then
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "own-display: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$display_file" ]; then
  echo "own-display: Xvfb gave no display within 10 s" >&2
  exit 1
fi

# A session of its own on that display, as a merchant's desktop has: a session bus with the
# accessibility bus, whose address the bridge finds on the display's root window.
DISPLAY=":$(head -n 1 "$display_file")" dbus-run-session -- "$@"
