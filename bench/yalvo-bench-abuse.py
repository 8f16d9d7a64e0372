#!/usr/bin/env python3
"""The service stand-in under abuse: oversized bodies and heads, slow connections beside normal
requests, large bodies sent in parallel, slow clients that reconnect whenever they are dropped (from
another loopback address, as another client), object storage requests with a wrong Content-MD5, an old
date or none, and SIGTERM while slow connections hang. Prints a table of what each got and the
stand-in's memory after it. Everything goes to loopback and ends within a few minutes.

usage: yalvo-bench-abuse.py YALVO_STANDIN [--body-mb 100] [--slow 16] [--parallel 8] [--parallel-mb 250]
                            [--reconnecting 300]
"""
import argparse
import base64
import email.utils
import hashlib
import hmac
import json
import signal
import socket
import statistics
import subprocess
import sys
import threading
import time

BUCKET = "yalvo-standin"
ENDPOINT = "oss.standin.test"


def memory_mb(pid):
    values = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0]) / 1024.0
    return values.get("VmRSS", 0), values.get("VmHWM", 0)


def exchange(port, head, body=b"", body_chunks=None, timeout=60, source=None):
    """Sends a request on a raw connection; returns (status, reply text, seconds)."""
    started = time.monotonic()
    connection = socket.create_connection(("127.0.0.1", port), timeout=timeout,
                                          source_address=(source, 0) if source else None)
    try:
        connection.sendall(head)
        try:
            if body_chunks:
                for chunk in body_chunks:
                    connection.sendall(chunk)
            elif body:
                connection.sendall(body)
        except (BrokenPipeError, ConnectionResetError):
            pass
        reply = b""
        try:
            while True:
                got = connection.recv(65536)
                if not got:
                    break
                reply += got
        except (ConnectionResetError, socket.timeout):
            pass
    finally:
        connection.close()
    line = reply.split(b"\r\n", 1)[0].split(b" ")
    status = int(line[1]) if len(line) > 1 and line[0].startswith(b"HTTP/") else 0
    return status, reply, time.monotonic() - started


def request_head(method, path, headers, length=None, host="127.0.0.1"):
    lines = ["%s %s HTTP/1.1" % (method, path), "Host: " + host]
    lines += ["%s: %s" % item for item in headers]
    if length is not None:
        lines.append("Content-Length: %d" % length)
    return ("\r\n".join(lines) + "\r\n\r\n").encode()


def repeated(size, piece=1 << 20):
    block = b"x" * piece
    left = size
    while left > 0:
        yield block[:min(left, piece)]
        left -= piece


def credentials(port):
    _, reply, _ = exchange(port, request_head("GET", "/v1/user/zrsToken", [("Authorization", "Bearer standin-token-mei")]))
    body = reply.split(b"\r\n\r\n", 1)[1]
    return json.loads(body)["payload"]


def signed_put(port, issued, key, body, md5=None, date="now"):
    headers = [("Content-Type", "image/png"), ("x-zrs-security-token", issued["stsToken"])]
    if date is not None:
        when = time.time() if date == "now" else time.time() + date
        headers.append(("x-zrs-date", email.utils.formatdate(when, usegmt=True)))
    if md5 is not None:
        headers.append(("Content-MD5", md5))
    zrs = sorted((name.lower(), value) for name, value in headers if name.lower().startswith("x-zrs-"))
    text = "PUT\n%s\nimage/png\n\n" % (md5 or "") + "".join("%s:%s\n" % item for item in zrs)
    text += "/%s/%s" % (BUCKET, key)
    signature = base64.b64encode(hmac.new(issued["accessKeySecret"].encode(), text.encode(), hashlib.sha1).digest())
    headers.append(("Authorization", "ZRS %s:%s" % (issued["accessKeyId"], signature.decode())))
    return exchange(port, request_head("PUT", "/" + key, headers, len(body), "%s.%s" % (BUCKET, ENDPOINT)), body)


