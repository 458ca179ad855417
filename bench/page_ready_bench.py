#!/usr/bin/env python3
# Page-ready benchmark (run by hand, not by CI): a small GUI program (a window,
# a button and a string gadget) compiled by mwcompiler, beside the same program
# written by hand in JavaScript, both served by mwmongoose on loopback and loaded
# in turn in headless Chromium. "Ready" is the moment the program's start code
# has made its window, measured from the start of navigation; the files each
# page fetched before its program started and their bytes are printed beside it. The median of RUNS loads
# of each page counts; the loads take turns, so a busy moment hits both.
#
# Every load is a first visit, measured two ways side by side:
# - in a warm browser (the headline figures): one browser context that lives
#   for the whole run, as a visitor's profile does. Before each visit its HTTP
#   cache and cookies are cleared and the page's origin's storage too, and each
#   visit goes to a site the browser has never seen (an address of its own in
#   the loopback range, with a server of its own), so no connection, cache
#   entry or per-site state is left from an earlier visit. Resource Timing's
#   transfer sizes confirm it: a file that came from a cache is counted and
#   printed. One unmeasured visit of each page warms the context first.
# - in a fresh context: a new browser context (a new profile's network state)
#   for each visit, as the benchmark used to measure. Its network service
#   spends 20-60 ms at the first request for a file a page names, before that
#   request starts (a netlog shows it held between REQUEST_ALIVE and the job's
#   start; a trace shows the network service's IO thread inside the loader's
#   constructor that long, growing its heap as it goes). A context pays that
#   once: a later first visit in the same context, to a new site with
#   everything cleared, does not, nor does a later one in a profile on disk.
#   A visitor's browser has its profile running already, so these figures are
#   printed beside the warm ones, not as the headline.
#
# With --nginx the same pages are also served by nginx, the peer for the fetch
# phase; --files prints when each file was asked for, sent, begun and done;
# --hand-file adds the hand-written page with its script in a file of its own,
# to show what one named file costs each way (a diagnostic, not the peer).
#
# The floor row is the hand-written page with the compiled page's file tags
# added to its head as they stand (same order, kinds and URLs), each naming a
# near-empty file that mwmongoose serves with the same paths and headers: what
# the page's fixed tags cost on their own, so the compiled page's distance from
# it is what the contents of its files and its start cost. Beside the ratio of
# the medians, the "pairs" column is the median of each round's ratio to the
# floor visit of the same round, which a busy machine disturbs less.
# Usage: MALLOWSCRIPT_HOME=build/install/ bench/page_ready_bench.py [node_modules] [runs] [--baseline HOME]
#        [--nginx] [--files] [--hand-file]
# (node_modules holds playwright-core; the build installs it in build/npm/playwright/).
import argparse
import itertools
import json
import re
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

// A file counts as cached when less came over the network than its body.
function measure(page) {
  return page.evaluate(() => {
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
      files: before.length + 1,
      bytes: before.reduce((sum, r) => sum + r.encodedBodySize, 0) + navigation.encodedBodySize,
      cached: [navigation, ...resources].filter((r) => r.transferSize === 0 || r.transferSize < r.encodedBodySize)
        .length,
      timings: [navigation, ...before].map(timing),
    };
  });
}

async function visit(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.mallowReady !== undefined, null, { timeout: 20000 });
  const result = await measure(page);
  await page.close();
  return result;
}

// The warm context keeps a blank tab open, as a running browser has one.
async function warmBrowser(browser) {
  const context = await browser.newContext();
  const session = await context.newCDPSession(await context.newPage());
  const firstVisit = async (url) => {
    await session.send('Network.clearBrowserCache');
    await session.send('Network.clearBrowserCookies');
    await session.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'all' });
    return visit(context, url);
  };
  return firstVisit;
}

async function freshContextVisit(browser, url) {
  const context = await browser.newContext();
  const result = await visit(context, url);
  await context.close();
  return result;
}

