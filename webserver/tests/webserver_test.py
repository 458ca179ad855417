#!/usr/bin/env python3
"""Black-box tests of mwmongoose: starts the built program on free loopback ports
over a fixture program folder and a fixture installation, and checks the banner,
status codes, bodies, content types, ranges, cache headers, every attempt to leave
a root, the log on standard output and the start-up errors."""
import ctypes
import http.client
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ide", "testing"))
from ports import reserve_port  # noqa: E402

HOME = os.environ.get("MALLOWSCRIPT_HOME", "build/install/")
PROGRAM = os.path.join(HOME, "compilers", "mwmongoose")
BANNER = b"Mongoose web server v.4.2 started"
SECRET = b"secret outside both roots"
MEDIA = bytes(range(256)) * 40  # 10240 bytes, every offset recognisable


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def make_fixture(top):
    """Program folder, installation and a secret beside them; links inside the
    program folder point both inwards and out."""
    program, install = os.path.join(top, "program"), os.path.join(top, "install dir")
    write(os.path.join(top, "secret.txt"), SECRET)
    files = {"index.html": b"<h1>program</h1>", "app.js": b"MallowLaunch();",
             "sub/index.html": b"<p>sub</p>", "noindex/a.txt": b"a", "media.mp4": MEDIA, "empty.js": b""}
    for name in ["style.css", "data.json", "pic.png", "pic.JPG", "anim.gif", "logo.svg",
                 "code.wasm", "font.woff2", "font.ttf", "song.mp3", "clip.webm", "blob.bin"]:
        files[name] = name.encode()
    for name, data in files.items():
        write(os.path.join(program, name), data)
    write(os.path.join(install, "libraries/javascript/platform.js"), b"var platform = 1;")
    os.symlink(os.path.join(top, "secret.txt"), os.path.join(program, "out.txt"))
    os.symlink(top, os.path.join(program, "outdir"))
    os.symlink("app.js", os.path.join(program, "alias.js"))
    os.symlink(os.path.join(program, "sub"), os.path.join(program, "inward"))
    os.mkfifo(os.path.join(program, "pipe.js"))
    os.symlink("pipe.js", os.path.join(program, "pipe-link.js"))
    os.mkfifo(os.path.join(install, "libraries/javascript/pipe.js"))
    os.symlink(os.path.join(top, "secret.txt"), os.path.join(install, "libraries/out.js"))
    os.symlink(os.path.join(install, "libraries"), os.path.join(install, "linked"))
    os.symlink("/dev/null", os.path.join(install, "devnull"))
    return program, install


class OpenWatch:
    """Tells whether anyone opened the watched files (inotify's open event; a
    look through a path-only descriptor or stat is no open)."""

    def __init__(self, paths):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        for path in paths:
            if libc.inotify_add_watch(self.fd, os.fsencode(path), 0x20) < 0:  # IN_OPEN
                raise OSError(ctypes.get_errno(), path)

    def opened(self):
        try:
            return len(os.read(self.fd, 4096)) > 0
        except BlockingIOError:
            return False

    def close(self):
        os.close(self.fd)


