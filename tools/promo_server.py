#!/usr/bin/env python3
"""Serves a cross-promotion folder over HTTPS for development, with a certificate it makes.

The folder has the publishers' server layout (tools/promo_sample/ is one):
  inst/inst_links.html, inst/N.jpg             the landscape interstitial catalogue
  potrait/inst/inst_links.html, potrait/inst/N.jpg   the portrait one
  PACKAGE_ID/links.html                        the icon games of the game with that package id
  PART2/PART1.html, PART2/PART1.jpg            one icon game's link and name, and its icon
  json/index.html                              a country lookup answer, for the geo-IP service

It serves on 127.0.0.1 only and writes, beside the certificate, a servers.json that points
every catalogue host at itself and trusts that certificate:
  tools/promo_server.py --state /tmp/promo
  build/brindlecrest --servers /tmp/promo/servers.json --log
"""
import argparse
import functools
import http.server
import json
import os
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def finish_request(self, request, client_address):
        # Each connection's handshake on its own thread, so one stuck client holds up no other.
        try:
            request = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as e:
            sys.stderr.write("handshake with %s failed: %s\n" % (client_address[0], e))
            return
        super().finish_request(request, client_address)


def make_certificate(state):
    cert = os.path.join(state, "cert.pem")
    key = os.path.join(state, "key.pem")
    if not (os.path.exists(cert) and os.path.exists(key)):
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-days", "30", "-subj", "/CN=localhost",
                        "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                        "-keyout", key, "-out", cert], check=True, capture_output=True)
    return cert, key


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--folder", default=os.path.join(HERE, "promo_sample"), help="the folder to serve")
    parser.add_argument("--port", type=int, default=8443, help="the port on 127.0.0.1 (0: any free one)")
    parser.add_argument("--state", help="where the certificate and servers.json go (default: a new temporary folder)")
    parser.add_argument("--lifetime", type=float, help="stop after this many seconds (default: at Ctrl-C)")
    args = parser.parse_args()

    folder = os.path.abspath(args.folder)
    if not os.path.isdir(folder):
        parser.error("no folder " + folder)
    state = os.path.abspath(args.state) if args.state else tempfile.mkdtemp(prefix="promo-server-")
    os.makedirs(state, exist_ok=True)
    cert, key = make_certificate(state)

    server = Server(("127.0.0.1", args.port), functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder))
    server.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.context.load_cert_chain(cert, key)
    root = "https://127.0.0.1:%d/" % server.server_address[1]
    servers = os.path.join(state, "servers.json")
    with open(servers, "w") as f:
        json.dump({"local_server": root, "global_server": root, "geo_ip_service": root, "ca_file": "cert.pem"}, f,
                  indent=2)
        f.write("\n")
    print("serving %s at %s" % (folder, root))
    print("run the game with: build/brindlecrest --servers %s" % servers, flush=True)
    if args.lifetime:
        threading.Timer(args.lifetime, server.shutdown).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