// plan: one entry per page, { fresh: url, warm: [url of the warm-up, then one per run] }.
(async () => {
  const [executable, runs, planFile] = process.argv.slice(2);
  const plan = JSON.parse(fs.readFileSync(planFile, 'utf8'));
  const browser = await launch(executable);
  const warmVisit = await warmBrowser(browser);
  for (const page of plan) await warmVisit(page.warm[0]);
  const results = plan.map(() => ({ warm: [], fresh: [] }));
  for (let run = 0; run < Number(runs); ++run) {
    for (let i = 0; i < plan.length; ++i) {
      const warm = async () => results[i].warm.push(await warmVisit(plan[i].warm[run + 1]));
      const fresh = async () => results[i].fresh.push(await freshContextVisit(browser, plan[i].fresh));
      // Which way goes first alternates, so neither always follows the other.
      for (const way of (run + i) % 2 ? [warm, fresh] : [fresh, warm]) await way();
    }
  }
  console.log(JSON.stringify(results));
  await browser.close();
})();
"""


def free_port(host="127.0.0.1"):
    with socket.socket() as probe:
        probe.bind((host, 0))
        return probe.getsockname()[1]


def new_sites():
    """Loopback addresses, each a site the browser has never seen."""
    return (f"127.77.{number // 250}.{number % 250 + 1}" for number in itertools.count())


def serve(home, folder, host="127.0.0.1", runtime_root=None):
    """mwmongoose of home serving folder, and runtime_root (home) at /mallowscript/."""
    port = free_port(host)
    line = (f' -listening_ports {host}:{port} -document_root "{folder}/" '
            f'-mallowscript_root "{runtime_root or home}"')
    server = subprocess.Popen([os.path.join(home, "compilers", "mwmongoose"), line],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    server.stdout.readline()
    # The request log is read as the IDE reads it.
    threading.Thread(target=lambda: server.stdout.read(), daemon=True).start()
    return server, port


def serve_with_nginx(home, folder, hosts):
    """The same two folders served by nginx on 127.0.0.1 and hosts, as a peer for the fetch phase."""
    port = free_port()
    listen = " ".join(f"listen {host}:{port};" for host in ["127.0.0.1"] + hosts)
    temp = os.path.join(folder, "nginx")
    os.mkdir(temp)
    config = write(folder, "nginx.conf", f"""\
