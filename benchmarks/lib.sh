# shellcheck shell=bash
# What the benchmark scripts share; they source it after `set -euo pipefail`.

# The checkout this file is in.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Runs the calling script again with the given arguments in its own Xvfb, window manager and session bus
# (tests/gui/run-under-x), unless it already runs there.
rerun_under_x() {
  [[ -z "${TAV_BENCH_INNER:-}" ]] || return 0
  TAV_BENCH_INNER=1 exec "$here/tests/gui/run-under-x" "$0" "$@"
}

# Busy loops beside the run: start_busy_loops N adds N to `loops`; stop_loops ends them.
loops=()
start_busy_loops() {
  for _ in $(seq "$1"); do
    (while :; do :; done) &
    loops+=($!)
  done
}
stop_loops() { for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done; }
