#!/usr/bin/env python3
"""Load benchmark of mwmongoose beside nginx, both on loopback over the same folder,
both with one worker per core: wrk's requests per second, its slowest answer, its
errors and the server's processor time per request (user and system, all threads
or worker processes: a figure other load on the machine disturbs far less than
the rate) for a 4 KB file at 1, 64 and 1,000 connections and for a 1 MB file, then
the 4 KB file again while 500 slow clients hold connections with heads that never
end. nginx runs as a private instance (own prefix, config and port), never the
system service. mwmongoose's standard output is a pipe nobody reads, as when the
IDE is busy. Run by hand: python3 bench/webserver_load.py [seconds]"""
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
THREADS = 4
NGINX_WORKERS = os.cpu_count()
SLOW_CLIENTS = 500
CASES = [("4k.bin", 1), ("4k.bin", 64), ("4k.bin", 1000), ("1m.js", 64)]

NGINX_CONF = """worker_processes {workers};
pid {prefix}/nginx.pid;
error_log {prefix}/error.log;
events {{ worker_connections 4096; }}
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
    with open(os.path.join(root, "4k.bin"), "wb") as f:
        f.write(bytes(range(256)) * 16)
    with open(os.path.join(root, "1m.js"), "w") as f:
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


def process_seconds(pid):
    """User and system time of a process and of its children still running."""
    def own(stat_pid):
        try:
            with open(f"/proc/{stat_pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            return 0, 0
        return int(fields[1]), int(fields[11]) + int(fields[12])
    ticks = own(pid)[1]
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            parent, used = own(int(entry))
            if parent == pid:
                ticks += used
    return ticks / os.sysconf("SC_CLK_TCK")


def run_wrk(url, connections, pid):
    """Requests per second, the slowest answer in ms, the errors and the server's
    processor microseconds per request of one wrk run."""
    threads = min(THREADS, connections)
    before = process_seconds(pid)
    out = subprocess.run(["wrk", "-t", str(threads), "-c", str(connections), "-d", f"{SECONDS}s",
                          "--latency", url], capture_output=True, text=True, check=True).stdout
    used = process_seconds(pid) - before
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    requests = int(re.search(r"(\d+) requests in", out).group(1))
    value, unit = re.search(r"Latency\s+\S+\s+\S+\s+([\d.]+)(us|ms|s)", out).groups()
    slowest = float(value) * {"us": 0.001, "ms": 1, "s": 1000}[unit]
    errors = sum(int(n) for n in re.findall(r"(?:connect|read|write|timeout) (\d+)", out))
    non_2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    return rate, slowest, errors + (int(non_2xx.group(1)) if non_2xx else 0), 1e6 * used / max(requests, 1)


def hold_slow_clients(port):
    """Connections whose request heads never end, as slow or hostile clients leave them."""
    held = []
    for _ in range(SLOW_CLIENTS):
        sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        sock.sendall(b"GET /4k.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n")
        held.append(sock)
    return held


def row(label, ours, theirs):
    print(f"{label:<22}{ours[0]:>12.0f}{ours[1]:>10.1f}{ours[2]:>7}{ours[3]:>8.1f}"
          f"{theirs[0]:>12.0f}{theirs[1]:>10.1f}{theirs[2]:>7}{theirs[3]:>8.1f}{ours[0] / theirs[0]:>8.2f}")


def main():
    with tempfile.TemporaryDirectory() as top:
        root = os.path.join(top, "site")
        os.makedirs(root)
        make_site(root)
        ports = {"mwmongoose": free_port(), "nginx": free_port()}
        servers = [start_mwmongoose(root, ports["mwmongoose"]),
                   start_nginx(root, os.path.join(top, "nginx"), ports["nginx"])]
        try:
            print(f"wrk -t{THREADS} -d{SECONDS}s --latency on loopback; {os.cpu_count()} cores; "
                  f"mwmongoose and nginx with one worker per core, sendfile on")
            print(f"{'file, connections':<22}{'mwmongoose':>12}{'slowest':>10}{'errors':>7}{'cpu':>8}"
                  f"{'nginx':>12}{'slowest':>10}{'errors':>7}{'cpu':>8}{'ratio':>8}")
            print(f"{'':<22}{'req/s':>12}{'ms':>10}{'':>7}{'us/req':>8}{'req/s':>12}{'ms':>10}{'':>7}{'us/req':>8}")
            pids = {"mwmongoose": servers[0].pid, "nginx": servers[1].pid}
            for name, connections in CASES:
                results = [run_wrk(f"http://127.0.0.1:{ports[server]}/{name}", connections, pids[server])
                           for server in ("mwmongoose", "nginx")]
                row(f"{name}, {connections}", *results)
            results = []
            for server in ("mwmongoose", "nginx"):
                held = hold_slow_clients(ports[server])
                try:
                    results.append(run_wrk(f"http://127.0.0.1:{ports[server]}/4k.bin", 64, pids[server]))
                finally:
                    for sock in held:
                        sock.close()
            row(f"4k.bin, 64 + {SLOW_CLIENTS} slow", *results)
        finally:
            for process in servers:
                process.terminate()
                process.wait(timeout=10)


if __name__ == "__main__":
    main()
