#!/usr/bin/env bash
# A second launch hands an address to the program while it is still starting, and the program is killed with
# SIGKILL at a random moment within the first seconds: the next run must keep every address whose launch ended
# as answered; a launch that got no answer must say so and fail (one that found the program gone before it
# looked runs as the program itself, and is ended). Each round starts over COUNT stored workspaces,
# slid out (so the start slides them in), beside BUSY busy loops, in its own Xvfb, window manager and session
# bus (tests/gui/run-under-x). Prints one line a round and the totals.
#   benchmarks/handover-kill.sh [build-dir] [rounds] [count] [busy] [latest-kill-seconds]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-50}
count=${3:-10}
busy=${4:-0}
latest=${5:-3.5}
rerun_under_x "$build" "$rounds" "$count" "$busy" "$latest"

program=$build/bin/tavloren
name=app.tavloren.Tavloren
trap stop_loops EXIT
start_busy_loops "$busy"

now() { date +%s.%N; }
answered_kept=0 answered_lost=0 refused_kept=0 refused_lost=0 silent=0 took_over_count=0
for round in $(seq "$rounds"); do
  dir=$(mktemp -d)
  export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache
  "$build/bin/bench_store_workspaces" "$count" 9
  defaults=$XDG_CONFIG_HOME/$name/defaults
  python3 - "$defaults/globalPrefs" <<'PY'
import json, sys
path = sys.argv[1]
prefs = json.load(open(path))
prefs["mainState"] = 1
json.dump(prefs, open(path, "w"))
PY

  "$program" >"$dir/first.log" 2>&1 &
  first=$!
  gdbus wait --session --timeout 60 "$name"
  host=round$round.test
  started=$(now)
  (
    "$program" "tavloren://$host/x" >"$dir/second.log" 2>&1 &
    echo $! >"$dir/second.pid"
    status=0
    wait $! || status=$?
    echo "$status $(now)" >"$dir/second.end"
  ) &
  second=$!
  sleep "$(awk -v seed="$RANDOM" -v latest="$latest" 'BEGIN { srand(seed); printf "%.3f", rand() * latest }')"
  killed=$(now)
  kill -KILL "$first" 2>/dev/null || true
  wait "$first" 2>/dev/null || true
  # Killed before the launch looked for it, the launch takes the name and runs as the program itself.
  for _ in $(seq 600); do
    [[ -s "$dir/second.end" ]] && break
    sleep 0.1
  done
  took_over=no
  if [[ ! -s "$dir/second.end" ]]; then
    took_over=yes
    kill -TERM "$(cat "$dir/second.pid")" 2>/dev/null || true
  fi
  wait "$second"
  read -r status ended <"$dir/second.end"

  # The next run restores what was stored; its quit writes the pads again.
  "$program" >"$dir/again.log" 2>&1 &
  again=$!
  gdbus wait --session --timeout 60 "$name"
  kill -TERM "$again"
  wait "$again" || true
  kept=no
  grep -q "\"$host\"" "$defaults/padInfos" 2>/dev/null && kept=yes
  told=no
  grep -q "did not answer" "$dir/second.log" && told=yes

  if [[ $took_over == yes ]]; then
    took_over_count=$((took_over_count + 1))
  elif [[ $status -eq 0 && $kept == yes ]]; then
    answered_kept=$((answered_kept + 1))
  elif [[ $status -eq 0 ]]; then
    answered_lost=$((answered_lost + 1))
  elif [[ $told == yes && $kept == yes ]]; then
    refused_kept=$((refused_kept + 1))
  elif [[ $told == yes ]]; then
    refused_lost=$((refused_lost + 1))
  else
    silent=$((silent + 1))
  fi
  awk -v r="$round" -v s="$status" -v k="$kept" -v t="$told" -v o="$took_over" -v a="$started" -v b="$killed" \
    -v c="$ended" 'BEGIN { printf "round %2d  killed after %.2f s  launch ended after %.2f s  status %d  told %s" \
                           "  took over %s  kept %s\n", r, b - a, c - a, s, t, o, k }'
  rm -rf "$dir"
done
echo "answered and kept: $answered_kept; answered and lost: $answered_lost;" \
  "no answer, said so, kept anyway: $refused_kept; no answer, said so, not kept: $refused_lost;" \
  "failed without saying so: $silent; took the name itself: $took_over_count"
