#!/usr/bin/env bash
# The program beside a browser on the same pages: memory with 1 / 5 / 10 / 50 loaded workspaces against as
# many browser app windows, and start-up (process start to first window shown, and to the focused page
# visible). Both run in one Xvfb with software rendering, interleaved (program, browser, program, ...), and
# the table shows medians.
#
#   scripts/install-deps --bench        once, installs the browser (chromium)
#   benchmarks/side-by-side.sh          as root: frame numbers in /proc/PID/pagemap are shown to root only
#   benchmarks/side-by-side.sh [build-dir] [runs] ["sizes"]     defaults: build 3 "1 5 10 50"
#   TAV_BENCH_ONLY=startup benchmarks/side-by-side.sh      start-up only: 1 and the largest size, no memory
#   TAV_BENCH_ONLY=program benchmarks/side-by-side.sh      the program alone (A/B of two builds, no browser)
#   TAV_BENCH_MAPPINGS=N benchmarks/side-by-side.sh        also the N largest private dirty mappings of the
#                                                          program's newest web process and of the program,
#                                                          and each process's private memory, at each count
#
# The pages are benchmarks/webapp, a chat client served on loopback, each workspace or app window from a
# host of its own (127.0.0.1, 127.0.0.2, ...). The program starts from stored workspaces, the first one
# focused and slid in; the browser is one instance (its own profile) with one --app window per site, the
# first started with the browser, the others handed to it (eight at a time) once its first window shows,
# as a user opening their apps would; its windows take the size of the program's pad. Memory counts each
# physical page of the whole process tree once (and swapped pages), taken when every page has reported it
# loaded, plus a pause to settle; PSS is printed beside it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-3}
sizes=${3:-1 5 10 50}

if [[ -z "${TAV_BENCH_INNER:-}" ]]; then
  if ((EUID != 0)); then
    echo "side-by-side: run as root (the memory count reads physical frame numbers)" >&2
    exit 2
  fi
  if [[ "${TAV_BENCH_ONLY:-}" != program ]] && ! command -v chromium >/dev/null; then
    echo "side-by-side: no chromium; install it with scripts/install-deps --bench" >&2
    exit 2
  fi
  TAV_BENCH_INNER=1 exec "$here/tests/gui/run-under-x" "$0" "$build" "$runs" "$sizes"
fi

program="$build/bin/tavloren"
for tool in tavloren bench_tree_memory bench_webapp_server bench_screen_probe bench_store_workspaces; do
  [[ -x "$build/bin/$tool" ]] || {
    echo "side-by-side: $build/bin/$tool missing; build it first" >&2
    exit 2
  }
done
only=${TAV_BENCH_ONLY:-}
largest=$(tr ' ' '\n' <<<"$sizes" | sort -n | tail -1)
settle=${TAV_BENCH_SETTLE:-10}   # seconds between the last page drawn and the memory count
load_bound=${TAV_BENCH_LOAD_BOUND:-300}

