#!/usr/bin/env bash
# Slides of the real program's main pad as a second X client sees them: positions per slide, events per
# position, strips of desktop at the edge and the main thread's CPU per slide, quiet and with busy loops.
# Runs in its own Xvfb, window manager and session bus (tests/gui/run-under-x).
#   benchmarks/slide-frames.sh [build-dir] [slides] [busy-loops]
# TAV_TEST_COMPOSITOR=1 runs it with a compositor (no X shape on the pad). TAV_BENCH_VERBOSE=1 lists each
# slide's geometries with the milliseconds since its shortcut, to see where missed frames fall.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
build=$(cd "${1:-$here/build}" && pwd)
slides=${2:-20}
busy=${3:-0}
rerun_under_x "$build" "$slides" "$busy"

program="$build/bin/tavloren"
prefs="$XDG_CONFIG_HOME/app.tavloren.Tavloren/defaults/globalPrefs"
state() { tr -d ' \n' 2>/dev/null <"$prefs" | grep -o '"mainState":[0-9]*' | cut -d: -f2; }
pids=()
stop_all() {
  stop_loops
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop_all EXIT

# A first launch writes the stored documents; the second runs with Ctrl+Alt+K as the pads' shortcut.
"$program" >/dev/null 2>&1 &
first=$!
for _ in $(seq 600); do
  [[ "$(state)" == 0 ]] && break
  sleep 0.1
done
sleep 1
kill -TERM "$first"
wait "$first" || true
jq -c '.shortcutCombo = [40, 2304] | .mainState = 0' "$prefs" >"$prefs.new" && mv "$prefs.new" "$prefs"

# The program in the launched process, whose id the frame counter is given.
TAV_NO_CRASH_RESTART=1 "$program" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
for _ in $(seq 600); do
  xwininfo -root -children 2>/dev/null | grep -q '"tavloren"' && break
  sleep 0.1
done
sleep 4 # past start-up and the first show's pause

start_busy_loops "$busy"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg); busy loops: $busy"
# The pad starts slid in: the first slide goes out.
"$build/bin/bench_slide_frames" "$pid" "$slides" k Control_L Alt_L
