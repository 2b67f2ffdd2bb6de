#!/usr/bin/env bash
# Builds the project and a class-year data folder, runs every benchmark alone in a fresh
# process next to its floor (and, under Xvfb, the console's report links clicked in the real
# program next to the same pages loaded directly, and both programs' start-up and a form
# submitted next to a bare wxWebView and a bare WebKitGTK view), then prints one table:
# request, time, floor, ratio, peak memory and the floor's peak memory. The huge-file readers' floor is
# the same request on the class-year folder. A request on planted files that is to stay within a
# bound shows it, and "OVER" when it did not; a request that failed shows its error instead of
# its time.
#   scripts/bench.sh            everything
#   scripts/bench.sh --no-e2e   without the real console
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" > /dev/null
build="$here/build"
work=$(mktemp -d /tmp/quilvane-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "Building the class-year folders in $work ..." >&2
mkdir -p "$work/year" "$work/handset"
cp -r "$build/demo/data" "$work/year/data"
"$build/tools/class_year" "$work/year/data"
cp -r "$build/demo/data" "$work/handset/data"
"$build/tools/class_year" "$work/handset/data" handsets=1 records=100000 posts=10000 mails=0 photos=0 profiles=0 views=0
# One line of 300 MB, made once for the huge-file readers.
head -c 300M /dev/zero | tr '\0' x > "$work/line.dat"
printf '\r\n' >> "$work/line.dat"

results="$work/results"
mkdir -p "$results"
run_alone() {  # binary, variable=folder ...
  local binary=$1 name n=0
  shift
  while IFS= read -r name; do
    n=$((n + 1))
    echo "  $name" >&2
    env "$@" "$binary" --benchmark_filter="^${name//./\\.}\$" --benchmark_format=json \
      --benchmark_min_time=1 > "$results/$(basename "$binary")-$n.json"
  done < <("$binary" --benchmark_list_tests)
}
echo "Running the benchmarks, each in its own process ..." >&2
run_alone "$build/bench/console/console_bench" "QUILVANE_CLASS_YEAR=$work/year/data"
run_alone "$build/bench/handset/handset_bench" "QUILVANE_HANDSET_YEAR=$work/handset/data" \
  "QUILVANE_CLASS_YEAR=$work/year/data"
run_alone "$build/bench/common/common_bench" "QUILVANE_HANDSET_YEAR=$work/handset/data"
run_alone "$build/bench/hostile/huge_files_bench" "QUILVANE_CLASS_YEAR=$work/year/data" \
  "QUILVANE_HUGE_LINE=$work/line.dat"
if [ "${1:-}" != "--no-e2e" ] && [ -x "$build/bench/e2e/console_e2e_bench" ]; then
  echo "Clicking the report links in the real console ..." >&2
  "$build/bench/e2e/console_e2e_bench" "$work/year/data" > "$results/e2e.json"
  echo "Starting both programs and submitting a form, next to bare wxWebView and WebKitGTK ..." >&2
  "$build/bench/e2e/start_e2e_bench" > "$results/e2e-start.json"
fi

python3 - "$results" <<'PY'
import json, os, sys
rows = {}
for name in sorted(os.listdir(sys.argv[1])):
    with open(os.path.join(sys.argv[1], name)) as f:
        data = json.load(f)
    for b in data.get("benchmarks", []):
        kind, _, request = b["name"].partition("/")
        request = request.split("/min_time")[0].split("/iterations")[0]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ms")]
        entry = rows.setdefault((b.get("group", "generation"), request), {})
        side = "floor" if kind.startswith("Floor") else "time"
        if b.get("error_occurred"):
            entry.setdefault("errors", []).append(f"{side}: {b.get('error_message', 'failed')}")
            continue
        entry[side] = b["real_time"] * scale
        if kind.startswith("Floor"):
            entry["floor_peak"] = b.get("peak_MB")
        else:
            entry["peak"] = b.get("peak_MB")
            if "bound_ms" in b:
                entry["bound"] = (b["bound_ms"], b["bound_MB"])
print(f"{'request':<48} {'time ms':>10} {'floor ms':>10} {'ratio':>7} {'peak MB':>9} {'floor peak':>10}  bound")
for (group, request), e in sorted(rows.items()):
    t, fl = e.get("time"), e.get("floor")
    ratio = f"{t / fl:.2f}" if t is not None and fl else "-"
    label = request if group == "generation" else f"{request} ({group})"
    fmt = lambda v, p=1: "-" if v is None else f"{v:.{p}f}"
    bound = ""
    if "bound" in e:
        ms, mb = e["bound"]
        over = t > ms or (e.get("peak") or 0) > mb
        bound = f"{ms:.0f} ms, {mb:.0f} MB" + (" OVER" if over else "")
    print(f"{label:<48} {fmt(t):>10} {fmt(fl):>10} {ratio:>7} {fmt(e.get('peak')):>9} {fmt(e.get('floor_peak')):>10}  {bound}")
    for error in e.get("errors", []):
        print(f"    failed, {error}")
PY