daemon off; master_process off; worker_processes 1; error_log {temp}/error.log; pid {temp}/nginx.pid;
events {{ worker_connections 256; }}
http {{
  access_log off; include /etc/nginx/mime.types; sendfile on; tcp_nopush on; tcp_nodelay on;
  client_body_temp_path {temp}; proxy_temp_path {temp}; fastcgi_temp_path {temp};
  uwsgi_temp_path {temp}; scgi_temp_path {temp};
  server {{ {listen} root {folder}; location /mallowscript/ {{ alias {home}/; }} }}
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


def write_hand_page_with_file(folder):
    """The hand-written page with its script moved to a file of its own: a diagnostic, never the peer."""
    inline = re.search(r"<script>\n(.*?)</script>", HAND_WRITTEN_PAGE, re.S)
    write(folder, "hand_file.js", inline.group(1))
    return write(folder, "hand_file.html", HAND_WRITTEN_PAGE.replace(inline.group(0),
                                                                   '<script src="hand_file.js"></script>'))


# A tag of the compiled page that names a file, and the file's URL.
NAMED_FILE_TAG = re.compile(r'<(?:script[^>]*\ssrc|link[^>]*\shref)="([^"]*)"[^>]*>(?:</script>)?')
RUNTIME_PREFIX = "/mallowscript/"


def write_floor_page(folder, compiled_page):
    """The hand-written page with the compiled page's file tags in its head, unchanged, in folder/page.
    Every file they name is near-empty, in folder/page (the program's files) or folder/home (the
    installation's), for a server of its own to serve with the same paths and headers."""
    with open(compiled_page) as f:
        tags = [(tag.group(0), tag.group(1)) for tag in NAMED_FILE_TAG.finditer(f.read())]
    if not tags:
        raise SystemExit("the compiled page names no files")
    page_folder, home = os.path.join(folder, "page"), os.path.join(folder, "home")
    for _, url in tags:
        path = url.split("?", 1)[0]
        if path.startswith(RUNTIME_PREFIX):
            path = os.path.join(home, path[len(RUNTIME_PREFIX):])
        elif "/" not in path and ":" not in path:
            path = os.path.join(page_folder, path)
        else:
            raise SystemExit(f"the compiled page names a file the floor page can't stand in for: {url}")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write(os.path.dirname(path), os.path.basename(path), "/* */\n")
    head = "\n".join(tag for tag, _ in tags) + "\n</head>"
    return write(page_folder, "floor.html", HAND_WRITTEN_PAGE.replace("</head>", head)), home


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
    parser.add_argument("--hand-file", action="store_true", help="also the hand-written page with its script "
                        "in a file of its own (a diagnostic: what one named file costs)")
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


def first_visit_urls(file, shared_port, serve_site, runs):
    """The page on the shared server (fresh contexts) and on a site of its own for each warm visit."""
    name = os.path.basename(file)
    return {"fresh": f"http://127.0.0.1:{shared_port}/{name}",
            "warm": [f"http://{host}:{port}/{name}" for host, port in (serve_site() for _ in range(runs + 1))]}


def run_browser(pages, runs, folder, modules):
    plan = write(folder, "plan.json", json.dumps([urls for _, urls in pages]))
    script = write(folder, "bench.js", BROWSER_SCRIPT)
    result = subprocess.run(["node", script, CHROMIUM, str(runs), plan], capture_output=True, text=True,
                            timeout=120 + 20 * runs * len(pages),
                            env=dict(os.environ, NODE_PATH=os.path.abspath(modules)))
    if result.returncode != 0:
        raise SystemExit(result.stderr)
    return json.loads(result.stdout.strip().splitlines()[-1])


FLOOR = "floor: hand-written + the tags' files"


def print_table(pages, loads, runs):
    median = lambda page_loads, key: statistics.median(load[key] for load in page_loads)
    ready = lambda name, way: next(median(page_loads[way], "ready") for (page, _), page_loads in zip(pages, loads)
                                   if page == name)
    hand = {way: ready(pages[0][0], way) for way in ("warm", "fresh")}
    floor = {way: ready(FLOOR, way) for way in ("warm", "fresh")}
    floor_loads = next(page_loads for (page, _), page_loads in zip(pages, loads) if page == FLOOR)
    # Each round visits every page in turn: a visit's ratio to the floor visit of
    # its own round cancels what a busy moment adds to both.
    paired = lambda page_loads, way: statistics.median(
        load["ready"] / floor_load["ready"] for load, floor_load in zip(page_loads[way], floor_loads[way]))
    print(f"Median of {runs} first visits each, ms from the start of navigation; x = ready time / the "
          "hand-written page's;")
    print("floor x = ready time / the floor page's (the hand-written page with the compiled page's tags, each naming")
    print("  a near-empty file: what the tags alone cost); pairs = the median of each round's ready time / that")
    print("  round's floor visit (the visits of a round follow each other, so a busy moment weighs on both).")
    print("warm browser: one browser context for the whole run, its cache, cookies and the site's storage cleared")
    print("  before each visit, each visit to a site of its own; fresh context: a new context for each visit.")
    print("fetched: the page and the files its tags name have arrived; parsed: the scripts of its head have run;")
    print("start: the program's first line runs; ready: its window and gadgets exist; files, KB: the page and")
    print("  the files asked for before its program starts (what a page asks for later, once loaded, is left out).")
    print(f"{'':<40} {'------------------- warm browser -------------------':^58} "
          f"{'---------- fresh context ----------':^38}")
    print(f"{'page':<40} {'fetched':>8} {'parsed':>8} {'start':>8} {'ready':>8} {'x':>6} {'floor x':>8} {'pairs':>6}  "
          f"{'start':>8} {'ready':>8} {'x':>6} {'floor x':>8} {'pairs':>6} {'files':>6} {'KB':>8}")
    for (name, _), page_loads in zip(pages, loads):
        warm, fresh = page_loads["warm"], page_loads["fresh"]
        phases = " ".join(f"{median(warm, key):>8.1f}" for key in ("fetched", "parsed", "start", "ready"))
        ratios = lambda way: (f"{median(page_loads[way], 'ready') / hand[way]:>6.2f} "
                              f"{median(page_loads[way], 'ready') / floor[way]:>8.2f} {paired(page_loads, way):>6.2f}")
        fresh_phases = " ".join(f"{median(fresh, key):>8.1f}" for key in ("start", "ready"))
        print(f"{name:<40} {phases} {ratios('warm')}  {fresh_phases} {ratios('fresh')} {warm[-1]['files']:>6} "
              f"{warm[-1]['bytes'] / 1024:>8.1f}")
    for way, title in (("warm", "warm browser"), ("fresh", "fresh context")):
        cached = sum(load["cached"] for page_loads in loads for load in page_loads[way])
        files = sum(load["files"] for page_loads in loads for load in page_loads[way])
        print(f"files that came from a cache ({title}): {cached} of {files}")


def main():
    args = arguments()
    if not os.environ.get("MALLOWSCRIPT_HOME"):
        raise SystemExit("MALLOWSCRIPT_HOME must name the installation (build/install/)")
    home = installation(os.environ["MALLOWSCRIPT_HOME"])
    modules = args.node_modules or os.path.join(home, "..", "npm", "playwright", "node_modules")
    homes = [("", home)] + ([(" (baseline)", installation(args.baseline))] if args.baseline else [])
    sites = new_sites()
    with tempfile.TemporaryDirectory(prefix="mwpage-") as folder:
        pages, servers = [], []

        def serve_site(installed, subfolder, runtime_root=None):
            host = next(sites)
            server, port = serve(installed, subfolder, host, runtime_root)
            servers.append(server)
            return host, port

        def floor_urls(installed, compiled_page):
            page, runtime_root = write_floor_page(os.path.join(folder, "floor"), compiled_page)
            page_folder = os.path.dirname(page)
            server, port = serve(installed, page_folder, runtime_root=runtime_root)
            servers.append(server)
            return first_visit_urls(page, port, lambda: serve_site(installed, page_folder, runtime_root), args.runs)

        try:
            for index, (label, installed) in enumerate(homes):
                subfolder = os.path.join(folder, str(index))
                os.mkdir(subfolder)
                server, port = serve(installed, subfolder)
                servers.append(server)
                files = []
                if index == 0:
                    files.append(("hand-written JavaScript", write(subfolder, "hand.html", HAND_WRITTEN_PAGE)))
                    if args.hand_file:
                        files.append(("hand-written, script in a file", write_hand_page_with_file(subfolder)))
                compiled = compile_program(installed, subfolder, False)
                files += [("compiled" + label, compiled),
                          ("compiled, debugger" + label, compile_program(installed, subfolder, True))]
                if index == 0:
                    own_files = files
                for name, file in files:
                    pages.append((name, first_visit_urls(file, port, lambda: serve_site(installed, subfolder),
                                                         args.runs)))
                if index == 0:
                    pages.insert(len(pages) - 2, (FLOOR, floor_urls(installed, os.path.join(subfolder, compiled))))
            if args.nginx:
                hosts = [next(sites) for _ in range(len(own_files) * (args.runs + 1))]
                server, port = serve_with_nginx(home, os.path.join(folder, "0"), hosts)
                servers.append(server)
                hosts = iter(hosts)
                for name, file in own_files:
                    pages.append((name + " (nginx)", first_visit_urls(file, port, lambda: (next(hosts), port),
                                                                      args.runs)))
            loads = run_browser(pages, args.runs, folder, modules)
        finally:
            for server in servers:
                server.terminate()
                server.wait(10)
    print_table(pages, loads, args.runs)
    if args.files:
        for (name, _), page_loads in zip(pages, loads):
            for way, title in (("warm", "warm browser"), ("fresh", "fresh context")):
                print_file_timings(f"{name}, {title}", page_loads[way])


if __name__ == "__main__":
    main()
