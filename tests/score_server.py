#!/usr/bin/env python3
"""The score server's side for the tests, on 127.0.0.1 (an ephemeral port, printed on the first
line of standard output).

It checks every upload the way the game's server must be able to read it: the form's fields in
order with their exact lengths, each bzip2 stream whole and of the stated size, the digest, the
check value, the record's version and tidy texts, and the avatar rule of the profile. Each upload
is stored under DIR/upload-N/ (the fields' names, the unpacked profile and score, and "verdict":
"ok" or one line per fault). It serves online lists (DIR/list.bin, else a list built from the
stored uploads of the requested variant), the version file (DIR/version.txt, else "20090305")
and update replies (DIR/update.bin, else one with two links back to this server).

DIR/mode, read at every request, makes it misbehave: mute (accepts the connection and never
reads or answers it), hang (reads the request and never answers), slow (answers a byte every
0.3 s), trickle (a byte every second), 404, 500, garbage, cut (stops in the middle of the body),
long (a body far too long), noend (a list or update reply whose text runs past its end), scheme
(an update reply with a link of another scheme), newmarker (every list it serves carries a new
list marker). It stops when its standard input closes or after --lifetime seconds.
"""
import argparse
import bz2
import hashlib
import math
import os
import random
import ssl
import struct
import sys
import threading
import time
from email import policy
from email.parser import BytesParser
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

UPLOAD_PATH = "/savescore_quillmarn_alpha09.php"
LIST_PATH = "/get_online_scores_qm_alpha09.php"
VERSION_PATH = "/games/plovarith/version.txt"
UPDATE_PATH = "/update_check_alpha_09.php"
PROFILE_SIZE = 50725
RECORD_SIZE = 2476
AVATAR_AT = 1573
AVATAR_SIZE = 128 * 128 * 3
LIST_MARKER = 7

stopping = threading.Event()


def i32(data, at):
    return struct.unpack_from("<i", data, at)[0]


def one_bzip2_stream(data, size, name, faults):
    """The bytes of exactly one bzip2 stream of block size 9 that ends where the field ends."""
    if not data.startswith(b"BZh9"):
        faults.append(f"{name}: not a bzip2 stream of block size 9")
        return None
    d = bz2.BZ2Decompressor()
    try:
        out = d.decompress(data)
    except (OSError, EOFError) as e:
        faults.append(f"{name}: damaged bzip2 stream: {e}")
        return None
    if not d.eof or d.unused_data:
        faults.append(f"{name}: the stream does not end with the field")
        return None
    if len(out) != size:
        faults.append(f"{name}: unpacks to {len(out)} bytes, not {size}")
        return None
    return out


def check_value(record):
    score = i32(record, 8)
    name = record[2128:2144].split(b"\0")[0]
    minute, hour = i32(record, 2108), i32(record, 2112)
    h = ((hour * minute * 5 + 2**31) % 2**32) - 2**31
    mc = math.floor(math.cos(score / 5.0) * 120.0) + math.floor(math.sin(len(name) * 0.5) * 40.0) - h
    return int(mc)


def tail_is_zero(field):
    end = field.find(b"\0")
    return end >= 0 and not any(field[end:])


def parse_form(handler, body):
    ctype = handler.headers.get("Content-Type", "")
    if not ctype.startswith("multipart/form-data"):
        return None, [f"not a multipart form: {ctype!r}"]
    message = BytesParser(policy=policy.HTTP).parsebytes(b"Content-Type: " + ctype.encode() + b"\r\n\r\n" + body)
    fields, faults = [], []
    for part in message.iter_parts():
        if part.get_filename() is not None:
            faults.append(f"{part.get_param('name', header='content-disposition')}: has a file name")
        if part.get("Content-Type") is not None:
            faults.append(f"{part.get_param('name', header='content-disposition')}: has a content type")
        fields.append((part.get_param("name", header="content-disposition"), part.get_payload(decode=True)))
    return fields, faults