work=$(mktemp -d "${TMPDIR:-/tmp}/side-by-side.XXXXXX")
server_pid=""
started=()  # process trees this script started, their roots
handoffs=""
cleanup() {
  local pid
  set +e
  [[ -n "$handoffs" ]] && stop_tree "$handoffs"
  for pid in "${started[@]}"; do stop_tree "$pid"; done
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now() { date +%s.%N; }
log() { echo "$*" >&2; }

descendants() {
  local pid=$1 child
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
    echo "$child"
    descendants "$child"
  done
}

# SIGTERM to the root, a bounded wait, then SIGKILL to whatever of the tree is left.
stop_tree() {
  local root=$1 tree pid
  tree=$(descendants "$root")
  kill -TERM "$root" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$root" 2>/dev/null || break
    sleep 0.1
  done
  for pid in $root $tree; do kill -KILL "$pid" 2>/dev/null || true; done
  wait "$root" 2>/dev/null || true
  local kept=()
  for pid in "${started[@]}"; do [[ "$pid" == "$root" ]] || kept+=("$pid"); done
  started=("${kept[@]}")
}

# Removes a folder once no process names it on its command line: the browser's helpers outlive its root by a
# moment and still write their profile, and a removal that races them fails.
remove_when_unused() {
  local folder=$1
  for _ in $(seq 100); do
    pgrep -f -- "$folder" >/dev/null || break
    pkill -KILL -f -- "$folder" 2>/dev/null || true
    sleep 0.1
  done
  for _ in $(seq 50); do
    rm -rf "$folder" 2>/dev/null && return 0
    sleep 0.1
  done
  log "cannot remove $folder; it is left behind"
}

# --- the site --------------------------------------------------------------------------------------------
site="$work/site"
mkdir -p "$site/images"
cp "$here"/benchmarks/webapp/{index.html,app.css,app.js} "$site/"
{
  cat "$here/benchmarks/webapp/vendor-core.js"
  # A bundle's worth of modules: each parsed, and each run once at start, as a framework's would be.
  awk 'BEGIN {
    for (m = 0; m < 400; ++m) {
      printf "window.vendor.modules.m%d = (function () {\n  const table = [", m
      for (i = 0; i < 24; ++i) printf "%s{key: \"k%d_%d\", label: \"label %d of module %d\", weight: %d}", (i ? ", " : ""), m, i, i, m, (m * 31 + i) % 97
      printf "];\n  function lookup(key) { return table.find(row => row.key === key) || null; }\n"
      printf "  function rank() { return table.slice().sort((a, b) => a.weight - b.weight).map(row => row.label); }\n"
      printf "  return { lookup, rank, size: table.length, ranked: rank() };\n})();\n"
    }
  }'
} >"$site/vendor.js"
convert -size 1200x300 -seed 7 plasma:steelblue-orchid "$site/images/banner.png"
for i in $(seq 0 11); do
  convert -size 96x96 -seed "$i" plasma:tomato-gold "$site/images/avatar$i.png"
done
log "site: $(du -sk "$site" | cut -f1) KB ($(du -k "$site/vendor.js" | cut -f1) KB vendor.js)"

"$build/bin/bench_webapp_server" "$site" "$largest" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  grep -q '^port ' "$work/server.log" 2>/dev/null && break
  sleep 0.05
done
port=$(awk '/^port / {print $2; exit}' "$work/server.log")
[[ -n "$port" ]] || {
  cat "$work/server.log" >&2
  exit 1
}
site_url() { echo "http://127.0.0.$1:$port/"; }

# Distinct hosts whose page reported it drew, among server log lines after line $1.
loaded_count() { tail -n +"$(($1 + 1))" "$work/server.log" | awk '/^loaded / {print $2}' | sort -u | wc -l; }
log_lines() { wc -l <"$work/server.log"; }

# Waits for N pages after log line $2; false when the bound passes first.
wait_loaded() {
  local count=$1 from=$2 deadline
  deadline=$(($(date +%s) + load_bound))
  while (($(date +%s) < deadline)); do
    (($(loaded_count "$from") >= count)) && return 0
    sleep 0.2
  done
  return 1
}

# Prints "window-seconds page-seconds width,height" after start $2 for the process $1, "-" for what did
# not show within the load bound.
probe_startup() {
  local pid=$1 start=$2 out
  out=$("$build/bin/bench_screen_probe" "$pid" "$load_bound" || true)
  awk -v start="$start" '/^window / {w = sprintf("%.3f", $2 - start); size = $3 "," $4}
    /^page / {p = sprintf("%.3f", $2 - start)}
    END {printf "%s %s %s\n", (w == "" ? "-" : w), (p == "" ? "-" : p), (size == "" ? "-" : size)}' <<<"$out"
}

pad_size=""  # the program's pad, WIDTH,HEIGHT, once seen
results="$work/results"
: >"$results"

# The largest private dirty mappings of a process, by file (libraries' relocated data shows up here). The cut
# reads the whole list: a reader that stops early (head) kills the sort with SIGPIPE, which pipefail makes fatal.
mappings() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / {name = (NF >= 6 ? $6 : "[anon]")} /^Private_Dirty:/ {dirty[name] += $2}
    END {for (n in dirty) printf "%8.1f MB  %s\n", dirty[n] / 1024, n}' /proc/"$1"/smaps | sort -rn |
    awk -v n="$2" 'NR <= n'
}