def hold_slowly(port, every, stop, source=None):
    """Sends a request's head one line every `every` seconds, never ending it, until an answer comes, the
    connection drops or `stop` is set; returns the answer's status, 0 without one, None when stopped."""
    try:
        connection = socket.create_connection(("127.0.0.1", port), timeout=120,
                                              source_address=(source, 0) if source else None)
    except OSError:
        return 0
    try:
        connection.sendall(b"GET /v1/utils/foo HTTP/1.1\r\nHost: 127.0.0.1\r\n")
        connection.setblocking(False)
        while not stop.is_set():
            try:
                got = connection.recv(4096)
                line = got.split(b"\r\n", 1)[0].split(b" ")
                return int(line[1]) if len(line) > 1 else 0
            except BlockingIOError:
                pass
            connection.sendall(b"X-Slow: 1\r\n")
            stop.wait(every)
        return None
    except OSError:
        return 0
    finally:
        connection.close()


class SlowClient(threading.Thread):
    """Sends one header line every `every` seconds and never ends its head."""

    def __init__(self, port, every):
        super().__init__(daemon=True)
        self.port, self.every = port, every
        self.status, self.stop = None, threading.Event()

    def run(self):
        self.status = hold_slowly(self.port, self.every, self.stop)


class ReconnectingSlowClient(threading.Thread):
    """A slow client from another loopback address that connects again whenever it is answered or dropped."""

    def __init__(self, port, every, source):
        super().__init__(daemon=True)
        self.port, self.every, self.source = port, every, source
        self.statuses, self.stop = {}, threading.Event()

    def run(self):
        while not self.stop.is_set():
            status = hold_slowly(self.port, self.every, self.stop, self.source)
            if status is not None:
                self.statuses[status] = self.statuses.get(status, 0) + 1
            self.stop.wait(0.1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("standin")
    parser.add_argument("--body-mb", type=int, default=100)
    parser.add_argument("--slow", type=int, default=16)
    parser.add_argument("--parallel", type=int, default=8)
    parser.add_argument("--parallel-mb", type=int, default=250)
    parser.add_argument("--reconnecting", type=int, default=300)
    args = parser.parse_args()

    program = subprocess.Popen([args.standin, "--port", "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    port = int(program.stdout.readline())
    rows = []

    def row(case, outcome, seconds=None):
        rss, peak = memory_mb(program.pid)
        rows.append((case, outcome, "" if seconds is None else "%.2f" % seconds, rss, peak))

    row("started", "")
    size = args.body_mb << 20
    for i in range(4):
        status, _, seconds = exchange(port, request_head("POST", "/v1/utils/echo", [], size), body_chunks=repeated(size))
        row("%d MB body to an API path (%d of 4)" % (args.body_mb, i + 1), "HTTP %d" % status, seconds)
    status, _, seconds = exchange(port, request_head("POST", "/v1/utils/echo", [], 300 << 20),
                                  body_chunks=repeated(300 << 20))
    row("300 MB body (over the cap)", "HTTP %d" % status, seconds)
    status, _, seconds = exchange(port, request_head("GET", "/v1/utils/foo", [("X-Padding", "p" * (100 << 10))]))
    row("100 KB of headers", "HTTP %d" % status, seconds)

    slow = [SlowClient(port, 2.0) for _ in range(args.slow)]
    for client in slow:
        client.start()
    time.sleep(1.0)
    times, statuses = [], []
    for _ in range(20):
        status, _, seconds = exchange(port, request_head("GET", "/v1/utils/foo", []), timeout=30)
        statuses.append(status)
        times.append(seconds)
    row("20 normal requests beside %d slow connections" % args.slow,
        "HTTP %s" % ",".join(sorted(set(str(s) for s in statuses))), statistics.median(times))
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and any(client.status is None for client in slow):
        time.sleep(0.2)
    answered = [client.status for client in slow]
    row("the slow connections themselves", "HTTP %s" % ",".join(sorted(set(str(s) for s in answered))))
    for client in slow:
        client.stop.set()

    # Large bodies at once: the bodies in flight share one budget, so most are told to come back later.
    parallel_size = args.parallel_mb << 20
    outcomes = []

    def send_large():
        status, reply, seconds = exchange(port, request_head("POST", "/v1/utils/echo", [], parallel_size),
                                          body_chunks=repeated(parallel_size))
        retry = b"\r\nRetry-After: " in reply
        outcomes.append("HTTP %d%s" % (status, " (Retry-After)" if retry else ""))

    senders = [threading.Thread(target=send_large) for _ in range(args.parallel)]
    started = time.monotonic()
    for sender in senders:
        sender.start()
    for sender in senders:
        sender.join()
    counted = ", ".join("%d x %s" % (outcomes.count(o), o) for o in sorted(set(outcomes)))
    row("%d parallel %d MB bodies" % (args.parallel, args.parallel_mb), counted, time.monotonic() - started)

    # Slow clients that reconnect at once, from another address, beside normal requests from this one.
    reconnecting = [ReconnectingSlowClient(port, 2.0, "127.0.0.2") for _ in range(args.reconnecting)]
    for client in reconnecting:
        client.start()
    time.sleep(3.0)
    times, statuses = [], []
    for _ in range(50):
        status, _, seconds = exchange(port, request_head("GET", "/v1/utils/foo", []), timeout=30)
        statuses.append(status)
        times.append(seconds)
        time.sleep(0.1)
    for client in reconnecting:
        client.stop.set()
    for client in reconnecting:
        client.join(timeout=5)
    row("50 normal requests beside %d reconnecting slow clients (median; max %.2f s)" % (args.reconnecting, max(times)),
        "HTTP %s" % ",".join(sorted(set(str(s) for s in statuses))), statistics.median(times))
    answered = {}
    for client in reconnecting:
        for status, count in client.statuses.items():
            answered[status] = answered.get(status, 0) + count
    row("the reconnecting clients' answers", ", ".join("%d x HTTP %d" % (answered[s], s) for s in sorted(answered)))

    issued = credentials(port)
    good_md5 = base64.b64encode(hashlib.md5(b"body").digest()).decode()
    for case, kwargs in [("storage PUT, signed, right Content-MD5", {"md5": good_md5}),
                         ("storage PUT, signed, wrong Content-MD5", {"md5": base64.b64encode(b"0" * 16).decode()}),
                         ("storage PUT, signed, date 20 minutes old", {"date": -20 * 60}),
                         ("storage PUT, signed, no date", {"date": None})]:
        status, reply, seconds = signed_put(port, issued, "abuse/a.png", b"body", **kwargs)
        code = reply.split(b"<Code>", 1)[1].split(b"</Code>", 1)[0].decode() if b"<Code>" in reply else ""
        row(case, ("HTTP %d %s" % (status, code)).strip(), seconds)

    hanging = [SlowClient(port, 0.5) for _ in range(args.slow)]
    for client in hanging:
        client.start()
    time.sleep(1.0)
    row("before SIGTERM, %d slow connections open" % args.slow, "")
    started = time.monotonic()
    program.send_signal(signal.SIGTERM)
    try:
        program.wait(timeout=60)
        outcome = "exit %d" % program.returncode
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
        outcome = "still running after 60 s (killed)"
    rows.append(("SIGTERM while they hang", outcome, "%.2f" % (time.monotonic() - started), 0, 0))

    print("| case | outcome | time (s) | RSS after (MB) | peak so far (MB) |")
    print("|---|---|---|---|---|")
    for case, outcome, seconds, rss, peak in rows:
        print("| %s | %s | %s | %.0f | %.0f |" % (case, outcome, seconds, rss, peak))
    return 0


if __name__ == "__main__":
    sys.exit(main())
