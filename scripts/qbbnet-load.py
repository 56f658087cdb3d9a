#!/usr/bin/env python3
"""Load test of `qbbnet serve` on loopback, phase by phase, each bounded in time.

  quiet          the server with two well-behaved probe clients only
  never read     20 clients that never read while 5 talkers send lines as fast
                 as the server takes them
  endless lines  200 clients that each send one line that never ends
  idle crowd     4000 idle TCP connections beside the probes
  udp flood      a UDP server: 1500 peers of their own addresses send 3 lines
                 each, then go quiet (and should be forgotten)

For each phase it prints the server's resident memory (at the start, the
highest seen, at the end and once the phase's clients are gone), its share of
a core and the processor time one frame takes (a frame is that work plus
qbbnet's 16 ms sleep), and the delay of the probe lines the server passes on
from one probe client to the other (each probe line is sent every 100 ms).

Usage: scripts/qbbnet-load.py [build-dir | path/to/qbbnet] [--scale S]
--scale multiplies each phase's duration (default 1: about two minutes in all).
A Windows build's qbbnet.exe (build-windows) runs under Wine through
scripts/wine-run.sh; its processor time is then given with that of the Wine
server, which does much of the sockets' work.
"""
import argparse
import os
import resource
import selectors
import socket
import subprocess
import sys
import threading
import time

TICKS = os.sysconf("SC_CLK_TCK")
FRAME_SLEEP = 0.016  # qbbnet's sleep between frames


def free_port(kind):
    with socket.socket(socket.AF_INET, kind) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine-run.sh")


def wine_server_pid():
    """The Wine server of the prefix wine-run.sh uses, or None: the one whose
    folder is named after the prefix's device and inode."""
    prefix = os.environ.get("WINEPREFIX") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "quibb", "wine")
    try:
        info = os.stat(prefix)
    except OSError:
        return None
    folder = f"server-{info.st_dev:x}-{info.st_ino:x}"
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.path.basename(os.readlink(f"/proc/{pid}/cwd")) == folder:
                return int(pid)
        except OSError:
            pass
    return None


