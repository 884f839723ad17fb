#!/usr/bin/env bash
# Typing into a pad against typing into a bare engine window on the same page, quiet and with two busy loops
# per processor, with 1 and 10 stored workspaces: medians, their ratio and the load average beside each
# (benchmarks/KeyLatency.cpp says what is measured); --fresh types right after each start instead. Runs in
# its own Xvfb, window manager and session bus.
#   benchmarks/key-latency.sh [build-dir] [runs] [extra options: --workspaces 1,10 --only busy --keys 40 --gap 20 --fresh]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-7}
shift $(($# < 2 ? $# : 2))
for tool in tavloren bench_key_latency bench_bare_page; do
  [[ -x "$build/bin/$tool" ]] || {
    echo "key-latency: $build/bin/$tool missing; build it first" >&2
    exit 2
  }
done
exec "$here/tests/gui/run-under-x" "$build/bin/bench_key_latency" --runs "$runs" "$@" \
  "$build/bin/tavloren" "$build/bin/bench_bare_page"
