#!/usr/bin/env bash
# A service worker's steady notes while another pad's page spins (benchmarks/WorkerNoteStream.cpp says what is
# measured), in its own Xvfb and window manager, on a session bus with the limits of Debian's.
#   benchmarks/worker-note-stream.sh [build-dir] [--rate 20] [--seconds 120] [--tag each|one] [--no-spin]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
shift $(($# < 1 ? $# : 1))
for tool in tavloren bench_worker_note_stream; do
  [[ -x "$build/bin/$tool" ]] || {
    echo "worker-note-stream: $build/bin/$tool missing; build it first" >&2
    exit 2
  }
done
TAV_TEST_BUS_CONFIG="$here/benchmarks/debian-session-bus.conf" exec "$here/tests/gui/run-under-x" \
  "$build/bin/bench_worker_note_stream" "$@"
