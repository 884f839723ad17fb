#!/usr/bin/env bash
# Damage to the stored pads, then three starts with a save in each: which workspaces the first start keeps and
# which private website data folders are still there at the third. Three private workspaces WS_A, WS_B, WS_C are
# stored, each with a folder holding a file; the pads document is damaged one way (a NUL byte, three inserted
# bytes, bits flipped inside a workspace id or elsewhere, a cut, one field of the first pad nested 65 deep,
# 50 MB of junk put in, the whole document replaced by 50 MB of junk), at a place drawn from the seed; the deep
# field is, by seed, the first pad's workspace id, its frame, its title, and so on. Each start waits until it has run its clean-up, stores an
# address handed over by a second launch (a save of the pads and the workspaces) and quits on SIGTERM. Prints
# a line a round and a table per damage kind. Runs in its own Xvfb, window manager and session bus.
#   benchmarks/pads-damage.sh [build-dir] [seeds per kind] [kinds, comma-separated]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
build=$(cd "${1:-$here/build}" && pwd)
seeds=${2:-3}
kinds=${3:-nul,inserted,flip-in-id,flip-outside-id,cut,deep,junk,junk-whole}
rerun_under_x "$build" "$seeds" "$kinds"

program=$build/bin/tavloren
name=app.tavloren.Tavloren
export G_MESSAGES_DEBUG=$name

# Writes the four documents, the folders, and the damaged pads.
store() {
  python3 - "$1" "$2" "$XDG_CONFIG_HOME/$name/defaults" "$XDG_DATA_HOME/$name/webkitDataStore" <<'PY'
import json, os, random, sys
kind, seed, defaults, folders = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
ids = ["WS_A", "WS_B", "WS_C"]
compact = dict(separators=(",", ":"))
pads = []
for i, wid in enumerate(ids):
    letter = wid[-1].lower()
    url = "http://127.0.0.1:9/" + letter
    pads += ["PAD_" + wid[-1], {"padID": "PAD_" + wid[-1], "domainID": letter + ".test", "workspaceID": wid,
             "isMainPad": True, "padURL": url, "padOrigURL": url, "padPrimaryIcon": "", "padSecondaryIcon": "",
             "padTitle": "Title " + wid[-1], "padState": 0, "padPosition": 6, "padFrame": [[0.0, 0.0], [400.0, 600.0]],
             "hideOnBlur": True, "followWorkspace": True, "alpha": 1.0, "zoom": 0.9, "hasNotification": False,
             "offloaded": False}]
groups = [{"workspaceID": wid, "workspaces": []} for wid in ids]
prefs = {wid: {"id": wid, "badgeOnly": False, "playSound": True, "noteHistory": False, "mobileMode": False,
               "shortcutCombo": [], "privateMode": True, "autoRefresh": False, "userAgent": "Chrome"} for wid in ids}
global_prefs = {"hideAllIcons": False, "followWorkspace": True, "autoHideOtherWorkspacePads": True,
                "blackWhiteStatusIcon": False, "mainFrame": [[0.0, 0.0], [0.0, 0.0]], "mainState": 1,
                "mainPosition": 6, "currFocusedWorkspace": "WS_A", "autoSlideOut": True, "autoMute": False,
                "enableFullScreen": True, "hideStatusIcon": False, "launchAtLogin": False, "shortcutCombo": []}
os.makedirs(defaults, mode=0o700)
def write(key, data):
    with open(os.path.join(defaults, key), "wb") as f:
        f.write(data)
write("workspaceInfos", json.dumps({"workspaceGroups": groups, "workspacePrefs": prefs}, **compact).encode())
write("globalPrefs", json.dumps(global_prefs, **compact).encode())
write("indexPagePrefs", b'{"searchEngine":"","suggestionOn":true,"favRecipes":[]}')
# The usage signal at the end of the start-up marks that its clean-up has run.
write("analyticsAppID", b'"bench"')
for wid in ids:
    os.makedirs(os.path.join(folders, wid))
    with open(os.path.join(folders, wid, "cookieStorage"), "w") as f:
        f.write("signed in\n")

doc = bytearray(json.dumps(pads, **compact).encode())
rng = random.Random(seed)
id_spans = []
for wid in ids:
    at = doc.find(b'"workspaceID":"' + wid.encode() + b'"') + len(b'"workspaceID":"')
    id_spans.append((at, at + len(wid)))
if kind == "nul":
    at = rng.randrange(len(doc))
    doc[at:at] = b"\0"
elif kind == "inserted":
    at = rng.randrange(len(doc))
    doc[at:at] = bytes(rng.randrange(256) for _ in range(3))
elif kind == "flip-in-id":
    start, end = rng.choice(id_spans)
    while True:
        at = rng.randrange(start, end)
        flipped = doc[at] ^ (1 << rng.randrange(5))
        if 0x20 < flipped < 0x7f and flipped not in b'"\\':
            doc[at] = flipped
            break
elif kind == "flip-outside-id":
    while True:
        at = rng.randrange(len(doc))
        if not any(start <= at < end for start, end in id_spans):
            break
    doc[at] ^= 1 << rng.randrange(8)
elif kind == "cut":
    del doc[rng.randrange(1, len(doc)):]
elif kind == "deep":
    record = json.loads(doc)[1]
    fields = ["workspaceID", "padFrame", "padTitle"] + [f for f in record if f not in ("workspaceID", "padFrame", "padTitle")]
    field = fields[(seed - 1) % len(fields)]
    value = json.dumps(record[field], **compact).encode()
    at = doc.find(b'"' + field.encode() + b'":' + value) + len(field) + 3
    doc[at:at + len(value)] = b"[" * 65 + b"1" + b"]" * 65
elif kind == "junk":
    at = rng.randrange(len(doc))
    doc[at:at] = os.urandom(50 * 1024 * 1024)
elif kind == "junk-whole":
    doc = bytearray(os.urandom(50 * 1024 * 1024))
else:
    sys.exit("unknown damage " + kind)
write("padInfos", bytes(doc))
PY
}

