#!/usr/bin/env python3
# Page-ready benchmark (run by hand, not by CI): a small GUI program (a window,
# a button and a string gadget) compiled by mwcompiler, beside the same program
# written by hand in JavaScript, both served by mwmongoose on loopback and loaded
# in turn in headless Chromium, each load in a fresh browser context (an empty
# cache, as on a first visit). "Ready" is the moment the program's start code
# has made its window, measured from the start of navigation; the files each
# page fetched and their bytes are printed beside it. The median of RUNS loads
# of each page counts; the loads take turns, so a busy moment hits both.
# Usage: MALLOWSCRIPT_HOME=build/install/ bench/page_ready_bench.py [node_modules] [runs] [--baseline HOME]
# (node_modules holds playwright-core; the build installs it in build/npm/playwright/).
import argparse
import json
import os
import socket
import statistics
import subprocess
import tempfile

RUNS = 15
CHROMIUM = "/usr/bin/chromium"

PROGRAM = """\
! window.mallowStart = performance.now();
OpenWindow(0, 100, 100, 320, 200, "Ready")
ButtonGadget(1, 10, 10, 120, 25, "OK")
StringGadget(2, 10, 50, 200, 25, "text")
! window.mallowReady = performance.now();
"""

# The same window by hand: positioned elements, a title bar, a button and a field.
HAND_WRITTEN_PAGE = """\
<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8"/>
<title>Ready</title>
<style>
.window { position: absolute; border: 1px solid #888; background: #f4f4f4; font: 13px sans-serif; }
.title { background: #3c6eb4; color: white; padding: 4px 8px; }
.inner { position: relative; }
.inner > * { position: absolute; box-sizing: border-box; }
</style>
</head>
<body>
<script>
window.mallowStart = performance.now();
function openWindow(x, y, width, height, title) {
  var frame = document.createElement('div');
  frame.className = 'window';
  frame.style.cssText = 'left:' + x + 'px;top:' + y + 'px;width:' + width + 'px';
  var bar = document.createElement('div');
  bar.className = 'title';
  bar.textContent = title;
  var inner = document.createElement('div');
  inner.className = 'inner';
  inner.style.height = height + 'px';
  frame.appendChild(bar);
  frame.appendChild(inner);
  document.body.appendChild(frame);
  return inner;
}
function place(parent, element, x, y, width, height) {
  element.style.cssText = 'left:' + x + 'px;top:' + y + 'px;width:' + width + 'px;height:' + height + 'px';
  parent.appendChild(element);
  return element;
}
var inner = openWindow(100, 100, 320, 200, 'Ready');
var button = document.createElement('button');
button.textContent = 'OK';
place(inner, button, 10, 10, 120, 25);
var field = document.createElement('input');
field.value = 'text';
place(inner, field, 10, 50, 200, 25);
window.mallowReady = performance.now();
</script>
</body>
</html>
"""

