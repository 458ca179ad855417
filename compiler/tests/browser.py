# Compiled pages run for real: the output folder served on loopback by mwmongoose,
# every page loaded in turn in one headless Chromium, and what each page passes to
# window.mallowDebug collected until the program prints "END" or fails.
import json
import os
import socket
import subprocess

from mwtest import HOME, check, write

SERVER = os.path.join(HOME, "compilers", "mwmongoose")
CHROMIUM = "/usr/bin/chromium"

BROWSER_SCRIPT = r"""
const { chromium } = require('playwright-core');
(async () => {
  const browser = await chromium.launch({ executablePath: process.argv[2], args: ['--disable-gpu',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
  const results = [];
  for (const url of process.argv.slice(3)) {
    const page = await browser.newPage();
    if (process.env.MALLOW_FORCED_COLORS) await page.emulateMedia({ forcedColors: 'active' });
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.addInitScript(() => {
      window.mallowMessages = [];
      window.mallowDebug = (message) => { window.mallowMessages.push(JSON.parse(JSON.stringify(message))); return ''; };
    });
    await page.goto(url);
    try {
      await page.waitForFunction(() => window.mallowMessages.some((m) => m.text === 'END' || m.command === 8), null,
                                 { timeout: 20000 });
    } catch (error) {
      problems.push('no END message');
    }
    results.push({ messages: await page.evaluate(() => window.mallowMessages), problems,
                   resources: await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name)) });
    await page.close();
  }
  console.log(JSON.stringify(results));
  await browser.close();
})();
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def serve(folder):
    port = free_port()
    line = f' -listening_ports 127.0.0.1:{port} -document_root "{folder}/" -mallowscript_root "{HOME.rstrip("/")}"'
    server = subprocess.Popen([SERVER, line], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    server.stdout.readline()
    return server, port


def load_pages(folder, pages, modules, forced_colors=False):
    """Results of the pages of folder (names, or URLs such as file: ones), in order:
    {"messages": [...], "problems": [...], "resources": [URLs the page fetched]}.
    modules is the node_modules folder holding playwright-core; forced_colors
    loads the pages as in the system's high-contrast mode."""
    server, port = serve(folder)
    try:
        script = write(folder, "browser.js", BROWSER_SCRIPT)
        urls = [page if "://" in page else f"http://127.0.0.1:{port}/{page}" for page in pages]
        env = dict(os.environ, NODE_PATH=modules)
        if forced_colors:
            env["MALLOW_FORCED_COLORS"] = "1"
        result = subprocess.run(["node", script, CHROMIUM] + urls, capture_output=True, text=True,
                                timeout=60 + 30 * len(pages), env=env)
        check(result.returncode == 0, result.stderr)
        return json.loads(result.stdout.strip().splitlines()[-1])
    finally:
        server.terminate()
        server.wait(10)


def debug_texts(result):
    """The texts the page printed through the debug output."""
    return [m["text"] for m in result["messages"] if m.get("command") == 5]
