#!/usr/bin/env bash
# Idle cost of the real program with its pads slid out: CPU time and context switches (wake-ups) over a
# stretch with the pointer moving about the middle of the screen (never near the edge trackers) and over a
# stretch with another client's window dragged and resized about (the window manager moves its frame on
# every motion, the stacking order unchanged), each against a stretch of the same length with the pointer
# resting. Neither should cost the program anything. A last stretch turns the wheel over another client's
# window, ten notches a second: what watching the buttons of drags costs. Before it, a stretch of short drags,
# one every three seconds, shows what each drag's start and end cost. Prints figures per minute and the
# ratios to resting; the drags are also set against a stretch in which the same window is shown and left
# alone, so the cost of a window coming and going is not counted as the drag's.
# Runs in its own Xvfb, window manager and session bus (tests/gui/run-under-x).
#   benchmarks/idle-wakeups.sh [build-dir] [seconds] [program]
# program defaults to build-dir/bin/tavloren; naming another build's binary compares the two.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
seconds=${2:-60}
program=${3:-$build/bin/tavloren}

if [[ -z "${TAV_BENCH_INNER:-}" ]]; then
  TAV_BENCH_INNER=1 exec "$here/tests/gui/run-under-x" "$0" "$build" "$seconds" "$program"
fi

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

# Prints a stretch's figures per minute and leaves "cpu-seconds wake-ups" (all threads) in $last.
report() {
  local label=$1 before=($2) after=($3) threads=($4)
  local cpu=$((after[0] - before[0]))
  local perMinute="60 / $seconds"
  last="$(echo "$cpu / $ticks * $perMinute" | bc -l) $(echo "(${threads[0]} + ${threads[1]}) * $perMinute" | bc -l)"
  printf '%-16s per minute: cpu %6.2f s  wake-ups %7.0f  main thread: voluntary %6.0f nonvoluntary %6.0f' \
    "$label" $last "$(echo "$((after[1] - before[1])) * $perMinute" | bc -l)" \
    "$(echo "$((after[2] - before[2])) * $perMinute" | bc -l)"
  printf '  (threads started: %d)\n' "${threads[2]}"
}

# "label figures-of-the-stretch figures-at-rest [baseline]": the stretch's cost against resting (or the
# baseline named).
ratio() {
  local label=$1 busy=($2) rest=($3) baseline=${4:-resting}
  local cpu wakes
  cpu=$(echo "if (${rest[0]} > 0) ${busy[0]} / ${rest[0]} else -1" | bc -l)
  wakes=$(echo "if (${rest[1]} > 0) ${busy[1]} / ${rest[1]} else -1" | bc -l)
  printf '%-16s against %-12s cpu %5.2fx  wake-ups %5.2fx\n' "$label" "$baseline:" "$cpu" "$wakes"
}

# One process to count: the program in the launched process, without the one that restarts it after a crash.
TAV_NO_CRASH_RESTART=1 "$program" >/dev/null 2>&1 &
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
"$wander" keyboard
sleep 5 # let the slide and whatever follows it settle

tasks=$(mktemp -d)
before=$(sample "$pid" "$tasks/before")
sleep "$seconds"
after=$(sample "$pid" "$tasks/after")
report "pointer resting" "$before" "$after" "$(thread_switches "$tasks/before" "$tasks/after")"
resting=$last

before=$(sample "$pid" "$tasks/before")
moves=$("$wander" wander "$seconds")
after=$(sample "$pid" "$tasks/after")
report "pointer moving" "$before" "$after" "$(thread_switches "$tasks/before" "$tasks/after")"
moving=$last

before=$(sample "$pid" "$tasks/before")
"$wander" still "$seconds" >/dev/null
after=$(sample "$pid" "$tasks/after")
report "window still" "$before" "$after" "$(thread_switches "$tasks/before" "$tasks/after")"
still=$last

before=$(sample "$pid" "$tasks/before")
drags=$("$wander" drag "$seconds")
after=$(sample "$pid" "$tasks/after")
report "window dragged" "$before" "$after" "$(thread_switches "$tasks/before" "$tasks/after")"
dragged=$last

before=$(sample "$pid" "$tasks/before")
strokes=$("$wander" drags "$seconds")
after=$(sample "$pid" "$tasks/after")
report "short drags" "$before" "$after" "$(thread_switches "$tasks/before" "$tasks/after")"
stroked=$last

before=$(sample "$pid" "$tasks/before")
notches=$("$wander" wheel "$seconds")
after=$(sample "$pid" "$tasks/after")
report "wheel turned" "$before" "$after" "$(thread_switches "$tasks/before" "$tasks/after")"
wheeled=$last
rm -rf "$tasks"

ratio "pointer moving" "$moving" "$resting"
ratio "window dragged" "$dragged" "$resting"
ratio "window dragged" "$dragged" "$still" "window still"
ratio "short drags" "$stroked" "$still" "window still"
ratio "wheel turned" "$wheeled" "$resting"
echo "($moves pointer moves, $drags drag motions, $strokes short drags and $notches wheel notches over ${seconds} s each; load average $(cut -d' ' -f1-3 /proc/loadavg);" \
  "pads still slid out: $([[ "$(state)" == 1 ]] && echo yes || echo no))"
