#!/bin/sh
# Starts the local sync server on 127.0.0.1 and keeps its accounts and records in a folder, so
# they survive a restart. The first line of output is the server's base address: give it to
# zentrel as ZENTREL_SYNC_SERVER. Ctrl-C stops the server.
#
#   scripts/sync-server.sh [--port N] [--data DIR]
#
# DIR defaults to ${XDG_DATA_HOME:-~/.local/share}/zentrel-sync-server.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
port=0
data="${XDG_DATA_HOME:-$HOME/.local/share}/zentrel-sync-server"
while [ $# -gt 0 ]; do
  case "$1" in
    --port) [ $# -ge 2 ] || { echo "usage: $0 [--port N] [--data DIR]" >&2; exit 2; }; port=$2; shift 2 ;;
    --data) [ $# -ge 2 ] || { echo "usage: $0 [--port N] [--data DIR]" >&2; exit 2; }; data=$2; shift 2 ;;
    -h|--help) echo "usage: $0 [--port N] [--data DIR]"; exit 0 ;;
    *) echo "usage: $0 [--port N] [--data DIR]" >&2; exit 2 ;;
  esac
done
exec python3 -u "$here/../tests/server/sync_server.py" --port "$port" --data "$data"
