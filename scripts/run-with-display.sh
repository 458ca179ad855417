#!/usr/bin/env bash
# Runs a command under a private X server with a window manager: Xvfb picks a
# free display itself (-displayfd), so any number of these run side by side;
# openbox gives windows real frames, focus, maximise and activation.
# MALLOW_TEST_SCRATCH names a folder for the command's scratch (the GUI tests'
# home folders); it goes once the command and every process it started have ended.
# Usage: run-with-display.sh command [args...]; the command's exit code is ours.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mallow-display.XXXXXX")
cleanup() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
x_pid=$!
for _ in $(seq 1 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.05
done
if [ ! -s "$scratch/display" ]; then
  echo "run-with-display: Xvfb did not start" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$scratch/display")"
export XAUTHORITY=/dev/null
# Web views under Xvfb have no GPU; this keeps them from drawing blank.
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export GDK_BACKEND=x11
export NO_AT_BRIDGE=1
# Choosers save their settings; tests keep them in memory, not in anyone's dconf.
export GSETTINGS_BACKEND=memory

# The first key a test sends makes the server switch the keyboard to the test's
# keymap and tell every client that the keymap changed. The window manager then
# drops and remakes its key grabs, and a shortcut of its own that arrives meanwhile
# (alt+F4) goes to the window instead and does nothing: a first start was never
# closed. That switch happens here, once, before the window manager grabs anything.
xdotool key shift

HOME="$scratch" openbox >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is up once it has claimed the root window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

export MALLOW_TEST_SCRATCH="$scratch"
python3 "$(dirname "$0")/run-reaped.py" "$@"
