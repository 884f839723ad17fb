#!/usr/bin/env bash
# Start-up with 1, 5, 10 and 50 stored workspaces on loopback pages: process start to the focused page on
# screen, and to every page requested. Given a second build folder, runs the two in turn and prints B/A.
# Runs in its own Xvfb, window manager and session bus (tests/gui/run-under-x).
#   benchmarks/startup-workspaces.sh [build-dir] [baseline-build-dir] [runs] [extra options: --private, --until-shown,
#   --counts 1,50, --open]
# With a baseline, A is the baseline and B the build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
baseline=${2:-}
runs=${3:-3}
shift $(($# < 3 ? $# : 3))
programs=()
[[ -n "$baseline" ]] && programs+=("$baseline/bin/tavloren")
programs+=("$build/bin/tavloren")
exec "$here/tests/gui/run-under-x" "$build/bin/bench_startup_workspaces" --runs "$runs" "$@" "${programs[@]}"