def check_upload(fields, faults):
    names = [n for n, _ in fields]
    if names != ["profile", "score_md5", "score", "mc", "submit"]:
        faults.append(f"fields {names}")
        return None, None
    f = dict(fields)
    profile = one_bzip2_stream(f["profile"], PROFILE_SIZE, "profile", faults)
    record = one_bzip2_stream(f["score"], RECORD_SIZE, "score", faults)
    if f["score_md5"] != hashlib.md5(f["score"]).hexdigest().encode() + b"\0":
        faults.append(f"score_md5 {f['score_md5']!r} is not the digest of the score field and a NUL")
    if f["submit"] != b"send":
        faults.append(f"submit {f['submit']!r}")
    if record is not None:
        if struct.unpack_from("<I", record, 2400)[0] != 20090305:
            faults.append("record version")
        if f["mc"] != str(check_value(record)).encode():
            faults.append(f"mc {f['mc']!r}, expected {check_value(record)}")
        if not tail_is_zero(record[2128:2144]) or not tail_is_zero(record[2144:2400]):
            faults.append("name or comment: bytes after the end are not zero")
    if profile is not None:
        jpeg_size = struct.unpack_from("<I", profile, 36)[0]
        avatar = profile[AVATAR_AT:AVATAR_AT + AVATAR_SIZE]
        if jpeg_size:
            jpeg = avatar[:jpeg_size]
            if jpeg_size >= 24576 or not jpeg.startswith(b"\xff\xd8") or not jpeg.endswith(b"\xff\xd9"):
                faults.append(f"avatar: {jpeg_size} bytes are not a JPEG")
            if any(avatar[jpeg_size:]):
                faults.append("avatar: bytes after the JPEG are not zero")
    return profile, record


