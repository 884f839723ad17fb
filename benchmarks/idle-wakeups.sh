#!/usr/bin/env bash
# Idle cost of the real program with its pads slid out: CPU time and context switches over a stretch with
# the pointer moving about the middle of the screen (never near the edge trackers), against a stretch of
# the same length with the pointer resting. Moving the pointer elsewhere should cost the program nothing.
# Runs in its own Xvfb, window manager and session bus (tests/gui/run-under-x).
#   benchmarks/idle-wakeups.sh [build-dir] [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
seconds=${2:-60}

if [[ -z "${TAV_BENCH_INNER:-}" ]]; then
  TAV_BENCH_INNER=1 exec "$here/tests/gui/run-under-x" "$0" "$build" "$seconds"
fi

program="$build/bin/tavloren"
wander="$build/bin/bench_pointer_wander"
ticks=$(getconf CLK_TCK)

# utime+stime of all threads in clock ticks, then voluntary and nonvoluntary context switches of the main
# thread (where the GLib main loop and the X connection live). Each thread's own switch counts go to $2.
sample() {
  local pid=$1 out=$2 stat task
  stat=$(cat "/proc/$pid/stat")
  stat=${stat##*) } # the command name may hold spaces
  read -r -a fields <<<"$stat"
  # Fields after the name start at state (field 3); utime and stime are fields 14 and 15.
  echo "$((fields[11] + fields[12])) \
$(awk '/^voluntary_ctxt_switches/ {v=$2} /^nonvoluntary_ctxt_switches/ {n=$2} END {print v, n}' "/proc/$pid/status")"
  : >"$out"
  for task in /proc/"$pid"/task/*; do
    awk -v tid="${task##*/}" '/^voluntary_ctxt_switches/ {v=$2} /^nonvoluntary_ctxt_switches/ {n=$2}
      END {if (v != "") print tid, v, n}' "$task/status" 2>/dev/null >>"$out" || true
  done
}

# Switches of all threads: deltas of the threads alive at both ends plus all switches of threads started
# in between (threads that ended in between are not seen).
thread_switches() {
  awk 'NR == FNR {v[$1] = $2; n[$1] = $3; next}
       {if ($1 in v) {sv += $2 - v[$1]; sn += $3 - n[$1]} else {sv += $2; sn += $3; born++}}
       END {printf "%d %d %d", sv, sn, born}' "$1" "$2"
}

report() {
  local label=$1 before=($2) after=($3) threads=($4)
  local cpu=$((after[0] - before[0]))
  printf '%-16s cpu %5.2f s  main thread switches: voluntary %5d nonvoluntary %5d' "$label" \
    "$(echo "$cpu / $ticks" | bc -l)" $((after[1] - before[1])) $((after[2] - before[2]))
  printf '  all threads: voluntary %5d nonvoluntary %5d (threads started: %d)\n' \
    "${threads[0]}" "${threads[1]}" "${threads[2]}"
}

"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null || true' EXIT

# Wait for the first launch to slide the index pad in, then slide it out with a click on the desktop so the
# edge trackers are what is left waiting.
prefs="$XDG_CONFIG_HOME/app.tavloren.Tavloren/defaults/globalPrefs"
state() { tr -d ' \n' 2>/dev/null <"$prefs" | grep -o '"mainState":[0-9]*' | cut -d: -f2; }
for _ in $(seq 600); do
  [[ "$(state)" == 0 ]] && break
  sleep 0.1
done
sleep 5
"$wander" click 40 400
for _ in $(seq 100); do
  [[ "$(state)" == 1 ]] && break
  sleep 0.1
done
if [[ "$(state)" != 1 ]]; then
  echo "the pads did not slide out" >&2
  exit 1
fi
sleep 5 # let the slide and whatever follows it settle

tasks=$(mktemp -d)
before=$(sample "$pid" "$tasks/before")
sleep "$seconds"
after=$(sample "$pid" "$tasks/after")
report "pointer resting" "$before" "$after" "$(thread_switches "$tasks/before" "$tasks/after")"

before=$(sample "$pid" "$tasks/before")
moves=$("$wander" wander "$seconds")
after=$(sample "$pid" "$tasks/after")
report "pointer moving" "$before" "$after" "$(thread_switches "$tasks/before" "$tasks/after")"
rm -rf "$tasks"
echo "($moves pointer moves over ${seconds} s; pads still slid out: $([[ "$(state)" == 1 ]] && echo yes || echo no))"
