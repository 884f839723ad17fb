#!/usr/bin/env bash
# A second launch hands an address over while the program is started again after a crash: the program is
# crashed with SIGSEGV, and the launch starts a random 0-300 ms later. With HELD 1 the crash ends the program
# only once the launch has asked it something (its actions, or to open the address), as when its core takes that
# long to write (it keeps its name on the bus and answers nothing meanwhile). Every launch should end answered, with its address stored
# once, by the program that came back. Each round starts from a fresh profile, beside BUSY busy loops, in one
# Xvfb, window manager and session bus (tests/gui/run-under-x). Prints one line a round and the totals.
#   benchmarks/crash-handover.sh [build-dir] [rounds] [held] [busy]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-20}
held=${3:-0}
busy=${4:-0}
rerun_under_x "$build" "$rounds" "$held" "$busy"

program=$build/bin/tavloren
name=app.tavloren.Tavloren
trap stop_loops EXIT
start_busy_loops "$busy"

# The process holding the program's name, when it is the program the given process supervises.
program_of() {
  local holder
  holder=$(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null |
    sed -n 's/^(uint32 \([0-9][0-9]*\),)$/\1/p')
  [[ -n "$holder" && "$(awk '{print $4}' "/proc/$holder/stat" 2>/dev/null)" == "$1" ]] && echo "$holder"
}

answered_once=0 answered_other=0 told=0 took_over=0 other=0
for round in $(seq "$rounds"); do
  dir=$(mktemp -d)
  export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache
  "$program" >"$dir/first.log" 2>&1 &
  launched=$!
  crashed=""
  for _ in $(seq 600); do
    crashed=$(program_of "$launched") && [[ -s "$XDG_CONFIG_HOME/$name/defaults/padInfos" ]] && break
    sleep 0.1
  done
  after=$(awk -v seed="$RANDOM" 'BEGIN { srand(seed); printf "%.3f", rand() * 0.3 }')
  if ((held)); then
    dbus-monitor --session "type='method_call',member='DescribeAll'" "type='method_call',member='Open'" \
      >"$dir/asked" 2>/dev/null &
    monitor=$!
    kill -STOP "$crashed"
    # Every thread stopped: one still running would take the crash signal at once.
    for _ in $(seq 200); do
      awk '{ sub(/.*\) /, ""); if ($1 != "T") bad = 1 } END { exit bad }' /proc/"$crashed"/task/*/stat && break
      sleep 0.01
    done
  fi
  kill -SEGV "$crashed"
  sleep "$after"
  "$program" "tavloren://example.test/r$round" >"$dir/second.log" 2>&1 &
  second=$!
  if ((held)); then
    for _ in $(seq 600); do
      grep -qE 'member=(DescribeAll|Open)' "$dir/asked" && break
      sleep 0.05
    done
    kill -CONT "$crashed"
    kill "$monitor"
    wait "$monitor" 2>/dev/null || true
  fi
  ended=no
  for _ in $(seq 600); do
    kill -0 "$second" 2>/dev/null || { ended=yes; break; }
    sleep 0.1
  done
  [[ $ended == yes ]] || kill -TERM "$second"
  status=0
  wait "$second" || status=$?
  back=no
  for _ in $(seq 300); do
    now=$(program_of "$launched") && [[ "$now" != "$crashed" ]] && { back=yes; break; }
    sleep 0.1
  done
  kill -TERM "$launched" 2>/dev/null || true
  wait "$launched" 2>/dev/null || true
  stored=$({ grep -o '"domainID" *: *"example.test"' "$XDG_CONFIG_HOME/$name/defaults/padInfos" 2>/dev/null ||
    true; } | wc -l)
  said=no
  grep -q "did not answer" "$dir/second.log" && said=yes

  if [[ $ended == no ]]; then
    took_over=$((took_over + 1))
  elif [[ $status -eq 0 && $stored -eq 1 ]]; then
    answered_once=$((answered_once + 1))
  elif [[ $status -eq 0 ]]; then
    answered_other=$((answered_other + 1))
  elif [[ $said == yes ]]; then
    told=$((told + 1))
  else
    other=$((other + 1))
  fi
  printf 'round %2d  launched %.3f s after the crash  status %d  said no answer %s  ran as the program %s' \
    "$round" "$after" "$status" "$said" "$([[ $ended == yes ]] && echo no || echo yes)"
  printf '  program back %s  address stored %d times\n' "$back" "$stored"
  rm -rf "$dir"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "answered, stored once: $answered_once; answered, stored otherwise: $answered_other;" \
  "no answer, said so: $told; ran as the program itself: $took_over; other: $other"
