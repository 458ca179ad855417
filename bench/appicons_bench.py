#!/usr/bin/env python3
# Times mwcreateappicons writing the icon set and the iOS splash-screen set from a
# 2048x2048 source, side by side with ImageMagick's convert making the same files
# with the same bilinear resizes (one convert process per set, decoding once).
# Usage: bench/appicons_bench.py [build/install]   (run by hand; prints figures)
import os, shutil, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "appicons"))
from appicons_sets import ICONS, IOS_SPLASH  # noqa: E402

HOME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "install")
TOOL = os.path.join(HOME, "compilers", "mwcreateappicons")
CONVERT = "/usr/bin/convert"
RUNS = 3

# Two sources: a logo-like picture (what apps use) and fractal noise (worst case).
SOURCES = {
    "logo": ["-size", "2048x2048", "gradient:#2060c0-#f0f0ff", "-fill", "#ffcc00",
             "-draw", "circle 1024,1024 1024,600", "-fill", "white",
             "-draw", "roundrectangle 700,900 1348,1148 40,40", "-depth", "8"],
    "noise": ["-size", "2048x2048", "-seed", "7", "plasma:fractal", "-depth", "8"],
}


def convert_args(source, folder, mode):
    args = [CONVERT, source]
    if mode == "icon":
        for name, side in ICONS:
            args += ["(", "+clone", "-filter", "Triangle", "-resize", f"{side}x{side}!",
                     "-write", os.path.join(folder, name), "+delete", ")"]
    else:
        for name, width, height in IOS_SPLASH:
            side = max(width, height)
            args += ["(", "+clone", "-filter", "Triangle", "-resize", f"{side}x{side}!",
                     "-gravity", "center", "-crop", f"{width}x{height}+0+0", "+repage",
                     "-write", os.path.join(folder, name), "+delete", ")"]
    return args + ["null:"]


def best_time(args, folder):
    best = None
    for _ in range(RUNS):
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)
        start = time.perf_counter()
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    size = sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder))
    return best, size


def main():
    work = tempfile.mkdtemp(prefix="appicons-bench-")
    try:
        print(f"{'source':8}{'set':8}{'mwcreateappicons':>20}{'convert':>20}{'ratio':>8}")
        for label, recipe in SOURCES.items():
            source = os.path.join(work, label + ".png")
            subprocess.run([CONVERT] + recipe + [source], check=True)
            for mode in ("icon", "splashscreen"):
                ours, our_size = best_time([TOOL, "ios", mode, source, os.path.join(work, "a")],
                                           os.path.join(work, "a"))
                theirs, their_size = best_time(convert_args(source, os.path.join(work, "b"), mode),
                                               os.path.join(work, "b"))
                print(f"{label:8}{mode[:6]:8}{ours:9.2f} s {our_size / 1e6:5.1f} MB"
                      f"{theirs:9.2f} s {their_size / 1e6:5.1f} MB{theirs / ours:7.1f}x")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