# One start: waits for the end of its start-up, hands over an address, and quits.
start() {
  local log=$1 address=$2
  "$program" >"$log" 2>&1 &
  local pid=$!
  for _ in $(seq 1200); do
    grep -qs "Usage signal Launch" "$log" && break
    sleep 0.1
  done
  grep -qs "Usage signal Launch" "$log" || echo "  the start-up did not end in 120 s ($log)" >&2
  timeout 60 "$program" "$address" >>"$log.handover" 2>&1 || echo "  the address was not stored ($log)" >&2
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
}

# Workspaces of the three that the stored pads name, and folders of the three that still hold their file.
kept_workspaces() {
  python3 - "$XDG_CONFIG_HOME/$name/defaults/padInfos" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
print(sum(1 for wid in (b"WS_A", b"WS_B", b"WS_C") if b'"workspaceID":"' + wid + b'"' in data))
PY
}
kept_folders() {
  local n=0
  for wid in WS_A WS_B WS_C; do
    [[ -f "$XDG_DATA_HOME/$name/webkitDataStore/$wid/cookieStorage" ]] && n=$((n + 1))
  done
  echo "$n"
}

declare -A workspaces_kept folders_kept
IFS=, read -ra kind_list <<<"$kinds"
for kind in "${kind_list[@]}"; do
  workspaces_kept[$kind]=0
  folders_kept[$kind]=0
  for seed in $(seq "$seeds"); do
    dir=$(mktemp -d)
    export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache
    store "$kind" "$seed"
    start "$dir/start1.log" "tavloren://one.test/x"
    at_first=$(kept_workspaces)
    start "$dir/start2.log" "tavloren://two.test/x"
    start "$dir/start3.log" "tavloren://three.test/x"
    at_third=$(kept_folders)
    printf '%-16s seed %d  workspaces kept at start 1: %d of 3  folders kept at start 3: %d of 3\n' \
      "$kind" "$seed" "$at_first" "$at_third"
    workspaces_kept[$kind]=$((workspaces_kept[$kind] + at_first))
    folders_kept[$kind]=$((folders_kept[$kind] + at_third))
    rm -rf "$dir"
  done
done
echo
printf '%-16s %-28s %s\n' "damage" "workspaces kept at start 1" "folders kept at start 3"
for kind in "${kind_list[@]}"; do
  printf '%-16s %-28s %s\n' "$kind" "${workspaces_kept[$kind]} of $((3 * seeds))" "${folders_kept[$kind]} of $((3 * seeds))"
done