def list_entry(record):
    words = [i32(record, at) for at in (8, 12, 16, 20, 4, 24, 2100, 2104, 2124, 2120, 2116, 2112, 2108)]
    name = record[2128:2144].split(b"\0")[0]
    comment = record[2144:2400].split(b"\0")[0]
    pairs = [(k, i32(record, 28 + 8 * k), i32(record, 32 + 8 * k)) for k in range(256)
             if i32(record, 28 + 8 * k) or i32(record, 32 + 8 * k)]
    out = struct.pack("<13i", *words)
    out += struct.pack("<i", len(name)) + name + struct.pack("<i", len(comment)) + comment
    out += struct.pack("<i", len(pairs)) + b"".join(struct.pack("<3i", *p) for p in pairs)
    return out + struct.pack("<i", 24) + record[2076:2100]


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, directory):
        super().__init__(address, Handler)
        self.directory = directory
        self.lock = threading.Lock()
        self.lists_served = 0

    def mode(self):
        return (self.read("mode", b"") or b"").decode().strip()

    def path(self, name):
        return os.path.join(self.directory, name)

    def read(self, name, default=None):
        try:
            with open(self.path(name), "rb") as f:
                return f.read()
        except OSError:
            return default


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle(self):
        if self.server.mode() == "mute":
            stopping.wait(120)  # the connection stays open, unread, until the server stops
            return
        super().handle()

    def reply(self, body, status=200):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def misbehave(self, mode, normal_body):
        """True when the mode answered in its own way."""
        try:
            if mode == "hang":
                stopping.wait(120)
            elif mode in ("404", "500"):
                self.reply(b"\0\0\0\0<html>error page</html>", int(mode))
            elif mode == "garbage":
                self.reply(random.Random(5).randbytes(3000))
            elif mode == "cut":
                self.send_response(200)
                self.send_header("Content-Length", str(len(normal_body) + 5000))
                self.end_headers()
                self.wfile.write(normal_body[: len(normal_body) // 2])
                self.wfile.flush()
            elif mode in ("slow", "trickle", "long"):
                self.send_response(200)
                self.send_header("Content-Length", str(100 * 1024 * 1024))
                self.end_headers()
                chunk, pause = {"slow": (b"0", 0.3), "trickle": (b"0", 1.0), "long": (b"\0" * 65536, 0.0)}[mode]
                for _ in range(1600):
                    if stopping.is_set():
                        break
                    self.wfile.write(chunk)
                    self.wfile.flush()
                    time.sleep(pause)
            else:
                return False
        except OSError:
            pass  # the client gave up, as it should
        self.close_connection = True
        return True

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0"))
        return self.rfile.read(length)

    def do_GET(self):
        mode = self.server.mode()
        if self.path != VERSION_PATH:
            self.reply(b"not here", 404)
            return
        body = self.server.read("version.txt", b"20090305")
        if not self.misbehave(mode, body):
            self.reply(body)

    def do_POST(self):
        mode = self.server.mode()
        body = self.read_body()
        fields, faults = parse_form(self, body)
        if self.path == UPLOAD_PATH:
            answer = self.upload(fields or [], faults)
        elif self.path == LIST_PATH:
            answer = self.online_list(fields or [], faults, mode)
        elif self.path == UPDATE_PATH:
            answer = self.update_check(fields or [], faults, mode)
        else:
            self.reply(b"not here", 404)
            return
        if not self.misbehave(mode, answer):
            self.reply(answer)

    def upload(self, fields, faults):
        profile, record = check_upload(fields, faults) if not faults else (None, None)
        with self.server.lock:
            n = 1
            while os.path.exists(self.server.path(f"upload-{n}")):
                n += 1
            folder = self.server.path(f"upload-{n}")
            os.mkdir(folder)
            with open(os.path.join(folder, "fields"), "w") as f:
                f.write("\n".join(f"{name} {len(value)}" for name, value in fields) + "\n")
            for name, data in (("profile", profile), ("score", record)):
                if data is not None:
                    with open(os.path.join(folder, name), "wb") as f:
                        f.write(data)
            with open(os.path.join(folder, "verdict"), "w") as f:
                f.write("\n".join(faults) + "\n" if faults else "ok\n")
        return b"\0\0\0\0" + (b"score saved" if not faults else b"score refused")

    def online_list(self, fields, faults, mode):
        if [n for n, _ in fields] != ["game_profile", "submit"] or len(fields[0][1]) != 56 or fields[1][1] != b"send":
            faults.append(f"list request fields {[(n, len(v)) for n, v in fields]}")
        with self.server.lock:
            with open(self.server.path("list-requests"), "a") as f:
                f.write((fields[0][1].hex() if fields else "-") + (" " + "; ".join(faults) if faults else "") + "\n")
        if mode == "noend":
            # One entry whose name claims 40 bytes where 3 remain.
            return struct.pack("<IIi", 0, 1, LIST_MARKER) + struct.pack("<13i", *range(13)) + struct.pack("<i", 40) + b"Ann"
        stored = self.server.read("list.bin")
        if stored is not None:
            return self.marked(stored, mode)
        entries = []
        n = 1
        while os.path.exists(self.server.path(f"upload-{n}")) and fields:
            record = self.server.read(f"upload-{n}/score")
            if record is not None and record[2416:2472] == fields[0][1]:
                entries.append(list_entry(record))
            n += 1
        return self.marked(struct.pack("<IIi", 0, len(entries), LIST_MARKER) + b"".join(entries[:100]), mode)

    def marked(self, reply, mode):
        """The list reply, under a marker never served before in mode newmarker."""
        if mode != "newmarker" or len(reply) < 12:
            return reply
        with self.server.lock:
            self.server.lists_served += 1
            marker = 1000 + self.server.lists_served
        return reply[:8] + struct.pack("<i", marker) + reply[12:]

    def update_check(self, fields, faults, mode):
        if fields != [("qm_version", b"20090305"), ("submit", b"send")]:
            faults.append(f"update check fields {fields}")
        with self.server.lock:
            with open(self.server.path("update-requests"), "a") as f:
                f.write("; ".join(faults) + "\n" if faults else "ok\n")
        stored = self.server.read("update.bin")
        if stored is not None and mode not in ("noend", "scheme"):
            return stored
        base = f"{self.server.scheme}://127.0.0.1:{self.server.server_address[1]}"
        text = b"Version 20090401 is out.<br>It plays faster."
        full, patch = (base + "/full.zip").encode(), (base + "/patch.zip").encode()
        if mode == "scheme":
            full = b"file:///etc/passwd"
        reply = struct.pack("<III", 0, 20090401, len(text)) + text
        reply += struct.pack("<I", len(full)) + full + struct.pack("<I", len(patch)) + patch
        if mode == "noend":
            reply = reply[:-10]
        return reply


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--lifetime", type=float, default=900)
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), args.dir)
    server.scheme = "http"
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*args.tls)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        server.scheme = "https"
    print(server.server_address[1], flush=True)

    def stop():
        stopping.set()
        server.shutdown()

    def watch_stdin():
        sys.stdin.read()
        stop()

    threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Timer(args.lifetime, stop).start()
    server.serve_forever()
    os._exit(0)


if __name__ == "__main__":
    main()
