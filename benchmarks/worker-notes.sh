#!/usr/bin/env bash
# A service worker's burst of notes through the real program (benchmarks/WorkerNoteBurst.cpp says what is
# measured), in its own Xvfb and window manager, on a session bus with the limits of Debian's.
#   benchmarks/worker-notes.sh [build-dir] [--counts 50,200,1000] [--other-pads 2]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
shift $(($# < 1 ? $# : 1))
for tool in tavloren bench_worker_notes; do
  [[ -x "$build/bin/$tool" ]] || {
    echo "worker-notes: $build/bin/$tool missing; build it first" >&2
    exit 2
  }
done
TAV_TEST_BUS_CONFIG="$here/benchmarks/debian-session-bus.conf" exec "$here/tests/gui/run-under-x" \
  "$build/bin/bench_worker_notes" "$@"
