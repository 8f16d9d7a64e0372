#!/usr/bin/env python3
"""Hostile documents against `yalvo-host`: zip bombs in document.json, in pages and in an image, many
entries, many image references, duplicate names and lone surrogates. Prints a table of exit status,
message, wall time and peak memory for each.

usage: yalvo-bench-hostile.py YALVO_HOST [--small] [--check] [--keep DIR [--reuse]] [--timeout SECONDS]

--small builds smaller versions of each (for CI); --check fails (exit 1) when a document does not end
as expected or a refused document peaks over the memory cap. Times are printed, never checked.
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

PEAK_CAP_MB = 300
PAGE_ID = "11111111-2222-3333-4444-555555555555"


# --- Archives -------------------------------------------------------------------------------------

class Entry:
    def __init__(self, name, stored, crc, size, method):
        self.name, self.stored, self.crc, self.size, self.method = name.encode(), stored, crc, size, method


def deflated(name, data):
    compressor = zlib.compressobj(6, zlib.DEFLATED, -15)
    return Entry(name, compressor.compress(data) + compressor.flush(), zlib.crc32(data), len(data), 8)


def deflated_fill(name, byte, size):
    """An entry of `size` copies of `byte`, deflated in pieces so that it never sits whole in memory."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    piece = byte * (1 << 20)
    out, crc, left = [], 0, size
    while left > 0:
        chunk = piece[:min(left, len(piece))]
        out.append(compressor.compress(chunk))
        crc = zlib.crc32(chunk, crc)
        left -= len(chunk)
    out.append(compressor.flush())
    return Entry(name, b"".join(out), crc, size, 8)


def stored(name, data):
    return Entry(name, data, zlib.crc32(data), len(data), 0)


def renamed(entry, name):
    return Entry(name, entry.stored, entry.crc, entry.size, entry.method)


REUSE = False


def write_zip(path, entries):
    """A plain zip archive (sizes under 4 GiB, fewer than 65,535 entries use the classic records)."""
    if REUSE and os.path.exists(path):
        return
    central = []
    offset = 0
    zip64 = len(entries) >= 0xFFFF
    with open(path, "wb") as out:
        for e in entries:
            header = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0x0800, e.method, 0, 0x21, e.crc,
                                 len(e.stored), e.size, len(e.name), 0)
            out.write(header + e.name)
            out.write(e.stored)
            central.append(struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0x0800, e.method, 0, 0x21,
                                       e.crc, len(e.stored), e.size, len(e.name), 0, 0, 0, 0, 0, offset) + e.name)
            offset += len(header) + len(e.name) + len(e.stored)
        directory = b"".join(central)
        count = len(entries)
        if zip64:
            end64 = offset + len(directory)
            out.write(directory)
            out.write(struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, count, count, len(directory), offset))
            out.write(struct.pack("<IIQI", 0x07064B50, 0, end64, 1))
            out.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, len(directory), offset, 0))
        else:
            out.write(directory)
            out.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(directory), offset, 0))


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def frame(x, y, w, h):
    return {"_class": "rect", "x": x, "y": y, "width": w, "height": h}


def artboard(oid, name, layers, x=0, w=100, h=100):
    return {"_class": "artboard", "do_objectID": oid, "name": name, "frame": frame(x, 0, w, h), "layers": layers}


def bitmap(oid, ref, x, y, size):
    return {"_class": "bitmap", "do_objectID": oid, "name": oid, "frame": frame(x, y, size, size),
            "image": {"_class": "MSJSONFileReference", "_ref_class": "MSImageData", "_ref": ref}}