def raw_exchange(port, data, timeout=10):
    """Sends raw bytes and reads the answer until the server closes."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as sock:
        sock.sendall(data)
        sock.shutdown(socket.SHUT_WR)
        answer = b""
        while chunk := sock.recv(65536):
            answer += chunk
        return answer


class Server:
    """One running mwmongoose started the way the IDE starts it: one argument
    string with quoted folders, standard output on a pipe."""

    def __init__(self, program, install, read_banner=True):
        self.port = reserve_port()
        line = (f' -listening_ports 127.0.0.1:{self.port} -document_root "{program}/"'
                f' -mallowscript_root "{install}"')
        self.process = subprocess.Popen([PROGRAM, line], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.banner = self.process.stdout.readline() if read_banner else b""

    def request(self, method, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request(method, path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        code = self.process.wait(timeout=10)
        rest = self.process.stdout.read()
        self.process.stdout.close()
        self.process.stderr.close()
        return code, rest


class Serving(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.TemporaryDirectory()
        cls.program, cls.install = make_fixture(cls.top.name)
        cls.server = Server(cls.program, cls.install)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.top.cleanup()

    def get(self, path, headers=None, method="GET"):
        return self.server.request(method, path, headers)

    def test_banner_is_the_first_line(self):
        self.assertTrue(self.server.banner.startswith(BANNER), self.server.banner)

    def test_program_and_runtime_files(self):
        cases = [("/", 200, b"<h1>program</h1>"), ("/index.html?t=1766084400", 200, b"<h1>program</h1>"),
                 ("/app.js", 200, b"MallowLaunch();"), ("/alias.js", 200, b"MallowLaunch();"),
                 ("/sub/", 200, b"<p>sub</p>"), ("/sub/index.html", 200, b"<p>sub</p>"),
                 ("/inward/", 200, b"<p>sub</p>"), ("/inward/index.html", 200, b"<p>sub</p>"),
                 ("/pipe.js", 403, None), ("/app.js/x", 404, None),
                 ("/mallowscript/libraries/javascript/platform.js", 200, b"var platform = 1;"),
                 ("/mallowscript//libraries/./javascript/platform.js", 200, b"var platform = 1;"),
                 ("/empty.js", 200, b""), ("/missing.js", 404, None), ("/mallowscript/missing.js", 404, None),
                 ("/noindex/", 403, None), ("/mallowscript/", 403, None)]
        for path, status, body in cases:
            with self.subTest(path=path):
                response, got = self.get(path)
                self.assertEqual(response.status, status)
                if body is not None:
                    self.assertEqual(got, body)

    def test_special_files_are_refused_unopened(self):
        # Opening a FIFO can block or wake its writer, opening a device can act.
        fifos = [os.path.join(self.program, "pipe.js"),
                 os.path.join(self.install, "libraries/javascript/pipe.js")]
        watch = OpenWatch(fifos)
        try:
            for path in ["/pipe.js", "/pipe.js?t=1", "/pipe-link.js", "/mallowscript/libraries/javascript/pipe.js"]:
                for method in ["GET", "HEAD"]:
                    with self.subTest(path=path, method=method):
                        response, _ = self.get(path, method=method)
                        self.assertEqual(response.status, 403)
                        self.assertFalse(watch.opened())
        finally:
            watch.close()
        response, _ = self.get("/mallowscript/devnull")
        self.assertEqual(response.status, 403)

    def test_folder_without_slash_redirects(self):
        response, _ = self.get("/sub?x=1")
        self.assertEqual(response.status, 301)
        self.assertEqual(response.getheader("Location"), "/sub/")

    def test_content_types(self):
        cases = {"index.html": "text/html", "app.js": "text/javascript", "style.css": "text/css",
                 "data.json": "application/json", "pic.png": "image/png", "pic.JPG": "image/jpeg",
                 "anim.gif": "image/gif", "logo.svg": "image/svg+xml", "code.wasm": "application/wasm",
                 "font.woff2": "font/woff2", "font.ttf": "font/ttf", "song.mp3": "audio/mpeg",
                 "media.mp4": "video/mp4", "clip.webm": "video/webm",
                 "blob.bin": "application/octet-stream"}
        for name, expected in cases.items():
            with self.subTest(name=name):
                response, _ = self.get("/" + name)
                self.assertEqual(response.getheader("Content-Type").split(";")[0], expected)

    def test_leaving_a_root_is_refused(self):
        attempts = ["/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt",
                    "/%2E%2E%2Fsecret.txt", "/sub/%2e%2e/%2e%2e/secret.txt", "/..%2fsecret.txt",
                    "/mallowscript/../secret.txt", "/mallowscript/%2e%2e/%2e%2e/secret.txt",
                    "/out.txt", "/outdir/secret.txt",
                    "/outdir/", f"/{self.top.name}/secret.txt", f"//{self.top.name}/secret.txt",
                    "/index.html%00.js", "/%00", "/mallowscript/%00/x", "/..\\secret.txt"]
        for path in attempts:
            with self.subTest(path=path):
                response, body = self.get(path)
                self.assertIn(response.status, (403, 404))
                self.assertNotIn(SECRET, body)

    def test_installation_links_are_followed(self):
        # A packaged installation's folders and files may be links to anywhere.
        response, body = self.get("/mallowscript/libraries/out.js")
        self.assertEqual((response.status, body), (200, SECRET))
        response, body = self.get("/mallowscript/linked/javascript/platform.js")
        self.assertEqual((response.status, body), (200, b"var platform = 1;"))

    def test_other_hosts_are_refused(self):
        port = self.server.port
        for host, status in [(f"localhost:{port}", 200), (f"127.0.0.1:{port}", 200),
                             (f"evil.example:{port}", 421), (f"127.0.0.1:{port + 1}", 421), ("127.0.0.1", 421)]:
            with self.subTest(host=host):
                response, body = self.get("/app.js", {"Host": host})
                self.assertEqual(response.status, status)
                if status == 421:
                    self.assertNotIn(b"MallowLaunch", body)
        self.assertEqual(raw_exchange(port, b"GET /app.js HTTP/1.1\r\n\r\n").split(b" ")[1], b"400")
        self.assertTrue(raw_exchange(port, b"GET /app.js HTTP/1.0\r\n\r\n").endswith(b"MallowLaunch();"))

    def test_heads_read_two_ways_are_refused(self):
        host = f"Host: 127.0.0.1:{self.server.port}\r\n".encode()
        cases = [(b"", b"200"), (b"Content-Length: 0\r\n", b"200"),
                 (b"Content-Length: 0\r\nContent-Length: 5\r\n", b"400"), (b"Content-Length: -1\r\n", b"400"),
                 (host, b"400"), (b"Host: evil.example\r\n", b"400")]
        for extra, status in cases:
            with self.subTest(extra=extra):
                answer = raw_exchange(self.server.port, b"GET /app.js HTTP/1.1\r\n" + host + extra + b"\r\n")
                self.assertEqual(answer.split(b" ")[1], status)
                self.assertEqual(answer.endswith(b"MallowLaunch();"), status == b"200")

    def test_oversized_heads_are_refused(self):
        many = b"".join(b"X-%d: v\r\n" % i for i in range(101))
        for head in [b"GET / HTTP/1.1\r\nHost: localhost\r\n" + many + b"\r\n",
                     b"GET / HTTP/1.1\r\nX: " + b"a" * 20000 + b"\r\n\r\n"]:
            self.assertEqual(raw_exchange(self.server.port, head).split(b" ")[1], b"431")

    def test_request_target_must_be_a_path(self):
        for target in ["secret.txt", "../secret.txt"]:
            with self.subTest(target=target):
                response, body = self.get(target)
                self.assertEqual(response.status, 400)
                self.assertNotIn(SECRET, body)

    def test_only_get_and_head(self):
        for method in ["POST", "PUT", "DELETE", "OPTIONS", "PATCH", "TRACE"]:
            with self.subTest(method=method):
                response, _ = self.get("/index.html", method=method)
                self.assertEqual(response.status, 405)
                self.assertEqual(response.getheader("Allow"), "GET, HEAD")
        response, body = self.get("/media.mp4", method="HEAD")
        self.assertEqual((response.status, body), (200, b""))
        self.assertEqual(response.getheader("Content-Length"), str(len(MEDIA)))

    def test_byte_ranges(self):
        size = len(MEDIA)
        cases = [("bytes=10-19", 206, MEDIA[10:20], f"bytes 10-19/{size}"),
                 ("bytes=10000-", 206, MEDIA[10000:], f"bytes 10000-{size - 1}/{size}"),
                 ("bytes=-16", 206, MEDIA[-16:], f"bytes {size - 16}-{size - 1}/{size}"),
                 ("bytes=10200-99999", 206, MEDIA[10200:], f"bytes 10200-{size - 1}/{size}"),
                 ("bytes=0-0", 206, MEDIA[:1], f"bytes 0-0/{size}"),
                 ("bytes=0-1,5-6", 200, MEDIA, None),
                 (f"bytes={size}-", 416, None, f"bytes */{size}"),
                 ("bytes=-0", 416, None, f"bytes */{size}"),
                 ("bytes=abc", 200, MEDIA, None), ("items=0-1", 200, MEDIA, None),
                 ("bytes=20-10", 200, MEDIA, None)]
        for header, status, body, content_range in cases:
            with self.subTest(range=header):
                response, got = self.get("/media.mp4", {"Range": header})
                self.assertEqual(response.status, status)
                self.assertEqual(response.getheader("Content-Range"), content_range)
                if body is not None:
                    self.assertEqual(got, body)
        response, got = self.get("/missing.mp4", {"Range": "bytes=0-3"})
        self.assertEqual((response.status, got), (404, b"Not Found\n"))

    def test_cache_headers(self):
        response, _ = self.get("/app.js")
        self.assertEqual(response.getheader("Cache-Control"), "no-store")
        runtime = "/mallowscript/libraries/javascript/platform.js"
        response, _ = self.get(runtime)
        self.assertEqual(response.getheader("Cache-Control"), "no-cache")
        stamp = response.getheader("Last-Modified")
        response, body = self.get(runtime, {"If-Modified-Since": stamp})
        self.assertEqual((response.status, body), (304, b""))

    def test_one_log_line_per_request(self):
        server = Server(self.program, self.install)
        try:
            server.request("GET", "/app.js")
            server.request("GET", "/nothing%0Aforged%20200%201")
        finally:
            code, log = server.stop()
        self.assertEqual(code, 0)
        # Each request thread writes its own line once its answer is out, so two
        # quick requests may log in either order.
        lines = sorted(log.decode().splitlines(), key=lambda line: "nothing" in line)
        self.assertEqual(len(lines), 2, lines)
        self.assertRegex(lines[0], r"^\d\d:\d\d:\d\d 127\.0\.0\.1 GET /app\.js 200 15$")
        self.assertIn("GET /nothing%0Aforged%20200%201 404", lines[1])


class UnderLoad(unittest.TestCase):
    """Slow, idle and many clients never hold up another; a head that never ends is cut off."""

    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.TemporaryDirectory()
        cls.program, cls.install = make_fixture(cls.top.name)
        cls.server = Server(cls.program, cls.install)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.top.cleanup()

    def timed_get(self):
        start = time.monotonic()
        response, body = self.server.request("GET", "/app.js")
        self.assertEqual((response.status, body), (200, b"MallowLaunch();"))
        return time.monotonic() - start

    def test_slow_and_idle_clients_hold_no_one_up(self):
        port, held = self.server.port, []
        try:
            for i in range(300):   # far more than a pool of threads would have
                sock = socket.create_connection(("127.0.0.1", port), timeout=10)
                if i % 2:
                    sock.sendall(b"GET /app.js HTTP/1.1\r\nHost: localhost\r\n")   # a head that dawdles
                else:   # a kept-alive connection, idle after its answer
                    sock.sendall(f"GET /app.js HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n".encode())
                    self.assertIn(b"MallowLaunch();", sock.recv(65536))
                held.append(sock)
            # Held up, an answer would wait for the head deadline (10 s); a busy machine
            # may be slow, but not that slow.
            self.assertLess(max(self.timed_get() for _ in range(20)), 5)
        finally:
            for sock in held:
                sock.close()

    def test_a_head_that_never_ends_is_cut_off(self):
        # A byte a second keeps no connection open past the head's deadline.
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=1) as sock:
            start, closed = time.monotonic(), False
            sock.sendall(b"GET /app.js HTTP/1.1\r\n")
            while not closed and time.monotonic() - start < 30:
                try:
                    sock.sendall(b"X")
                    closed = sock.recv(1024) == b""
                except socket.timeout:
                    pass
                except (BrokenPipeError, ConnectionResetError):
                    closed = True
            self.assertTrue(closed)
            self.assertLess(time.monotonic() - start, 20)


class EndsWithItsStarter(unittest.TestCase):
    """Named by the process that starts it, as the IDE does, the server ends when that
    process ends however it ends, and does not start when that process is gone."""

    STARTER = """
