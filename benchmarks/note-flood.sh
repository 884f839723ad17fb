#!/usr/bin/env bash
# A flood of page notes over five workspaces (benchmarks/NoteFlood.cpp says what is measured), in its own Xvfb
# and window manager, on a session bus with the limits of Debian's. Extra arguments go to the benchmark.
#   benchmarks/note-flood.sh [build-dir] [--workspaces 5] [--rate 50] [--seconds 20]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
shift $(($# < 1 ? $# : 1))
[[ -x "$build/bin/bench_note_flood" ]] || {
  echo "note-flood: $build/bin/bench_note_flood missing; build it first" >&2
  exit 2
}
TAV_TEST_BUS_CONFIG="$here/benchmarks/debian-session-bus.conf" exec "$here/tests/gui/run-under-x" \
  "$build/bin/bench_note_flood" "$@"
