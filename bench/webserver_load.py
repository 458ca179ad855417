#!/usr/bin/env python3
"""Load benchmark of mwmongoose beside nginx, both on loopback over the same folder:
wrk's requests per second and errors for a small page and a 1 MB script. nginx runs
as a private instance (own prefix, config and port), never the system service.
mwmongoose's standard output is a pipe nobody reads, as when the IDE is busy.
Run by hand: python3 bench/webserver_load.py [seconds] [connections]"""
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

HOME = os.environ.get("MALLOWSCRIPT_HOME",
                      os.path.join(os.path.dirname(__file__), "..", "build", "install"))
SECONDS = int(sys.argv[1]) if len(sys.argv) > 1 else 5
CONNECTIONS = int(sys.argv[2]) if len(sys.argv) > 2 else 32
THREADS = 4
NGINX_WORKERS = 4

NGINX_CONF = """worker_processes {workers};
pid {prefix}/nginx.pid;
error_log {prefix}/error.log;
events {{ worker_connections 1024; }}
http {{
  include /etc/nginx/mime.types;
  access_log {prefix}/access.log;
  client_body_temp_path {prefix}/body; proxy_temp_path {prefix}/proxy;
  fastcgi_temp_path {prefix}/fastcgi; uwsgi_temp_path {prefix}/uwsgi; scgi_temp_path {prefix}/scgi;
  sendfile on; tcp_nopush on; keepalive_requests 10000;
  server {{ listen 127.0.0.1:{port}; root {root}; }}
}}
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_port(port):
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    sys.exit(f"nothing listens on port {port}")


def make_site(root):
    with open(os.path.join(root, "index.html"), "w") as f:
        f.write("<!DOCTYPE html><html><head><title>Hello</title>"
                "<script src='app.js'></script></head><body><p>Hello</p></body></html>\n")
    with open(os.path.join(root, "app.js"), "w") as f:
        line = "function mallow_f(a) { return a + 1; } // padding to one megabyte\n"
        f.write(line * (1024 * 1024 // len(line)))
    for folder in (root, os.path.dirname(root)):
        os.chmod(folder, 0o755)  # nginx workers drop root and must reach the files


def start_mwmongoose(root, port):
    program = os.path.join(HOME, "compilers", "mwmongoose")
    process = subprocess.Popen([program, "-listening_ports", f"127.0.0.1:{port}",
                                "-document_root", root], stdout=subprocess.PIPE)
    wait_for_port(port)
    return process


def start_nginx(root, prefix, port):
    os.makedirs(prefix)
    conf = os.path.join(prefix, "nginx.conf")
    with open(conf, "w") as f:
        f.write(NGINX_CONF.format(workers=NGINX_WORKERS, prefix=prefix, port=port, root=root))
    process = subprocess.Popen(["nginx", "-p", prefix, "-c", conf, "-g", "daemon off;"],
                               stderr=subprocess.DEVNULL)
    wait_for_port(port)
    return process


def run_wrk(url):
    out = subprocess.run(["wrk", "-t", str(THREADS), "-c", str(CONNECTIONS), "-d", f"{SECONDS}s",
                          url], capture_output=True, text=True, check=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    errors = sum(int(n) for n in re.findall(r"(?:connect|read|write|timeout) (\d+)", out))
    non_2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    return rate, errors + (int(non_2xx.group(1)) if non_2xx else 0)


def main():
    with tempfile.TemporaryDirectory() as top:
        root = os.path.join(top, "site")
        os.makedirs(root)
        make_site(root)
        ours_port, nginx_port = free_port(), free_port()
        servers = [start_mwmongoose(root, ours_port),
                   start_nginx(root, os.path.join(top, "nginx"), nginx_port)]
        try:
            print(f"wrk -t{THREADS} -c{CONNECTIONS} -d{SECONDS}s on loopback; "
                  f"nginx with {NGINX_WORKERS} workers, sendfile on")
            print(f"{'file':<12}{'mwmongoose req/s':>18}{'errors':>8}"
                  f"{'nginx req/s':>14}{'errors':>8}{'ratio':>8}")
            for name in ["index.html", "app.js"]:
                ours = run_wrk(f"http://127.0.0.1:{ours_port}/{name}")
                theirs = run_wrk(f"http://127.0.0.1:{nginx_port}/{name}")
                print(f"{name:<12}{ours[0]:>18.0f}{ours[1]:>8}{theirs[0]:>14.0f}{theirs[1]:>8}"
                      f"{ours[0] / theirs[0]:>8.2f}")
        finally:
            for process in servers:
                process.terminate()
                process.wait(timeout=10)


if __name__ == "__main__":
    main()