def document_entries(pages):
    """document.json, meta.json, user.json and the pages given as (id, JSON text or Entry)."""
    references = [{"_class": "MSJSONFileReference", "_ref_class": "MSImmutablePage", "_ref": "pages/" + pid}
                  for pid, _ in pages]
    document = {"_class": "document", "do_objectID": "DDDDDDDD-0000-0000-0000-000000000001", "colorSpace": 1,
                "currentPageIndex": 0, "foreignSymbols": [], "pages": references}
    entries = [deflated("document.json", json.dumps(document).encode()),
               deflated("meta.json", json.dumps({"version": 146, "appVersion": "test"}).encode()),
               deflated("user.json", b'{"document":{}}')]
    for pid, page in pages:
        name = "pages/%s.json" % pid
        entries.append(renamed(page, name) if isinstance(page, Entry) else deflated(name, page))
    return entries


def page_text(layers, name="Page 1", pid=PAGE_ID):
    return json.dumps({"_class": "page", "do_objectID": pid, "name": name, "frame": frame(0, 0, 0, 0),
                       "layers": layers}).encode()


# --- Cases ----------------------------------------------------------------------------------------

def case_bomb_document(folder, small):
    size = (200 << 20) if small else (2 << 30)
    entries = document_entries([(PAGE_ID, page_text([]))])
    entries[0] = deflated_fill("document.json", b"\0", size)
    path = os.path.join(folder, "bomb-document.sketch")
    write_zip(path, entries)
    return path, ["list"], "refused", "document.json", "%d MiB of zeros in document.json" % (size >> 20)


def case_bomb_pages(folder, small, size_mb):
    bomb = deflated_fill("x", b"\0", size_mb << 20)
    pages = [("00000000-0000-0000-0000-%012d" % i, bomb) for i in range(4)]
    path = os.path.join(folder, "bomb-pages-%d.sketch" % size_mb)
    write_zip(path, document_entries(pages))
    return path, ["list"], "refused", None, "4 pages of %d MiB of zeros" % size_mb


def case_bomb_image(folder, small):
    size = (100 << 20) if small else (1 << 30)
    layers = [artboard("A1", "Card", [bitmap("B1", "images/bomb.png", 0, 0, 50)])]
    entries = document_entries([(PAGE_ID, page_text(layers))])
    entries.append(deflated_fill("images/bomb.png", b"\0", size))
    path = os.path.join(folder, "bomb-image.sketch")
    write_zip(path, entries)
    return path, ["export", "artboards"], "exported", "images/bomb.png", "a %d MiB image of zeros" % (size >> 20)