BROWSER_SCRIPT = r"""
const { chromium } = require('playwright-core');
(async () => {
  const [executable, runs, ...urls] = process.argv.slice(2);
  const browser = await chromium.launch({ executablePath: executable, args: ['--disable-gpu',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
  const results = urls.map(() => []);
  for (let run = 0; run < Number(runs); ++run) {
    for (let i = 0; i < urls.length; ++i) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(urls[i]);
      await page.waitForFunction(() => window.mallowReady !== undefined, null, { timeout: 20000 });
      results[i].push(await page.evaluate(() => {
        const resources = performance.getEntriesByType('resource');
        const navigation = performance.getEntriesByType('navigation')[0];
        const before = resources.filter((r) => r.startTime < window.mallowStart);
        return {
          fetched: Math.max(navigation.responseEnd, ...before.map((r) => r.responseEnd)),
          parsed: navigation.domInteractive,
          start: window.mallowStart,
          ready: window.mallowReady,
          files: resources.length + 1,
          bytes: resources.reduce((sum, r) => sum + r.encodedBodySize, 0) + navigation.encodedBodySize,
        };
      }));
      await context.close();
    }
  }
  console.log(JSON.stringify(results));
  await browser.close();
})();
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def serve(home, folder):
    port = free_port()
    line = f' -listening_ports 127.0.0.1:{port} -document_root "{folder}/" -mallowscript_root "{home}"'
    server = subprocess.Popen([os.path.join(home, "compilers", "mwmongoose"), line],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    server.stdout.readline()
    return server, port


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def compile_program(home, folder, debugger):
    name = "debug" if debugger else "plain"
    write(folder, f"{name}.mw", PROGRAM)
    command = [os.path.join(home, "compilers", "mwcompiler"), f"{name}.mw", "-q", "-o", f"{name}.html",
               "-js", f"{name}.js"] + (["-d"] if debugger else [])
    result = subprocess.run(command, cwd=folder, capture_output=True, text=True, timeout=60,
                            env=dict(os.environ, MALLOWSCRIPT_HOME=home))
    if result.returncode != 0:
        raise SystemExit(f"the program does not compile:\n{result.stdout}{result.stderr}")
    return f"{name}.html"


def installation(path):
    return os.path.abspath(path).rstrip("/")


def arguments():
    parser = argparse.ArgumentParser(description="Ready time of a compiled page beside the hand-written one.")
    parser.add_argument("node_modules", nargs="?", help="the folder holding playwright-core "
                        "(default: build/npm/playwright/node_modules beside the installation)")
    parser.add_argument("runs", nargs="?", type=int, default=RUNS, help=f"first visits of each page ({RUNS})")
    parser.add_argument("--baseline", metavar="HOME", help="another installation (an older build) whose pages "
                        "take their turns in the same run, for a before/after comparison")
    return parser.parse_args()


def main():
    args = arguments()
    if not os.environ.get("MALLOWSCRIPT_HOME"):
        raise SystemExit("MALLOWSCRIPT_HOME must name the installation (build/install/)")
    home = installation(os.environ["MALLOWSCRIPT_HOME"])
    modules = args.node_modules or os.path.join(home, "..", "npm", "playwright", "node_modules")
    homes = [("", home)] + ([(" (baseline)", installation(args.baseline))] if args.baseline else [])
    with tempfile.TemporaryDirectory(prefix="mwpage-") as folder:
        pages, servers = [("hand-written JavaScript", None, "hand.html")], []
        write(folder, "hand.html", HAND_WRITTEN_PAGE)
        try:
            for index, (label, installed) in enumerate(homes):
                subfolder = os.path.join(folder, str(index))
                os.mkdir(subfolder)
                server, port = serve(installed, subfolder)
                servers.append(server)
                if index == 0:
                    hand_port = port
                    os.rename(os.path.join(folder, "hand.html"), os.path.join(subfolder, "hand.html"))
                pages += [("compiled" + label, port, compile_program(installed, subfolder, False)),
                          ("compiled, debugger" + label, port, compile_program(installed, subfolder, True))]
            script = write(folder, "bench.js", BROWSER_SCRIPT)
            urls = [f"http://127.0.0.1:{port or hand_port}/{page}" for _, port, page in pages]
            result = subprocess.run(["node", script, CHROMIUM, str(args.runs)] + urls, capture_output=True,
                                    text=True, timeout=120 + 10 * args.runs * len(urls),
                                    env=dict(os.environ, NODE_PATH=os.path.abspath(modules)))
        finally:
            for server in servers:
                server.terminate()
                server.wait(10)
        if result.returncode != 0:
            raise SystemExit(result.stderr)
        loads = json.loads(result.stdout.strip().splitlines()[-1])
    median = lambda page_loads, key: statistics.median(load[key] for load in page_loads)
    hand_ready = median(loads[0], "ready")
    print(f"Median of {args.runs} first visits each, ms from the start of navigation; x = ready time / the "
          "hand-written page's.")
    print("fetched: the page and the files its tags name have arrived; parsed: the scripts of its head have run;")
    print("start: the program's first line runs; ready: its window and gadgets exist.")
    print(f"{'page':<32} {'fetched':>8} {'parsed':>8} {'start':>8} {'ready':>8} {'x':>6} {'files':>6} {'KB':>8}")
    for (name, _, _), page_loads in zip(pages, loads):
        phases = " ".join(f"{median(page_loads, key):>8.1f}" for key in ("fetched", "parsed", "start", "ready"))
        ready = median(page_loads, "ready")
        files = page_loads[-1]["files"]
        kilobytes = page_loads[-1]["bytes"] / 1024
        print(f"{name:<32} {phases} {ready / hand_ready:>6.2f} {files:>6} {kilobytes:>8.1f}")

if __name__ == "__main__":
    main()
