#!/usr/bin/env python3
"""Load benchmark of mwmongoose beside nginx, both on loopback over the same folder,
both with one worker per core. For each case (file, connections, wrk threads) the two
servers run in turn, the order alternating from round to round, and the table gives
the medians over the rounds of wrk's requests per second, its 99th percentile
latency, the errors and the server's processor time per request (user and system,
all threads or worker processes: a figure other load on the machine disturbs far
less than the rate), then the medians of the per-round ratios mwmongoose / nginx
against the targets (rate at least 0.95, p99 and processor time at most 1.1). A last
row serves the 4 KB file while 500 slow clients hold connections with heads that
never end. nginx runs as a private instance (own prefix, config and port), never the
system service. mwmongoose's request log is read to its end, as the IDE reads it.
Run by hand: python3 bench/webserver_load.py [seconds per run] [rounds]"""
import os
import re
import resource
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HOME = os.environ.get("MALLOWSCRIPT_HOME",
                      os.path.join(os.path.dirname(__file__), "..", "build", "install"))
SECONDS = int(sys.argv[1]) if len(sys.argv) > 1 else 5
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
CORES = len(os.sched_getaffinity(0))   # those this script, and so both servers, may run on
NGINX_WORKERS = CORES
SLOW_CLIENTS = 500
# (file, connections, wrk threads)
CASES = ([("4k.bin", 1, 1)] +
         [(name, connections, threads) for name in ("4k.bin", "1m.js")
          for connections in (64, 100, 1000) for threads in (4, 8)] +
         [("1m.js", 1, 1)])
TARGETS = {"rate": (0.95, "at least"), "p99": (1.1, "at most"), "cpu": (1.1, "at most")}

NGINX_CONF = """worker_processes {workers};
worker_rlimit_nofile 20000;
pid {prefix}/nginx.pid;
error_log {prefix}/error.log;
events {{ worker_connections 4096; }}
http {{
  include /etc/nginx/mime.types;
  access_log {prefix}/access.log;
  client_body_temp_path {prefix}/body; proxy_temp_path {prefix}/proxy;
  fastcgi_temp_path {prefix}/fastcgi; uwsgi_temp_path {prefix}/uwsgi; scgi_temp_path {prefix}/scgi;
  sendfile on; tcp_nopush on; keepalive_requests 100000;
  server {{ listen 127.0.0.1:{port}; root {root}; }}
}}
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_port(port):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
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
    threading.Thread(target=shutil.copyfileobj, args=(process.stdout, open(os.devnull, "wb")),
                     daemon=True).start()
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


def milliseconds(value, unit):
    return float(value) * {"us": 0.001, "ms": 1, "s": 1000}[unit]


def run_wrk(url, connections, threads, pid):
    """Requests per second, the 99th percentile latency in ms, the errors and the
    server's processor microseconds per request of one wrk run."""
    before = process_seconds(pid)
    out = subprocess.run(["wrk", "-t", str(threads), "-c", str(connections), "-d", f"{SECONDS}s",
                          "--latency", url], capture_output=True, text=True, check=True).stdout
    used = process_seconds(pid) - before
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    requests = int(re.search(r"(\d+) requests in", out).group(1))
    p99 = milliseconds(*re.search(r"^\s*99%\s+([\d.]+)(us|ms|s)", out, re.M).groups())
    errors = sum(int(n) for n in re.findall(r"(?:connect|read|write|timeout) (\d+)", out))
    non_2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    return {"rate": rate, "p99": p99, "errors": errors + (int(non_2xx.group(1)) if non_2xx else 0),
            "cpu": 1e6 * used / max(requests, 1)}


def hold_slow_clients(port):
    """Connections whose request heads never end, as slow or hostile clients leave them."""
    held = []
    for _ in range(SLOW_CLIENTS):
        sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        sock.sendall(b"GET /4k.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n")
        held.append(sock)
    return held


def run_case(case, server, ports, pids):
    name, connections, threads = case
    url = f"http://127.0.0.1:{ports[server]}/{name}"
    if connections != "slow":
        return run_wrk(url, connections, threads, pids[server])
    held = hold_slow_clients(ports[server])
    try:
        return run_wrk(url, 64, 4, pids[server])
    finally:
        for sock in held:
            sock.close()


def print_row(label, rounds):
    """rounds: one (ours, theirs) pair of results per round."""
    def median(side, key):
        return statistics.median(pair[side][key] for pair in rounds)

    def ratio(key):
        return statistics.median(pair[0][key] / max(pair[1][key], 1e-9) for pair in rounds)
    cells = ""
    for side in (0, 1):
        cells += (f"{median(side, 'rate'):>10.0f}{median(side, 'p99'):>9.2f}"
                  f"{sum(pair[side]['errors'] for pair in rounds):>7}{median(side, 'cpu'):>8.1f}")
    verdicts = ""
    for key, (limit, sense) in TARGETS.items():
        value = ratio(key)
        met = value >= limit if sense == "at least" else value <= limit
        verdicts += f"{value:>7.2f}{'' if met else '!':<2}"
    print(f"{label:<22}{cells}{verdicts}", flush=True)


def main():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))  # wrk's 1,000 connections and more
    cases = CASES + [("4k.bin", "slow", 4)]
    with tempfile.TemporaryDirectory() as top:
        root = os.path.join(top, "site")
        os.makedirs(root)
        make_site(root)
        ports = {"mwmongoose": free_port(), "nginx": free_port()}
        servers = [start_mwmongoose(root, ports["mwmongoose"]),
                   start_nginx(root, os.path.join(top, "nginx"), ports["nginx"])]
        pids = {"mwmongoose": servers[0].pid, "nginx": servers[1].pid}
        try:
            print(f"wrk -d{SECONDS}s --latency on loopback, {ROUNDS} rounds alternating which server "
                  f"runs first; {CORES} cores; both with one worker per core, sendfile on")
            print(f"medians of the rounds; ratios mwmongoose / nginx, medians of the rounds' ratios; "
                  f"'!' misses the target (rate >= {TARGETS['rate'][0]}, p99 and cpu <= {TARGETS['cpu'][0]})")
            print(f"{'file, conns, threads':<22}{'mwmongoose':>10}{'p99':>9}{'errors':>7}{'cpu':>8}"
                  f"{'nginx':>10}{'p99':>9}{'errors':>7}{'cpu':>8}{'rate':>9}{'p99':>9}{'cpu':>9}")
            print(f"{'':<22}{'req/s':>10}{'ms':>9}{'':>7}{'us/req':>8}{'req/s':>10}{'ms':>9}{'':>7}{'us/req':>8}"
                  f"{'ratio':>9}{'ratio':>9}{'ratio':>9}")
            for case in cases:
                rounds = []
                for round_number in range(ROUNDS):
                    order = ("mwmongoose", "nginx") if round_number % 2 == 0 else ("nginx", "mwmongoose")
                    results = {server: run_case(case, server, ports, pids) for server in order}
                    rounds.append((results["mwmongoose"], results["nginx"]))
                name, connections, threads = case
                label = (f"{name}, {connections}, {threads}" if connections != "slow"
                         else f"{name}, 64+{SLOW_CLIENTS} slow")
                print_row(label, rounds)
        finally:
            for process in servers:
                process.terminate()
                process.wait(timeout=10)


if __name__ == "__main__":
    main()
