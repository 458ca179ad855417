#!/usr/bin/env python3
"""The display wrapper gives each test its own X server with a window manager."""
import os
import subprocess
import sys


def main():
    display = os.environ.get("DISPLAY", "")
    if not display.startswith(":"):
        sys.exit("no private display: DISPLAY=%r" % display)
    root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                          capture_output=True, text=True, check=False)
    if "window id" not in root.stdout:
        sys.exit("no window manager on %s: %s" % (display, root.stdout + root.stderr))
    print("display %s with a window manager" % display)


if __name__ == "__main__":
    main()
