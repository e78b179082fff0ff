#!/usr/bin/env python3
"""An HTTPS server for the tests: serves the files of a folder and misbehaves on request.

The first part of the path picks the misbehaviour; the rest names the file:
  /fail500/F        answers 500
  /hang/F           reads the request and never answers
  /slow/F           promises 1000 bytes and sends one every half second
  /truncated/F      promises more bytes than it sends, then closes
  /oversized/F      streams bytes without a length until the client gives up
  /oversized_declared/F  declares a length of 1 GiB
  /to_http/F        redirects to the same file over plain http
  /redirect/F       redirects to the same file over https
  /redirect_loop/F  redirects to itself for ever
  POST /echo        answers with the body it was sent
  POST /collect/F   appends the body it was sent, and a line break, to the file F and answers 200
  POST /fail500/F   answers 500
A folder's path serves its index.html. Every request path is appended to --log. The server prints "port N" once it listens on
127.0.0.1 and stops by itself after --lifetime seconds, or when the test that started it goes.
"""
import argparse
import http.server
import os
import socketserver
import ssl
import sys
import threading
import time

STALL_SECONDS = 60


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self):
        with self.server.log_lock, open(self.server.log_path, "a") as log:
            log.write(self.command + " " + self.path + "\n")

    def send_bytes(self, status, body, length=None, extra=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def file_bytes(self, rest):
        path = os.path.realpath(os.path.join(self.server.root, rest))
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not path.startswith(self.server.root + os.sep) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def collect(self, rest, body):
        path = os.path.realpath(os.path.join(self.server.root, rest))
        if not path.startswith(self.server.root + os.sep):
            return False
        with self.server.log_lock, open(path, "ab") as kept:
            kept.write(body + b"\n")
        return True

    def do_POST(self):
        self.record()
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        mode, _, rest = self.path.lstrip("/").partition("/")
        if self.path == "/echo":
            self.send_bytes(200, body, extra=[("X-Content-Type", self.headers.get("Content-Type", ""))])
        elif mode == "collect" and self.collect(rest, body):
            self.send_bytes(200, b"")
        elif mode == "fail500":
            self.send_bytes(500, b"server error")
        else:
            self.send_bytes(404, b"")

    def do_GET(self):
        self.record()
        path = self.path.lstrip("/")
        mode, _, rest = path.partition("/")
        port = self.server.server_address[1]
        if mode == "fail500":
            self.send_bytes(500, b"server error")
        elif mode == "hang":
            time.sleep(STALL_SECONDS)
            self.close_connection = True
        elif mode == "slow":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            deadline = time.time() + STALL_SECONDS
            while time.time() < deadline:
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.5)
            self.close_connection = True
        elif mode == "truncated":
            body = self.file_bytes(rest) or b"partial answer"
            self.send_bytes(200, body[: len(body) // 2], length=len(body) + 1000)
            self.close_connection = True
        elif mode == "oversized":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = b"y" * 65536
            for _ in range(1024):
                self.wfile.write(chunk)
            self.close_connection = True
        elif mode == "oversized_declared":
            self.send_bytes(200, b"z" * 1024, length=1 << 30)
            self.close_connection = True
        elif mode in ("to_http", "redirect", "redirect_loop"):
            scheme = "http" if mode == "to_http" else "https"
            target = self.path if mode == "redirect_loop" else "/" + rest
            self.send_bytes(302, b"", extra=[("Location", "%s://127.0.0.1:%d%s" % (scheme, port, target))])
        else:
            body = self.file_bytes(path)
            if body is None:
                self.send_bytes(404, b"not found")
            else:
                self.send_bytes(200, body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def finish_request(self, request, client_address):
        # The handshake happens on the connection's own thread, so a client that never
        # finishes it holds up no other.
        try:
            request = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass


def stop_with_parent():
    # A test that crashes cannot stop its server; the server then stops by itself.
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=600)
    args = parser.parse_args()

    server = Server(("127.0.0.1", 0), Handler)
    server.root = os.path.realpath(args.root)
    server.log_path = args.log
    server.log_lock = threading.Lock()
    server.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.context.load_cert_chain(args.cert, args.key)
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    threading.Thread(target=stop_with_parent, daemon=True).start()
    print("port %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
