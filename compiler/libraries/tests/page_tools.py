# Helpers of the browser tests: small PNG files written and read, and the page
# driver (drive_page.js under Node with Playwright) that runs a page's steps in
# Debian's chromium and reports the answers and debug lines.
import json
import os
import shutil
import struct
import subprocess
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
HOME = os.environ["MALLOWSCRIPT_HOME"]
COMPILER = os.path.join(HOME, "compilers", "mwcompiler")
RUNTIME = os.path.join(HOME, "libraries", "javascript") + "/"
# The CSS class of each gadget kind's element, one per kind the designer offers.
KIND_CLASSES = ["button", "buttonimage", "string", "text", "checkbox", "option", "hyperlink", "editor",
                "scintilla", "ipaddress", "trackbar", "scrollbar", "spin", "progressbar", "image", "canvas",
                "opengl", "date", "calendar", "web", "webview", "frame", "container", "scrollarea", "panel",
                "splitter", "listview", "listicon", "tree", "combobox", "explorerlist", "explorertree",
                "explorercombo"]


def browser_ready(node_modules):
    return bool(shutil.which("chromium")) and os.path.isdir(os.path.join(node_modules, "playwright-core"))


def png(width, height, rgb):
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def read_png(path):
    """(width, height, pixel(x, y) -> (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    position, idat = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, _, color_type = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    channels = 4 if color_type == 6 else 3
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + left) & 255
            elif kind == 2: line[i] = (line[i] + up) & 255
            elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, lambda x, y: tuple(rows[y][x * channels:x * channels + 3])


def drive(page, steps, screenshot, node_modules, ready="window.showcaseReady === true"):
    env = dict(os.environ, NODE_PATH=node_modules)
    result = subprocess.run(["node", os.path.join(HERE, "drive_page.js"), "file://" + page,
                             json.dumps(steps), screenshot, ready], capture_output=True, text=True,
                            timeout=120, env=env)
    if result.returncode != 0:
        raise AssertionError("the page driver failed:\n" + result.stderr)
    return json.loads(result.stdout.strip().splitlines()[-1])


def evaluate(code):
    return {"do": "eval", "code": code}


class DrivenPageTest(unittest.TestCase):
    """A class of tests that read one drive of a page, made by setUpClass through
    drive_once in the class's own temporary `folder`."""

    @classmethod
    def drive_once(cls, page, steps, node_modules, ready):
        cls.screenshot = os.path.join(cls.folder, "page.png")
        cls.report = drive(page, steps, cls.screenshot, node_modules, ready)
        keep = os.environ.get("MALLOW_TEST_OUTPUT")
        if keep and os.path.exists(cls.screenshot):
            shutil.copy(cls.screenshot, keep)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def answers(self, start, count):
        return self.report["answers"][start:start + count]

    def assert_desktop_form(self, surface):
        """The screenshot shows an active title bar, the given point in the window
        surface's grey, and a busy form."""
        width, height, pixel = read_png(self.screenshot)
        self.assertEqual((width, height), (800, 720))
        self.assertEqual(pixel(300, 20), (0x3b, 0x6f, 0xb6))
        self.assertEqual(pixel(*surface), (0xdf, 0xe3, 0xe8))
        colours = {pixel(x, y) for x in range(30, 760, 7) for y in range(40, 650, 7)}
        self.assertGreater(len(colours), 40, "the form looks empty")
