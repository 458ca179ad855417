#!/usr/bin/env python3
# Black-box test of mwcreateappicons: runs the built program on small generated
# sources and checks its printed lines, exit status, every written file's size and
# colour type, and a few pixels that show where a splash screen was cut.
import os, shutil, struct, subprocess, sys, tempfile, unittest, zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from appicons_sets import ICONS, IOS_SPLASH, ANDROID_SPLASH  # noqa: E402

TOOL = os.path.join(os.environ["MALLOWSCRIPT_HOME"], "compilers", "mwcreateappicons")
TESTDATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "testdata")


def write_png(path, width, height, row_of, alpha=False):
    """row_of(y) gives the raw RGB or RGBA bytes of row y."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    raw = b"".join(b"\0" + row_of(y) for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def write_flat_png(path, width, height, pixel, alpha=False):
    write_png(path, width, height, lambda y: bytes(pixel) * width, alpha)


def write_bmp(path, width, height, rgb):
    """A 24-bit BMP of one colour (rows bottom-up, padded to 4 bytes)."""
    row = bytes(reversed(rgb)) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0))
        f.write(pixels)


def gradient_row(y, side=2048):
    """Red rises from 0 at the left to 255 at the right, green likewise downwards."""
    row = bytearray(side * 3)
    row[0::3] = bytes(x * 255 // (side - 1) for x in range(side))
    row[1::3] = bytes([y * 255 // (side - 1)]) * side
    return bytes(row)


def read_png(path):
    """(width, height, colour type, bytes per pixel, first row of pixels)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and interlace == 0, path
    channels = {2: 3, 6: 4}[colour]
    stride = width * channels
    # The first row needs only the start of the stream and no earlier row.
    raw = zlib.decompressobj().decompress(idat, stride + 1)
    kind, row = raw[0], bytearray(raw[1:stride + 1])
    for i in range(stride):
        left = row[i - channels] if i >= channels else 0
        if kind in (1, 4):   # Sub; Paeth with an empty row above is Sub
            row[i] = (row[i] + left) & 255
        elif kind == 3:      # Average with an empty row above
            row[i] = (row[i] + left // 2) & 255
    return width, height, colour, channels, bytes(row)


class AppIconsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="appicons-test-")
        cls.wide = cls.path("Wide Source.PNG")      # capitals and a space stay untouched
        write_flat_png(cls.wide, 100, 50, (10, 200, 30))
        cls.translucent = cls.path("translucent.png")
        write_flat_png(cls.translucent, 64, 64, (200, 100, 50, 128), alpha=True)
        cls.gradient = cls.path("gradient.png")
        write_png(cls.gradient, 2048, 2048, gradient_row)
        cls.short = cls.path("short.png")
        write_flat_png(cls.short, 2048, 2047, (1, 2, 3))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    @classmethod
    def path(cls, name):
        return os.path.join(cls.work, name)

    def fresh_dir(self, name):
        folder = self.path(name)
        os.mkdir(folder)
        return folder

    def run_tool(self, *args):
        result = subprocess.run([TOOL, *args], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        return result.returncode, result.stdout.decode().splitlines()

    def check_icon_set(self, target, source, colour):
        out = self.fresh_dir(f"icons-{target}-{os.path.basename(source)}")
        status, lines = self.run_tool(target, "Icon", source, out + "/")
        self.assertEqual(status, 0)
        self.assertEqual(lines, [f"{out}//{name}" for name, _ in ICONS] + ["All icons created"])
        for name, side in ICONS:
            width, height, colour_type, _, _ = read_png(os.path.join(out, name))
            self.assertEqual((width, height, colour_type), (side, side, colour), name)
        return out

    def test_icon_sets_are_the_same_for_both_systems_and_stretched(self):
        for target in ("IOS", "android"):
            with self.subTest(target=target):
                out = self.check_icon_set(target, self.wide, 2)
                first_row = read_png(os.path.join(out, "icon-60.png"))[4]
                self.assertEqual(first_row[:3], bytes((10, 200, 30)))

    def test_icon_inputs_of_each_format_and_alpha_kept(self):
        bmp = self.path("flat.bmp")
        write_bmp(bmp, 30, 17, (250, 5, 120))
        cases = [  # source, expected colour type, first pixel, tolerance
            (self.translucent, 6, (200, 100, 50, 128), 0),
            (bmp, 2, (250, 5, 120), 0),
            (os.path.join(TESTDATA, "blue-40x20.jpg"), 2, (0x33, 0x66, 0xCC), 6),
        ]
        for source, colour, pixel, tolerance in cases:
            with self.subTest(source=os.path.basename(source)):
                out = self.check_icon_set("ios", source, colour)
                first_row = read_png(os.path.join(out, "icon-1024.png"))[4]
                for got, want in zip(first_row, pixel):
                    self.assertLessEqual(abs(got - want), tolerance, first_row[:4])

    def test_splash_sets_are_cut_from_the_centre(self):
        for target, files in (("ios", IOS_SPLASH), ("Android", ANDROID_SPLASH)):
            with self.subTest(target=target):
                out = self.fresh_dir(f"splash-{target}")
                status, lines = self.run_tool(target, "SPLASHSCREEN", self.gradient, out)
                self.assertEqual(status, 0)
                self.assertEqual(lines, [f"{out}/{name}" for name, _, _ in files]
                                 + ["All splashscreens created"])
                for name, w, h in files:
                    self.check_cut(os.path.join(out, name), w, h)

    def check_cut(self, path, w, h):
        """The first row of a cut from the gradient tells its scale and both offsets."""
        width, height, _, channels, row = read_png(path)
        self.assertEqual((width, height), (w, h), path)
        side = max(w, h)
        left, top = (side - w) // 2, (side - h) // 2

        def source_value(out_position, offset):  # the gradient under a scaled pixel
            position = (out_position + offset + 0.5) * 2048 / side - 0.5
            return min(max(position, 0), 2047) * 255 / 2047
        for x in (0, w - 1):
            red, green = row[x * channels], row[x * channels + 1]
            self.assertAlmostEqual(red, source_value(x, left), delta=2, msg=f"{path} x={x}")
            self.assertAlmostEqual(green, source_value(0, top), delta=2, msg=f"{path} x={x}")

    def test_fixed_offsets_of_two_landscape_cuts(self):
        # The two worked examples: 1024x1024 cut at top 128, 2208x2208 at top 483.
        out = self.fresh_dir("landscape")
        self.run_tool("ios", "splashscreen", self.gradient, out)
        for name, top, side in (("splash-Landscape~ipad.png", 128, 1024),
                                ("splash-Landscape-736h.png", 483, 2208)):
            green = read_png(os.path.join(out, name))[4][1]
            self.assertAlmostEqual(green, (top + 0.5) * 2048 / side * 255 / 2047, delta=1.5)

    def test_icon_mode_accepts_a_source_that_splash_mode_refuses(self):
        out = self.fresh_dir("short-icons")
        self.assertEqual(self.run_tool("ios", "icon", self.short, out)[0], 0)
        self.assertEqual(len(os.listdir(out)), len(ICONS))

    def test_oversized_sources_are_refused_from_their_header(self):
        # Small files claiming sides beyond 16,384 pixels; the large ones would need
        # gigabytes and half a minute if they were decoded before being refused.
        wide, tall, edge = self.path("wide.png"), self.path("tall.png"), self.path("edge.png")
        write_flat_png(wide, 16385, 1, (1, 2, 3))
        write_flat_png(tall, 1, 16385, (1, 2, 3))
        write_flat_png(edge, 16384, 1, (1, 2, 3))
        huge_png = self.path("huge.png")
        with open(huge_png, "wb") as f:   # 65535 by 65535 claimed, a few rows present
            f.write(b"\x89PNG\r\n\x1a\n")
            header = struct.pack(">IIBBBBB", 65535, 65535, 8, 2, 0, 0, 0)
            data = zlib.compress(b"\0" * (65535 * 3 + 1) * 4, 9)
            for kind, body in ((b"IHDR", header), (b"IDAT", data), (b"IEND", b"")):
                f.write(struct.pack(">I", len(body)) + kind + body
                        + struct.pack(">I", zlib.crc32(kind + body)))
        huge_jpeg = self.path("huge.jpg")
        with open(os.path.join(TESTDATA, "blue-40x20.jpg"), "rb") as f:
            jpeg = bytearray(f.read())
        frame = next(i for i in range(2, len(jpeg) - 1)
                     if jpeg[i] == 0xFF and jpeg[i + 1] in (0xC0, 0xC1, 0xC2))
        jpeg[frame + 5:frame + 9] = struct.pack(">HH", 65535, 65535)   # height, width
        with open(huge_jpeg, "wb") as f:
            f.write(jpeg)
        huge_bmp = self.path("huge.bmp")   # run-length coded: the end of the image at once
        pixels = b"\0\1"
        with open(huge_bmp, "wb") as f:
            f.write(b"BM" + struct.pack("<IHHI", 54 + 1024 + len(pixels), 0, 0, 54 + 1024))
            f.write(struct.pack("<IiiHHIIiiII", 40, 65535, 65535, 1, 8, 1, len(pixels), 0, 0, 256, 0))
            f.write(b"\0" * 1024 + pixels)
        out = self.fresh_dir("oversized")
        for source in (wide, tall, huge_png, huge_jpeg, huge_bmp):
            for mode in ("icon", "splashscreen"):
                with self.subTest(source=os.path.basename(source), mode=mode):
                    result = subprocess.run([TOOL, "ios", mode, source, out], timeout=10,
                                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                    self.assertEqual((result.returncode, result.stdout.decode().splitlines()),
                                     (1, [f"Can't load image file: {source}"]))
        self.assertEqual(os.listdir(out), [])
        self.assertEqual(self.run_tool("ios", "icon", edge, out)[0], 0)

    def test_other_formats_are_refused_by_their_first_bytes(self):
        # Small files of formats GdkPixbuf could decode, most claiming 60000 by
        # 60000 pixels: refused before any decoder module is loaded (the loader
        # prints each library it opens), whatever the file's name.
        sources = {
            "xpm": b'/* XPM */\nstatic char *x[] = {\n"60000 60000 1 1",\n"a c #000000",\n};\n',
            "xbm": b"#define x_width 60000\n#define x_height 60000\nstatic char x_bits[] = {\n0x00,\n};\n",
            "gif": b"GIF89a\x60\xea\x60\xea\x80\x00\x00",
            "ppm": b"P6\n60000 60000\n255\n\0\0\0",
            "tga": struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 60000, 60000, 24, 0) + b"\0" * 3,
            "tiff": b"II*\x00\x08\x00\x00\x00\x02\x00" + struct.pack("<HHIIHHII", 256, 4, 1, 60000, 257, 4, 1, 60000),
            "ico": struct.pack("<HHHBBBBHHII", 0, 1, 1, 0, 0, 0, 0, 1, 32, 40, 22),
            "svg": b'<svg xmlns="http://www.w3.org/2000/svg" width="60000" height="60000"/>\n',
        }
        bmp = self.path("control.bmp")   # a source format: its decoder is seen loading
        write_bmp(bmp, 4, 4, (1, 2, 3))
        out = self.fresh_dir("other-formats")
        environment = dict(os.environ, LD_DEBUG="files")
        for kind, data in list(sources.items()) + [("bmp", None)]:
            with self.subTest(kind=kind):
                source = self.path(f"{kind}-source.png") if data else bmp
                if data:
                    with open(source, "wb") as f:
                        f.write(data)
                result = subprocess.run([TOOL, "ios", "icon", source, out], capture_output=True,
                                        timeout=60, env=environment)
                decoders = [line for line in result.stderr.decode().splitlines()
                            if "libpixbufloader" in line and "calling init" in line]
                if data:
                    self.assertEqual((result.returncode, result.stdout.decode().splitlines(), decoders),
                                     (1, [f"Can't load image file: {source}"], []))
                else:
                    self.assertEqual(result.returncode, 0)
                    self.assertTrue(decoders, "the loader's report shows no decoder")
        self.assertEqual(sorted(os.listdir(out)), sorted(name for name, _ in ICONS))

    def test_errors(self):
        text = self.path("notes.png")
        with open(text, "w") as f:
            f.write("not an image\n")
        svg = self.path("vector.svg")   # a format the tool does not read
        with open(svg, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>\n')
        truncated = self.path("truncated.png")
        with open(self.gradient, "rb") as f, open(truncated, "wb") as g:
            g.write(f.read(4000))
        # Cut JPEG and BMP files, which their decoders would take as whole images.
        cut_jpeg, cut_bmp = self.path("cut.jpg"), self.path("cut.bmp")
        with open(os.path.join(TESTDATA, "blue-40x20.jpg"), "rb") as f, open(cut_jpeg, "wb") as g:
            g.write(f.read()[:-2])   # all but the end marker
        write_bmp(cut_bmp, 30, 17, (250, 5, 120))
        with open(cut_bmp, "r+b") as f:
            f.truncate(54 + 92 * 16)   # the last row missing
        pipe, device, folder = self.path("pipe.png"), self.path("zero.jpg"), self.path("folder.bmp")
        os.mkfifo(pipe)
        os.symlink("/dev/zero", device)
        os.mkdir(folder)
        out = self.fresh_dir("errors")
        missing = self.path("no such dir")
        usage = "Usage: mwcreateappicons targetos mode image.png outputdirectory"
        cases = [
            ([], [usage]),
            (["ios", "icon", self.wide], [usage]),
            (["ios", "icon", self.wide, out, "extra"], [usage]),
            (["mac", "nonsense", self.wide, out], ["Error: 'targetos' should be either 'ios' or 'android'"]),
            (["ios", "splash", self.wide, out], ["Error: 'mode' should be either 'icon' or 'splashscreen'"]),
            (["ios", "icon", self.path("Missing.PNG"), out], [f"Can't load image file: {self.path('Missing.PNG')}"]),
            (["ios", "icon", text, out], [f"Can't load image file: {text}"]),
            (["ios", "icon", svg, out], [f"Can't load image file: {svg}"]),
            (["ios", "icon", truncated, out], [f"Can't load image file: {truncated}"]),
            (["ios", "icon", cut_jpeg, out], [f"Can't load image file: {cut_jpeg}"]),
            (["ios", "icon", cut_bmp, out], [f"Can't load image file: {cut_bmp}"]),
            (["ios", "icon", pipe, out], [f"Can't load image file: {pipe}"]),
            (["ios", "icon", device, out], [f"Can't load image file: {device}"]),
            (["ios", "icon", folder, out], [f"Can't load image file: {folder}"]),
            (["ios", "splashscreen", self.short, out], ["Error: splashscreen size has to be 2048x2048"]),
            (["android", "splashscreen", self.wide, out], ["Error: splashscreen size has to be 2048x2048"]),
            (["ios", "icon", self.wide, missing],
             [f"{missing}/icon-60@3x.png", f"Failed to create icon file: {missing}/icon-60@3x.png"]),
            (["android", "splashscreen", self.gradient, missing],
             [f"{missing}/splash-landscape-hdpi.png",
              f"Failed to create splashscreen file: {missing}/splash-landscape-hdpi.png"]),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                self.assertEqual(self.run_tool(*args), (1, expected))
        self.assertEqual(os.listdir(out), [])
        self.assertFalse(os.path.exists(missing))


if __name__ == "__main__":
    unittest.main()
