#!/usr/bin/env python3
# Page-ready benchmark (run by hand, not by CI): a small GUI program (a window,
# a button and a string gadget) compiled by mwcompiler, beside the same program
# written by hand in JavaScript, both served by mwmongoose on loopback and loaded
# in turn in headless Chromium, each load in a fresh browser context (an empty
# cache, as on a first visit). "Ready" is the moment the program's start code
# has made its window, measured from the start of navigation; the files each
# page fetched and their bytes are printed beside it. The median of RUNS loads
# of each page counts; the loads take turns, so a busy moment hits both.
# With --nginx the same pages are also served by nginx, the peer for the fetch
# phase; --files prints when each file was asked for, sent, begun and done.
# Usage: MALLOWSCRIPT_HOME=build/install/ bench/page_ready_bench.py [node_modules] [runs] [--baseline HOME]
#        [--nginx] [--files]
# (node_modules holds playwright-core; the build installs it in build/npm/playwright/).
import argparse
import json
import os
import socket
import statistics
import subprocess
import tempfile
import threading
import time

RUNS = 15
CHROMIUM = "/usr/bin/chromium"
NGINX = "/usr/sbin/nginx"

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
const fs = require('fs');
const ARGS = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync'];
// Each fresh context opens a new browser window, whose address bar builds its
// suggestion popup in a renderer of its own while the page loads; a visitor's
// window has it already, so it is kept out of the figures.
const NOT_MEASURED = ['WebUIOmniboxPopup', 'WebUIOmniboxFullPopup', 'WebUIOmniboxAimPopup'];

// The command line of the browser this process started.
function browserArguments() {
  for (const task of fs.readdirSync(`/proc/${process.pid}/task`)) {
    for (const child of fs.readFileSync(`/proc/${process.pid}/task/${task}/children`, 'utf8').split(' ')) {
      if (!child.trim()) continue;
      const args = fs.readFileSync(`/proc/${child}/cmdline`, 'utf8').split('\0');
      if (args.includes('--remote-debugging-pipe')) return args;
    }
  }
  return [];
}

// Chromium reads only the last --disable-features, and Playwright passes its
// own: the features above are added to that list rather than replacing it.
async function launch(executable) {
  const probe = await chromium.launch({ executablePath: executable, args: ARGS });
  const own = browserArguments().find((arg) => arg.startsWith('--disable-features='));
  await probe.close();
  const features = own ? own + ',' + NOT_MEASURED.join(',') : '--disable-features=' + NOT_MEASURED.join(',');
  return chromium.launch({ executablePath: executable, ignoreDefaultArgs: own ? [own] : [],
                           args: [...ARGS, features] });
}

(async () => {
  const [executable, runs, ...urls] = process.argv.slice(2);
  const browser = await launch(executable);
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
        const timing = (r) => ({ name: r.name.replace(/^[a-z]+:\/\/[^/]+/, '').replace(/\?.*/, ''),
          asked: r.startTime, sent: r.requestStart, first: r.responseStart, done: r.responseEnd,
          connected: r.connectEnd > r.connectStart });
        return {
          fetched: Math.max(navigation.responseEnd, ...before.map((r) => r.responseEnd)),
          parsed: navigation.domInteractive,
          start: window.mallowStart,
          ready: window.mallowReady,
          files: resources.length + 1,
          bytes: resources.reduce((sum, r) => sum + r.encodedBodySize, 0) + navigation.encodedBodySize,
          timings: [navigation, ...before].map(timing),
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
    # The request log is read as the IDE reads it.
    threading.Thread(target=lambda: server.stdout.read(), daemon=True).start()
    return server, port


def serve_with_nginx(home, folder):
    """The same two folders served by nginx, as a peer for the fetch phase."""
    port = free_port()
    temp = os.path.join(folder, "nginx")
    os.mkdir(temp)
    config = write(folder, "nginx.conf", f"""\
daemon off; master_process off; worker_processes 1; error_log {temp}/error.log; pid {temp}/nginx.pid;
events {{ worker_connections 256; }}
http {{
  access_log off; include /etc/nginx/mime.types; sendfile on; tcp_nopush on; tcp_nodelay on;
  client_body_temp_path {temp}; proxy_temp_path {temp}; fastcgi_temp_path {temp};
  uwsgi_temp_path {temp}; scgi_temp_path {temp};
  server {{ listen 127.0.0.1:{port}; root {folder}; location /mallowscript/ {{ alias {home}/; }} }}
}}
""")
    server = subprocess.Popen([NGINX, "-c", config, "-p", temp], stderr=subprocess.DEVNULL)
    for _ in range(100):
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", port)) == 0:
                return server, port
        time.sleep(0.05)
    raise SystemExit("nginx does not start")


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
    parser.add_argument("--nginx", action="store_true", help="the same pages also served by nginx, in the "
                        "same run, as the peer for the fetch phase")
    parser.add_argument("--files", action="store_true", help="per file of each page: when the browser asked "
                        "for it, sent the request, had the first byte and the last")
    return parser.parse_args()


def print_file_timings(name, page_loads):
    by_file = {}
    for load in page_loads:
        for timing in load["timings"]:
            by_file.setdefault(timing["name"], []).append(timing)
    print(f"{name}: per file, medians in ms (new: visits that opened a connection for it)")
    print(f"  {'file':<60} {'asked':>7} {'sent':>7} {'first':>7} {'done':>7} {'new':>4}")
    for file, timings in by_file.items():
        times = " ".join(f"{statistics.median(t[key] for t in timings):>7.1f}"
                         for key in ("asked", "sent", "first", "done"))
        print(f"  {file[-60:]:<60} {times} {sum(t['connected'] for t in timings):>4}")


def main():
    args = arguments()
    if not os.environ.get("MALLOWSCRIPT_HOME"):
        raise SystemExit("MALLOWSCRIPT_HOME must name the installation (build/install/)")
    home = installation(os.environ["MALLOWSCRIPT_HOME"])
    modules = args.node_modules or os.path.join(home, "..", "npm", "playwright", "node_modules")
    homes = [("", home)] + ([(" (baseline)", installation(args.baseline))] if args.baseline else [])
    with tempfile.TemporaryDirectory(prefix="mwpage-") as folder:
        pages, servers = [], []
        try:
            for index, (label, installed) in enumerate(homes):
                subfolder = os.path.join(folder, str(index))
                os.mkdir(subfolder)
                server, port = serve(installed, subfolder)
                servers.append(server)
                if index == 0:
                    pages.append(("hand-written JavaScript", port, write(subfolder, "hand.html", HAND_WRITTEN_PAGE)))
                pages += [("compiled" + label, port, compile_program(installed, subfolder, False)),
                          ("compiled, debugger" + label, port, compile_program(installed, subfolder, True))]
            if args.nginx:
                server, port = serve_with_nginx(home, os.path.join(folder, "0"))
                servers.append(server)
                pages += [(name + " (nginx)", port, page) for name, _, page in pages[:3]]
            script = write(folder, "bench.js", BROWSER_SCRIPT)
            urls = [f"http://127.0.0.1:{port}/{os.path.basename(page)}" for _, port, page in pages]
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
    if args.files:
        for (name, _, _), page_loads in zip(pages, loads):
            print_file_timings(name, page_loads)


if __name__ == "__main__":
    main()