# One row of results: who size run window page resident pss processes
record() { echo "$*" >>"$results"; }

run_program() {
  local size=$1 run=$2 from start pid window page shown memory
  local home="$work/program-$size-$run"
  mkdir -p "$home"/{config,data,cache}
  local folders=(XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache")
  env "${folders[@]}" "$build/bin/bench_store_workspaces" "$size" "$port"
  from=$(log_lines)
  start=$(now)
  # The memory counts the process that restarts the program after a crash, as users run it; the mapping listing
  # reads the program's own process, so it runs in the launched one.
  env "${folders[@]}" ${TAV_BENCH_MAPPINGS:+TAV_NO_CRASH_RESTART=1} "$program" >"$home/program.log" 2>&1 &
  pid=$!
  started+=("$pid")
  read -r window page shown <<<"$(probe_startup "$pid" "$start")"
  [[ "$shown" == - ]] || pad_size=$shown
  memory="- - -"
  if [[ "$only" != startup ]]; then
    if wait_loaded "$size" "$from"; then
      sleep "$settle"
      memory=$("$build/bin/bench_tree_memory" "$pid" | cut -d' ' -f1-3) || memory="- - -"
      if [[ -n "${TAV_BENCH_MAPPINGS:-}" ]]; then
        local web
        web=$(descendants "$pid" | while read -r p; do [[ "$(cat /proc/"$p"/comm 2>/dev/null)" == WebKitWebProces ]] && echo "$p"; done | tail -1)
        [[ -z "$web" ]] || { log "web process $web, private dirty by mapping:"; mappings "$web" "$TAV_BENCH_MAPPINGS" >&2; }
        log "program process $pid, private dirty by mapping:"
        mappings "$pid" "$TAV_BENCH_MAPPINGS" >&2
        # Which process a further workspace costs: each one's private pages.
        for p in $pid $(descendants "$pid"); do
          awk -v name="$(cat /proc/"$p"/comm 2>/dev/null)" -v pid="$p" '/^Private_(Clean|Dirty):/ {kb += $2}
            END {printf "  %-16s %7d  private %.1f MB\n", name, pid, kb / 1024}' /proc/"$p"/smaps_rollup >&2 || true
        done
      fi
    else
      log "program, $size workspaces: only $(loaded_count "$from") pages drew within ${load_bound} s"
    fi
  fi
  stop_tree "$pid"
  record program "$size" "$run" "$window" "$page" $memory
  log "program $size #$run: window $window s, page $page s, memory $memory (window $shown)"
  remove_when_unused "$home"
}

run_browser() {
  local size=$1 run=$2 from start pid window page shown memory i
  local profile="$work/browser-$size-$run"
  local flags=(--no-sandbox --disable-gpu --no-first-run --no-default-browser-check --disable-background-networking
    --disable-component-update --disable-sync --disable-quic --password-store=basic --user-data-dir="$profile")
  # Windows as large as the program's pad: backing stores grow with the area.
  [[ -z "$pad_size" ]] || flags+=(--window-size="$pad_size")
  from=$(log_lines)
  start=$(now)
  chromium "${flags[@]}" --app="$(site_url 1)" >"$work/browser.log" 2>&1 &
  pid=$!
  started+=("$pid")
  read -r window page shown <<<"$(probe_startup "$pid" "$start")"
  if ((size > 1)); then
    # The other apps, handed to the running instance, which the handing process then leaves.
    (
      for i in $(seq 2 "$size"); do
        chromium "${flags[@]}" --app="$(site_url "$i")" >/dev/null 2>&1 &
        (((i - 1) % 8 == 0)) && wait
      done
      wait
    ) &
    handoffs=$!
  fi
  memory="- - -"
  if [[ "$only" != startup ]]; then
    if wait_loaded "$size" "$from"; then
      sleep "$settle"
      memory=$("$build/bin/bench_tree_memory" "$pid" | cut -d' ' -f1-3) || memory="- - -"
    else
      log "browser, $size windows: only $(loaded_count "$from") pages drew within ${load_bound} s"
    fi
  fi
  if [[ -n "$handoffs" ]]; then
    # A hand-over that found no browser would have become one of its own.
    stop_tree "$handoffs"
    handoffs=""
  fi
  stop_tree "$pid"
  record browser "$size" "$run" "$window" "$page" $memory
  log "browser $size #$run: window $window s, page $page s, memory $memory (window $shown)"
  remove_when_unused "$profile"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
log "load average before: $load_before; $(nproc) processors; $runs runs of each; sizes $sizes"
for size in $sizes; do
  if [[ "$only" == startup && "$size" != 1 && "$size" != "$largest" ]]; then continue; fi
  for run in $(seq "$runs"); do
    run_program "$size" "$run"
    [[ "$only" == program ]] || run_browser "$size" "$run"
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# --- the table -------------------------------------------------------------------------------------------
# Median of column $3 for who $1 and size $2 ("-" when no run gave a figure).
median() {
  awk -v who="$1" -v size="$2" -v col="$3" '$1 == who && $2 == size && $col != "-" {print $col}' "$results" |
    sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
      else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
# The median, marked with how many runs gave a figure when some did not.
median_of_runs() {
  local value missing
  value=$(median "$@")
  missing=$(awk -v who="$1" -v size="$2" -v col="$3" '$1 == who && $2 == size && $col == "-"' "$results" | wc -l)
  if ((missing > 0)); then echo "$value*$missing"; else echo "$value"; fi
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f\n", a / b}'; }

echo
browser_version=$([[ "$only" == program ]] || chromium --version 2>/dev/null | awk '{print $2}')
echo "Program ($program) beside chromium ${browser_version:-(not run)}, $runs runs each, medians"
echo "load average $load_before before, $load_after after, on $(nproc) processors"
if [[ "$only" != startup ]]; then
  echo
  echo "Memory, MB: each physical page of the process tree once (PSS in brackets)"
  printf '%-11s %-22s %-22s %s\n' workspaces program browser program/browser
  fit="$work/fit"
  : >"$fit"
  for size in $sizes; do
    pm=$(median_of_runs program "$size" 6) bm=$(median_of_runs browser "$size" 6)
    pp=$(median program "$size" 7) bp=$(median browser "$size" 7)
    printf '%-11s %-22s %-22s %s\n' "$size" "$pm ($pp)" "$bm ($bp)" "$(ratio "${pm%\**}" "${bm%\**}")"
    echo "$size ${pm%\**} ${bm%\**}" >>"$fit"
  done
  # Least-squares slope over the sizes' medians.
  awk '$2 != "-" && $3 != "-" {n++; x += $1; xx += $1 * $1; p += $2; xp += $1 * $2; b += $3; xb += $1 * $3}
    END {if (n < 2 || n * xx == x * x) {print "per extra workspace: too few sizes"; exit}
      d = n * xx - x * x; sp = (n * xp - x * p) / d; sb = (n * xb - x * b) / d
      printf "per extra workspace (least squares): program %.1f MB, browser %.1f MB, ratio %.2f\n", sp, sb, sp / sb}' "$fit"
fi
echo
echo "Start-up, seconds from process start: first window shown / focused page visible"
printf '%-11s %-10s %-10s %-8s %-10s %-10s %s\n' workspaces program browser ratio program browser ratio
for size in $sizes; do
  [[ "$size" == 1 || "$size" == "$largest" ]] || continue
  pw=$(median_of_runs program "$size" 4) bw=$(median_of_runs browser "$size" 4)
  pg=$(median_of_runs program "$size" 5) bg=$(median_of_runs browser "$size" 5)
  printf '%-11s %-10s %-10s %-8s %-10s %-10s %s\n' "$size" "$pw" "$bw" "$(ratio "${pw%\**}" "${bw%\**}")" "$pg" \
    "$bg" "$(ratio "${pg%\**}" "${bg%\**}")"
done
echo "(a figure marked *N: N runs gave none within ${load_bound} s; the median is of the others)"
echo
echo "Every run (who size run window page resident-MB PSS-MB processes):"
cat "$results"
