#!/usr/bin/env python3
# A program that prints 100,000 Debug lines in a loop, compiled with the
# debugger and served on loopback by mwmongoose, shown once in the IDE's web
# view tool (time until the last line is in the debug output window, and the
# longest stall of the IDE's event loop meanwhile) and once in headless
# Chromium whose window.mallowDebug only collects the messages into an array
# (time until the last message arrived). Median of the runs for each.
# Usage: scripts/run-with-display.sh bench/debug_output_bench.py [build] [runs] [lines]
import json, os, shutil, socket, statistics, subprocess, sys, tempfile, time

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build"))
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
LINES = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
HOME = os.path.join(BUILD, "install") + "/"
DRIVER = os.path.join(BUILD, "ide", "tools", "mwdebugflood")
MODULES = os.path.join(BUILD, "npm", "playwright", "node_modules")

CHROMIUM_SCRIPT = r"""
const { chromium } = require('playwright-core');
(async () => {
  const [url, lines] = [process.argv[2], Number(process.argv[3])];
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--disable-gpu', '--no-first-run'] });
  const page = await browser.newPage();
  await page.addInitScript((expected) => {
    window.mallowMessages = [];
    window.mallowDebug = (message) => {
      window.mallowMessages.push(message);
      if (window.mallowMessages.length === expected + 1) window.mallowLastAt = Date.now();  // start report + lines
      return '';
    };
  }, lines);
  const start = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.mallowLastAt !== undefined, null, { timeout: 600000, polling: 20 });
  console.log(JSON.stringify({ ms: (await page.evaluate(() => window.mallowLastAt)) - start }));
  await browser.close();
})();
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    folder = tempfile.mkdtemp(prefix="debug-bench-")
    try:
        with open(os.path.join(folder, "flood.mw"), "w") as f:
            f.write(f"For i = 1 To {LINES}\n  Debug i\nNext\n")
        env = dict(os.environ, MALLOWSCRIPT_HOME=HOME)
        subprocess.run([os.path.join(HOME, "compilers", "mwcompiler"), "flood.mw", "-d", "-q", "-o", "flood.html",
                        "-js", "flood.js"], env=env, cwd=folder, check=True)
        script = os.path.join(folder, "chromium.js")
        with open(script, "w") as f:
            f.write(CHROMIUM_SCRIPT)
        port = free_port()
        server = subprocess.Popen([os.path.join(HOME, "compilers", "mwmongoose"),
                                   f' -listening_ports 127.0.0.1:{port} -document_root "{folder}/" -mallowscript_root "{HOME.rstrip("/")}"'],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        server.stdout.readline()
        ide, stalls, chromium = [], [], []
        try:
            for run in range(RUNS):
                url = f"http://127.0.0.1:{port}/flood.html?t={run}"
                result = subprocess.run([DRIVER, url, str(LINES)], capture_output=True, text=True, env=env, timeout=900)
                figures = json.loads(result.stdout.strip().splitlines()[-1])
                if figures["lines"] >= LINES:
                    ide.append(figures["ms"])
                    stalls.append(figures["stall_ms"])
                result = subprocess.run(["node", script, url, str(LINES)], capture_output=True, text=True, timeout=900,
                                        env=dict(env, NODE_PATH=MODULES))
                chromium.append(json.loads(result.stdout.strip().splitlines()[-1])["ms"])
        finally:
            server.terminate()
            server.wait(10)
        if not ide:
            print("the IDE never showed every line")
            return 1
        ide_ms, chromium_ms = statistics.median(ide), statistics.median(chromium)
        print(f"{LINES} Debug lines, median of {RUNS} runs")
        print(f"mallowscript web view -> debug output window  {ide_ms:8.0f} ms   longest event-loop stall: "
              f"median {statistics.median(stalls):.0f} ms, worst {max(stalls):.0f} ms")
        print(f"headless chromium, mallowDebug into an array  {chromium_ms:8.0f} ms")
        print(f"mallowscript/chromium: {ide_ms / chromium_ms:.2f}x")
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


sys.exit(main())