def cpu_seconds_of(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


class Server:
    """qbbnet serve with its output counted by a reader thread."""

    def __init__(self, qbbnet, udp):
        self.port = free_port(socket.SOCK_DGRAM if udp else socket.SOCK_STREAM)
        self.wine = qbbnet.endswith(".exe")
        launcher = [WINE_RUN] if self.wine else []
        arguments = launcher + [qbbnet, "serve", str(self.port)] + (["--udp"] if udp else [])
        self.wine_server = None
        self.process = subprocess.Popen(arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.counts = {"joined": 0, "left": 0, "dropped": 0}
        self.listening = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        if not self.listening.wait(30 if self.wine else 5):
            sys.exit("qbbnet serve did not start")

    def _read(self):
        tail = b""
        while True:
            block = self.process.stdout.read1(1 << 16)
            if not block:
                return
            lines = (tail + block).split(b"\n")
            tail = lines.pop()
            for line in lines:
                if line.startswith(b"* "):
                    if line.startswith(b"* listening"):
                        self.listening.set()
                    for word in self.counts:
                        if (" " + word).encode() in line:
                            self.counts[word] += 1

    def rss_mib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0.0

    def cpu_seconds(self):
        seconds = cpu_seconds_of(self.process.pid)
        if self.wine:
            self.wine_server = self.wine_server or wine_server_pid()
            if self.wine_server:
                seconds += cpu_seconds_of(self.wine_server)
        return seconds

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Probes:
    """Two well-behaved clients: one says a numbered line every 100 ms, the
    other reads everything and times the arrival of those lines."""

    def __init__(self, port, udp, selector):
        kind = socket.SOCK_DGRAM if udp else socket.SOCK_STREAM
        self.udp = udp
        self.talker = socket.socket(socket.AF_INET, kind)
        self.talker.connect(("127.0.0.1", port))
        self.listener = socket.socket(socket.AF_INET, kind)
        self.listener.connect(("127.0.0.1", port))
        if udp:
            self.listener.send(b"listening\n")  # a UDP server learns of a peer when it speaks
        self.listener.setblocking(False)
        self.talker.setblocking(False)
        selector.register(self.listener, selectors.EVENT_READ, self.read)
        selector.register(self.talker, selectors.EVENT_READ, self.drain)
        self.sent = {}
        self.delays = []
        self.number = 0
        self.next_time = 0.0
        self.next_keepalive = 0.0
        self.tail = b""
        self.paused = False

    def tick(self, now):
        if self.udp and now >= self.next_keepalive:
            # As qbbnet connect does, so that the server keeps the listener.
            self.listener.send(b"\n")
            self.next_keepalive = now + 5
        if not self.paused and now >= self.next_time:
            self.number += 1
            self.sent[self.number] = now
            try:
                self.talker.send(b"probe %d\n" % self.number)
            except BlockingIOError:
                pass
            self.next_time = now + 0.1

    def drain(self, sock):
        try:
            while sock.recv(1 << 16):
                pass
        except (BlockingIOError, ConnectionError):
            pass

    def read(self, sock):
        try:
            while True:
                block = sock.recv(1 << 16)
                if not block:
                    return
                now = time.monotonic()
                lines = (self.tail + block).split(b"\n")
                self.tail = lines.pop()
                for line in lines:
                    at = line.find(b"] probe ")
                    if at >= 0:
                        number = int(line[at + 8:])
                        if number in self.sent:
                            self.delays.append(now - self.sent.pop(number))
        except (BlockingIOError, ConnectionError, ValueError):
            pass

    def take_figures(self):
        delays = sorted(self.delays)
        lost = len(self.sent)
        self.delays, self.sent = [], {}
        if not delays:
            return f"probe lines: none arrived, {lost} on the way"
        median = delays[len(delays) // 2]
        return (f"probe delay median {median * 1000:.0f} ms, max {delays[-1] * 1000:.0f} ms, "
                f"{len(delays)} arrived, {lost} on the way")


class Phase:
    def __init__(self, server, probes, selector, name):
        self.server, self.probes, self.selector, self.name = server, probes, selector, name
        self.rss_start = server.rss_mib()
        self.rss_peak = self.rss_start
        self.cpu_start = server.cpu_seconds()
        self.clock_start = time.monotonic()

    def run(self, seconds, each_turn=None):
        end = time.monotonic() + seconds
        next_sample = 0.0
        while True:
            now = time.monotonic()
            if now >= end:
                return
            if each_turn:
                each_turn()
            self.probes.tick(now)
            for key, _ in self.selector.select(0.005):
                key.data(key.fileobj)
            if now >= next_sample:
                self.rss_peak = max(self.rss_peak, self.server.rss_mib())
                next_sample = now + 0.2

    def restart_clock(self):
        self.cpu_start = self.server.cpu_seconds()
        self.clock_start = time.monotonic()

    def report(self, after_clients_gone=None):
        rss_end = self.server.rss_mib()
        self.rss_peak = max(self.rss_peak, rss_end)
        share = (self.server.cpu_seconds() - self.cpu_start) / (time.monotonic() - self.clock_start)
        share = min(share, 0.999)
        frame_ms = FRAME_SLEEP * share / (1 - share) * 1000
        gone = "" if after_clients_gone is None else f", {after_clients_gone:.1f} once they are gone"
        print(f"{self.name}:")
        print(f"  resident memory {self.rss_start:.1f} MiB at the start, {self.rss_peak:.1f} highest, "
              f"{rss_end:.1f} at the end{gone}")
        print(f"  processor {share * 100:.1f}% of a core, {frame_ms:.2f} ms of work per frame")
        print(f"  {self.probes.take_figures()}")
        counts = self.server.counts
        print(f"  server lines so far: {counts['joined']} joined, {counts['left']} left, "
              f"{counts['dropped']} dropped")
        sys.stdout.flush()


def connect_many(port, count, kind=socket.SOCK_STREAM, receive_buffer=None):
    sockets = []
    for _ in range(count):
        sock = socket.socket(socket.AF_INET, kind)
        if receive_buffer:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        sock.connect(("127.0.0.1", port))
        sock.setblocking(False)
        sockets.append(sock)
    return sockets


def settle(phase, seconds=2.0):
    phase.run(seconds)
    return phase.server.rss_mib()


def tcp_phases(qbbnet, scale):
    selector = selectors.DefaultSelector()
    server = Server(qbbnet, udp=False)
    probes = Probes(server.port, False, selector)

    phase = Phase(server, probes, selector, "quiet (two probe clients)")
    phase.run(5 * scale)
    phase.report()

    phase = Phase(server, probes, selector, "never read (20 clients that never read, 5 talkers)")
    sleepers = connect_many(server.port, 20, receive_buffer=4096)
    talkers = connect_many(server.port, 5)
    line = b"t" * 1000 + b"\n"

    def talk():
        for talker in talkers:
            try:
                while talker.send(line * 16):
                    pass
            except (BlockingIOError, ConnectionError):
                pass
            try:
                while talker.recv(1 << 16):
                    pass
            except (BlockingIOError, ConnectionError):
                pass

    phase.run(15 * scale, talk)
    for sock in sleepers + talkers:
        sock.close()
    phase.report(settle(phase))

    phase = Phase(server, probes, selector, "endless lines (200 clients, one line each that never ends)")
    liners = connect_many(server.port, 200)
    chunk = b"x" * 65536

    def write_endlessly():
        for liner in liners:
            try:
                liner.send(chunk)
            except (BlockingIOError, ConnectionError):
                pass

    phase.run(15 * scale, write_endlessly)
    for sock in liners:
        sock.close()
    phase.report(settle(phase))

    phase = Phase(server, probes, selector, "idle crowd (4000 idle TCP connections, measured once all joined)")
    joined = server.counts["joined"] + 4000
    crowd = []
    for _ in range(40):
        crowd += connect_many(server.port, 100)
        phase.run(0.05)
    # Every join is passed on to every client: wait until that is done.
    started = time.monotonic()
    while server.counts["joined"] < joined and time.monotonic() < started + 60:
        phase.run(0.5)
    print(f"  (4000 joined in {time.monotonic() - started:.1f} s)")
    phase.run(1)
    # Idle: no probe lines either, each of which goes to all 4002 clients.
    probes.paused = True
    phase.run(1)
    cpu_start, clock_start = server.cpu_seconds(), time.monotonic()
    phase.run(5 * scale)
    share = (server.cpu_seconds() - cpu_start) / (time.monotonic() - clock_start)
    print(f"  all idle: processor {share * 100:.1f}% of a core, "
          f"{FRAME_SLEEP * share / (1 - min(share, 0.999)) * 1000:.2f} ms of work per frame")
    probes.paused = False
    phase.restart_clock()
    probes.take_figures()
    phase.run(10 * scale)
    for sock in crowd:
        sock.close()
    phase.report(settle(phase, 4.0))

    server.stop()
    selector.close()


def udp_phase(qbbnet, scale):
    selector = selectors.DefaultSelector()
    server = Server(qbbnet, udp=True)
    probes = Probes(server.port, True, selector)
    phase = Phase(server, probes, selector, "quiet over UDP (two probe clients)")
    phase.run(3 * scale)
    phase.report()

    phase = Phase(server, probes, selector, "udp flood (1500 peers of their own addresses, 3 lines each)")
    peers = []
    for i in range(1500):
        peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        peer.bind((f"127.3.{i // 250}.{i % 250 + 1}", 0))
        peer.setblocking(False)
        peers.append(peer)
    for round_number in range(3):
        for i, peer in enumerate(peers):
            try:
                peer.sendto(b"flood %d\n" % round_number, ("127.0.0.1", server.port))
            except (BlockingIOError, ConnectionError):
                pass
            if i % 100 == 99:
                phase.run(0.01)
    phase.run(10 * scale)
    phase.report()

    phase = Phase(server, probes, selector, "after the flood (the peers silent, two probes)")
    phase.run(5 * scale)
    phase.report()
    for peer in peers:
        peer.close()
    # The server forgets a peer silent for 30 seconds; the probe listener
    # only speaks once, so it goes too.
    deadline = time.monotonic() + 40
    while server.counts["left"] < 1500 and time.monotonic() < deadline:
        phase.run(1)
    print(f"  {server.counts['left']} peers left within 40 s of the flood; "
          f"resident memory {server.rss_mib():.1f} MiB")
    phase = Phase(server, probes, selector, "once the silent peers are forgotten")
    phase.run(5 * scale)
    phase.report()
    server.stop()
    selector.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("qbbnet", nargs="?", default="build")
    parser.add_argument("--scale", type=float, default=1.0)
    options = parser.parse_args()
    qbbnet = options.qbbnet
    if os.path.isdir(qbbnet):
        qbbnet = os.path.join(qbbnet, "tools", "qbbnet")
        if not os.path.exists(qbbnet):
            qbbnet += ".exe"
    if not os.access(qbbnet, os.X_OK):
        sys.exit(f"no qbbnet at {qbbnet}")
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard != resource.RLIM_INFINITY and hard < 10000:
        sys.exit(f"the descriptor limit {hard} is too low for 4000 connections on both ends")
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    print(f"qbbnet serve load test: {qbbnet}")
    tcp_phases(qbbnet, options.scale)
    udp_phase(qbbnet, options.scale)


if __name__ == "__main__":
    main()
