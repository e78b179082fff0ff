#!/usr/bin/env bash
# Measures the windowed game's frame times while every cross-promotion download fails in one
# way: for each fault, the start-up and the menu play in a window under a virtual X server
# (tools/window_frame_times.sh, pinned to cores 0,1) with the catalogue hosts at the local test
# server's misbehaving path, and the longest frame of each scene is printed. A run with the
# hosts at the same server answering 404 is the baseline.
#
# Usage: tools/network_fault_frames.sh [BINARY] [SECONDS]
#   BINARY   the game (default build-release/brindlecrest)
#   SECONDS  how long each run plays (default 20; the slowest fault ends within 15 s)
set -euo pipefail

binary=${1:-build-release/brindlecrest}
seconds=${2:-20}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
server_script="$here/../tests/support/https_test_server.py"
for tool in openssl python3; do
  command -v "$tool" >/dev/null || { echo "network_fault_frames: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
server_pid=
cleanup() { [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

make_cert() {  # make_cert NAME: a self-signed certificate for the loopback names
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost \
    -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" -keyout "$work/$1.key" -out "$work/$1.pem" 2>/dev/null
}
start_server() {  # start_server NAME: serves an empty folder with certificate NAME, sets $port
  mkdir -p "$work/root"
  python3 "$server_script" --root "$work/root" --cert "$work/$1.pem" --key "$work/$1.key" \
    --log "$work/$1.log" --lifetime 3600 > "$work/$1.port" &
  server_pid=$!
  for _ in $(seq 100); do grep -q port "$work/$1.port" 2>/dev/null && break; sleep 0.1; done
  port=$(awk '/port/ {print $2}' "$work/$1.port")
}

make_cert trusted
make_cert untrusted
start_server trusted
trusted_port=$port
trusted_pid=$server_pid
start_server untrusted
untrusted_port=$port
untrusted_pid=$server_pid
server_pid="$trusted_pid $untrusted_pid"
cleanup() { kill $server_pid 2>/dev/null; rm -rf "$work"; }

# A port on this machine where nothing listens.
refused_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

cases=(
  "baseline (404)|https://127.0.0.1:$trusted_port/"
  "connection refused|https://127.0.0.1:$refused_port/"
  "no answer|https://127.0.0.1:$trusted_port/hang/"
  "slow body|https://127.0.0.1:$trusted_port/slow/"
  "server error 500|https://127.0.0.1:$trusted_port/fail500/"
  "truncated body|https://127.0.0.1:$trusted_port/truncated/"
  "oversized body|https://127.0.0.1:$trusted_port/oversized/"
  "untrusted certificate|https://127.0.0.1:$untrusted_port/"
  "redirect to plain http|https://127.0.0.1:$trusted_port/to_http/"
)
printf '%-24s %-10s %8s %8s %8s\n' fault scene frames p99 max
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  root=${entry#*|}
  printf '{"local_server": "%s", "global_server": "%s", "geo_ip_service": "%s", "ca_file": "%s"}\n' \
    "$root" "$root" "$root" "$work/trusted.pem" > "$work/servers.json"
  MODE=menu "$here/window_frame_times.sh" "$binary" 1 "$seconds" -- --servers "$work/servers.json" 2>/dev/null |
    awk -v name="$name" '/^median over/ {table = 1; next} table && $1 != "scene" && NF >= 5 && $1 !~ /^(CPU|peak)/ {
      printf "%-24s %-10s %8s %8s %8s\n", name, $1, $2, $4, $5 }'
done