def case_many_entries(folder, small, entries_count, references):
    tiles = int(references ** 0.5) + 1
    layers = [bitmap("B%d" % i, "images/%d.png" % i, (i % tiles) * 10, (i // tiles) * 10, 10)
              for i in range(references)]
    entries = document_entries([(PAGE_ID, page_text([artboard("A1", "Many", layers, 0, tiles * 10, tiles * 10)]))])
    for i in range(references):
        entries.append(stored("images/%d.png" % i, png(4, 4, (i % 256, (i // 256) % 256, 99))))
    filler = stored("x", b"f")
    for i in range(entries_count - len(entries)):
        entries.append(renamed(filler, "previews/filler-%d" % i))
    path = os.path.join(folder, "many-%d-entries-%d-refs.sketch" % (entries_count, references))
    write_zip(path, entries)
    return (path, ["export", "artboards"], "exported", None,
            "%d entries, %d image references on one artboard" % (entries_count, references))


def case_duplicate_names(folder, small):
    layers = [artboard("A%d" % i, "Card", [], i * 200, 10 + i) for i in range(3)]
    path = os.path.join(folder, "duplicate-names.sketch")
    write_zip(path, document_entries([(PAGE_ID, page_text(layers))]))
    return path, ["export", "artboards"], "3 files", None, "three artboards named \"Card\""


def case_lone_surrogates(folder, small):
    text = page_text([artboard("A1", "SURROGATE", [])]).replace(b"SURROGATE", b"half \\ud83d, alone \\udc00")
    path = os.path.join(folder, "lone-surrogates.sketch")
    write_zip(path, document_entries([(PAGE_ID, text)]))
    return path, ["dump"], "valid UTF-8", None, "lone surrogate escapes in a name"


# --- Running --------------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("host")
    parser.add_argument("--small", action="store_true")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--keep")
    parser.add_argument("--timeout", type=float, default=600, help="seconds before a run is ended")
    parser.add_argument("--reuse", action="store_true", help="keep documents already in the --keep folder")
    args = parser.parse_args()
    global REUSE
    REUSE = args.reuse and bool(args.keep)
    folder = args.keep or tempfile.mkdtemp(prefix="yalvo-hostile-")
    os.makedirs(folder, exist_ok=True)
    small = args.small
    cases = [
        lambda: case_bomb_document(folder, small),
        lambda: case_bomb_pages(folder, small, 150),
        lambda: case_bomb_pages(folder, small, 250 if small else 2048),
        lambda: case_bomb_image(folder, small),
        lambda: case_many_entries(folder, small, 20000 if small else 100000, 400 if small else 2000),
        lambda: case_duplicate_names(folder, small),
        lambda: case_lone_surrogates(folder, small),
    ]
    failures = []
    rows = []
    for make in cases:
        path, arguments, expected, mention, title = make()
        output = tempfile.mkdtemp(prefix="out-", dir=folder)
        # Each run in a child of its own, so that the peak is this run's alone.
        probe = subprocess.run([sys.executable, "-c", PROBE, args.host, json.dumps(arguments), path, output,
                                str(args.timeout)], stdout=subprocess.PIPE, check=True)
        status, seconds, cpu, peak_mb, out, err = json.loads(probe.stdout)
        out = out.encode("latin-1")
        message = (err.strip().splitlines() or [""])[-1] if status != 0 else \
            next((line for line in err.splitlines() if "warning" in line), "")
        ok = True
        if expected == "refused":
            ok = status == 1 and (mention is None or mention in err) and peak_mb < PEAK_CAP_MB
        elif expected == "exported":
            ok = status == 0 and (mention is None or mention in err) and len(os.listdir(output)) == 1
            if mention:
                ok = ok and peak_mb < PEAK_CAP_MB
        elif expected == "3 files":
            ok = status == 0 and len(os.listdir(output)) == 3
        elif expected == "valid UTF-8":
            try:
                out.decode("utf-8")
                ok = status == 0 and "\ufffd" in out.decode("utf-8")
            except UnicodeDecodeError:
                ok = False
        rows.append((title, status, seconds, cpu, peak_mb, message[:90], "ok" if ok else "FAILED"))
        if not ok:
            failures.append(title)
    print("| document | exit | wall (s) | cpu (s) | peak (MB) | message | result |")
    print("|---|---|---|---|---|---|---|")
    for title, status, seconds, cpu, peak, message, result in rows:
        print("| %s | %d | %.2f | %.2f | %.0f | %s | %s |" % (title, status, seconds, cpu, peak,
                                                            message.replace("|", "/"), result))
    if not args.keep:
        import shutil
        shutil.rmtree(folder, ignore_errors=True)
    if args.check and failures:
        print("failed: " + ", ".join(failures), file=sys.stderr)
        return 1
    return 0


# Runs one command and reports its status, time and peak memory (of that child alone) as JSON.
PROBE = r'''
import json, os, resource, subprocess, sys, time
host, arguments, path, output = sys.argv[1], json.loads(sys.argv[2]), sys.argv[3], sys.argv[4]
timeout = float(sys.argv[5])
command = [host] + arguments + [path] + (["--output", output] if arguments[0] == "export" else [])
started = time.monotonic()
try:
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    status, out, err = done.returncode, done.stdout, done.stderr
except subprocess.TimeoutExpired as expired:
    status, out, err = -1, expired.stdout or b"", (expired.stderr or b"") + b"\nended after the timeout"
seconds = time.monotonic() - started
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(json.dumps([status, seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0,
                  out.decode("latin-1"), err.decode("utf-8", "replace")]))
'''

if __name__ == "__main__":
    sys.exit(main())
