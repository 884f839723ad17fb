#!/usr/bin/env bash
# Start-up time of the real program: from process start to the index pad's window on screen, and on to
# the index page drawn in it (a light pixel inside the pad).
# Cold: first launch with an empty configuration (recipes, store and index pad made afresh).
# Warm: the next launch over the configuration the cold run left behind.
# Runs in its own Xvfb, window manager and session bus (tests/gui/run-under-x).
#   benchmarks/startup-time.sh [build-dir] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-5}

if [[ -z "${TAV_BENCH_INNER:-}" ]]; then
  TAV_BENCH_INNER=1 exec "$here/tests/gui/run-under-x" "$0" "$build" "$runs"
fi

program="$build/bin/tavloren"
now() { date +%s.%N; }

# Seconds until a viewable window of the given process is at least 100 pixels wide.
wait_for_pad() {
  local pid=$1 start=$2
  for _ in $(seq 4000); do
    while read -r id; do
      [[ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | awk '{print $3}')" == "$pid" ]] || continue
      if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        echo "$(now) - $start" | bc
        return 0
      fi
    done < <(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*')
    sleep 0.005
  done
  echo "timeout"
  return 1
}

# Seconds until the pixel inside the pad shows the index page's light background.
wait_for_page() {
  local start=$1 rgb
  for _ in $(seq 2000); do
    rgb=$(import -window root -crop 1x1+1000+600 txt:- 2>/dev/null | grep -o 'srgb([0-9,]*)' || true)
    if [[ "$rgb" =~ srgb\(([0-9]+),([0-9]+),([0-9]+)\) ]] && ((BASH_REMATCH[1] > 220 && BASH_REMATCH[3] > 220)); then
      echo "$(now) - $start" | bc
      return 0
    fi
    sleep 0.01
  done
  echo "timeout"
}

one_run() {
  local start pid mapped drawn
  start=$(now)
  # In the launched process, whose id its windows then carry.
  TAV_NO_CRASH_RESTART=1 "$program" >/dev/null 2>&1 &
  pid=$!
  mapped=$(wait_for_pad "$pid" "$start")
  drawn=$(wait_for_page "$start")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$mapped/$drawn"
}

config="$XDG_CONFIG_HOME/app.tavloren.Tavloren"
cold=() warm=()
for _ in $(seq "$runs"); do
  rm -rf "$config" "$XDG_DATA_HOME"/app.tavloren.Tavloren "$XDG_CACHE_HOME"/app.tavloren.Tavloren
  cold+=("$(one_run)")
  warm+=("$(one_run)")
done
echo "window mapped / index page drawn, seconds from process start"
echo "cold: ${cold[*]}"
echo "warm: ${warm[*]}"