import os, subprocess, sys, time
line = f' -listening_ports 127.0.0.1:{sys.argv[2]} -document_root "{sys.argv[3]}"'
server = subprocess.Popen([sys.argv[1], line], stdout=subprocess.PIPE,
                          env={**os.environ, "MWMONGOOSE_PARENT_PID": str(os.getpid())})
server.stdout.readline()
print(server.pid, flush=True)
time.sleep(300)
"""

    def setUp(self):
        self.top = tempfile.TemporaryDirectory()
        self.program, _ = make_fixture(self.top.name)

    def tearDown(self):
        self.top.cleanup()

    def test_a_killed_starter_ends_the_server(self):
        port = reserve_port()
        starter = subprocess.Popen([sys.executable, "-c", self.STARTER, PROGRAM, str(port), self.program],
                                   stdout=subprocess.PIPE)
        server = int(starter.stdout.readline())
        watch, ended = os.pidfd_open(server), []
        try:
            starter.kill()
            starter.wait()
            ended, _, _ = select.select([watch], [], [], 60)
        finally:
            os.close(watch)
            starter.stdout.close()
            if not ended:
                os.kill(server, signal.SIGKILL)
        self.assertTrue(ended, "the server still runs after its starter was killed")
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", port), timeout=10).close()

    def test_a_starter_gone_before_the_start_is_seen(self):
        # The server's parent here is this test, never the process named.
        for named in ["1", "x", ""]:
            with self.subTest(named=named):
                run = subprocess.run([PROGRAM, "-listening_ports", f"127.0.0.1:{reserve_port()}",
                                      "-document_root", self.program], capture_output=True, timeout=60,
                                     env={**os.environ, "MWMONGOOSE_PARENT_PID": named})
                self.assertNotEqual(run.returncode, 0)
                self.assertEqual(run.stdout, b"")
                self.assertIn(b"MWMONGOOSE_PARENT_PID", run.stderr)


class StartUp(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.TemporaryDirectory()
        self.program, self.install = make_fixture(self.top.name)

    def tearDown(self):
        self.top.cleanup()

    def test_address_in_use_fails_without_banner(self):
        first = Server(self.program, self.install)
        try:
            second = subprocess.run(
                [PROGRAM, "-listening_ports", f"127.0.0.1:{first.port}",
                 "-document_root", self.program], capture_output=True, timeout=10)
            self.assertNotEqual(second.returncode, 0)
            self.assertNotIn(BANNER, second.stdout)
            self.assertIn(b"cannot listen on 127.0.0.1:", second.stderr)
        finally:
            first.stop()

    def test_bad_command_lines(self):
        cases = [(["-listening_ports", "127.0.0.1:1"], b"no document root"),
                 (["-listening_ports", "127.0.0.1:99999", "-document_root", self.program],
                  b"not a port number"),
                 (["-listening_ports", "8080", "-document_root", self.program + "/nope"],
                  b"is not a folder"),
                 (["-listening_ports", "8080", "-document_root", self.program,
                   "-mallowscript_root", self.program + "/app.js"], b"is not a folder"),
                 (["-listening_ports", "8080", "-document_root", self.program, "-x", "1"],
                  b"unknown option '-x'")]
        for args, message in cases:
            with self.subTest(args=args):
                run = subprocess.run([PROGRAM] + args, capture_output=True, timeout=10)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(message, run.stderr)
                self.assertEqual(run.stdout, b"")

    def test_a_folder_made_again_under_its_name_is_served(self):
        # A served folder moved away or removed, then made again under its name
        # as a clean rebuild does: what the name holds now is served, never what
        # the folder first found held (its index page, its link).
        server = Server(self.program, self.install)
        roots = [(self.program, "app.js", "/app.js", "/index.html"),
                 (self.install, "libraries/javascript/platform.js",
                  "/mallowscript/libraries/javascript/platform.js", "/mallowscript/linked/javascript/platform.js")]
        try:
            for root, file, url, gone in roots:
                for remake in ("moved", "removed"):
                    with self.subTest(root=root, remake=remake):
                        if remake == "moved":
                            os.rename(root, root + ".old")
                        else:
                            shutil.rmtree(root)
                        write(os.path.join(root, file), remake.encode())
                        response, body = server.request("GET", url)
                        self.assertEqual((response.status, body), (200, remake.encode()))
                        self.assertEqual(server.request("GET", gone)[0].status, 404)
        finally:
            server.stop()

    def test_closed_log_pipe_is_survived(self):
        server = Server(self.program, self.install)
        server.process.stdout.close()  # the reader goes away, as when the IDE ends
        server.process.stdout = open(os.devnull, "rb")
        try:
            for _ in range(3):
                response, body = server.request("GET", "/app.js")
                self.assertEqual((response.status, body), (200, b"MallowLaunch();"))
        finally:
            code, _ = server.stop()
        self.assertEqual(code, 0)

    def test_unread_log_pipe_never_stalls_requests(self):
        # Far more log text than a pipe holds, with nobody reading it.
        server = Server(self.program, self.install, read_banner=False)
        try:
            connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=5)
            deadline = time.monotonic() + 10
            while True:
                try:
                    connection.connect()
                    break
                except ConnectionRefusedError:
                    self.assertLess(time.monotonic(), deadline)
                    time.sleep(0.05)
            for _ in range(4000):
                connection.request("GET", "/index.html?padding=" + "x" * 40)
                response = connection.getresponse()
                response.read()
                self.assertEqual(response.status, 200)
            connection.close()
        finally:
            code, log = server.stop()
        self.assertEqual(code, 0)
        self.assertTrue(log.startswith(BANNER))


if __name__ == "__main__":
    unittest.main(verbosity=1)
