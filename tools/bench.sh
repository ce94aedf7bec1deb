#!/usr/bin/env bash
# Builds the benchmark programs, runs each several times and prints one table:
# every figure beside its reference measured in the same run, the ratio, the
# bound, the figure at a fifth of the size and the growth between the two.
# Exits 1 when a ratio or a growth exceeds its bound (2 when a program fails).
#
#   bash tools/bench.sh [RUNS]       (RUNS defaults to 3; BENCH_RUNS also works)
#
# Every benchmark program prints, beside its own report, lines of the form
#   ROW <tab> figure <tab> unit <tab> value <tab> reference <tab> value at a fifth
#       <tab> reference at a fifth <tab> bound <tab> growth bound
# ("-" where a column has nothing). A bound such as "<=2" applies to the
# ratio value / reference, or to the value itself when there is no reference.
set -uo pipefail
cd "$(dirname "$0")/.."
runs="${1:-${BENCH_RUNS:-3}}"

bash tools/install-deps.sh || exit 2
# perf is wanted for profiling, not for building: only this command installs it.
if ! command -v perf >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    linux-perf >/dev/null 2>&1 || echo "(linux-perf could not be installed; profiling needs it)"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 2
programs=()
for source in bench/bench_*.cpp; do
  programs+=("$(basename "$source" .cpp)")
done
cmake --build build -j"$(nproc)" --target "${programs[@]}" >/dev/null || exit 2

export QT_QPA_PLATFORM=offscreen
rows="$(mktemp)"
logs="$(mktemp -d)"
trap 'rm -rf "$rows" "$logs"' EXIT
failed=0
started=$(date +%s)
for run in $(seq 1 "$runs"); do
  for program in "${programs[@]}"; do
    log="$logs/$program.$run"
    # A program that waits for an answer nobody gives (a message box) is ended.
    if ! timeout 300 "build/bench/$program" >"$log" 2>&1; then
      echo "$program failed (run $run):" >&2
      tail -5 "$log" >&2
      failed=1
    fi
    grep '^ROW' "$log" | sed "s/^ROW/$run/" >>"$rows"
  done
done
elapsed=$(( $(date +%s) - started ))

echo
echo "Machine: $(nproc) cores, $(LC_ALL=C lscpu | sed -n 's/^Model name: *//p' | head -1);" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg); $runs runs of each program in ${elapsed} s"
echo
awk -F'\t' -v runs="$runs" '
function median(list, n,    i, j, t, a) {
  n = split(list, a, " ")
  for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
  if (n == 0) return ""
  return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function spread(list, n,    i, a, lo, hi, m) {
  n = split(list, a, " ")
  if (n < 2) return ""
  lo = hi = a[1]
  for (i = 2; i <= n; i++) { if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i] }
  m = median(list)
  return m == 0 ? "" : sprintf("±%.0f%%", 50 * (hi - lo) / m)
}
function num(x) { return x == "" ? "-" : (x >= 1000 ? sprintf("%.0f", x) : (x >= 10 ? sprintf("%.1f", x) : sprintf("%.3g", x))) }
function add(key, value) { if (value != "-" && value != "") bag[key] = bag[key] (bag[key] == "" ? "" : " ") value }
function meets(value, bound,    op, limit) {
  if (bound == "-" || value == "") return 1
  op = bound; sub(/[0-9.]+$/, "", op); limit = substr(bound, length(op) + 1) + 0
  if (op == "<=") return value <= limit
  if (op == "<") return value < limit
  if (op == ">=") return value >= limit
  if (op == ">") return value > limit
  return 1
}
{
  f = $2
  if (!(f in seen)) { seen[f] = 1; order[++count] = f; unit[f] = $3; bound[f] = $8; gbound[f] = $9 }
  add(f SUBSEP "v", $4); add(f SUBSEP "r", $5); add(f SUBSEP "v5", $6); add(f SUBSEP "r5", $7)
  if ($5 != "-" && $5 > 0) add(f SUBSEP "ratio", $4 / $5)
  # Growth is a ratio of times; a rate or a size per line should stay level instead.
  if ($3 == "ms" && $6 != "-" && $6 > 0) add(f SUBSEP "growth", $4 / $6)
}
END {
  fmt = "| %-52s | %-7s | %14s | %10s | %12s | %-7s | %10s | %12s | %-6s |\n"
  printf fmt, "figure", "unit", "this program", "reference", "ratio", "bound", "at a fifth", "growth", "result"
  printf "|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", "------------------------------------------------------", "---------",
    "----------------", "------------", "--------------", "---------", "------------", "--------------", "--------"
  bad = 0
  for (i = 1; i <= count; i++) {
    f = order[i]
    v = median(bag[f SUBSEP "v"]); r = median(bag[f SUBSEP "r"])
    ratio = median(bag[f SUBSEP "ratio"]); growth = median(bag[f SUBSEP "growth"])
    judged = ratio != "" ? ratio : v
    ok = meets(judged, bound[f]) && meets(growth, gbound[f])
    if (v == "") ok = 0
    if (!ok) bad = 1
    printf fmt, f, unit[f], num(v) " " spread(bag[f SUBSEP "v"]), num(r),
      ratio == "" ? "-" : num(ratio) " " spread(bag[f SUBSEP "ratio"]), bound[f],
      num(median(bag[f SUBSEP "v5"])),
      growth == "" ? "-" : num(growth) (gbound[f] == "-" ? "" : " (" gbound[f] ")"),
      (bound[f] == "-" && gbound[f] == "-") ? "info" : (ok ? "met" : "NOT MET")
  }
  print ""
  print "Medians of " runs " runs; ± is half the range as a share of the median. The ratio is the"
  print "median of the ratios of each run (value / reference, both from the same run); growth is"
  print "value / value at a fifth of the size (5 is linear)."
  exit bad
}' "$rows"
verdict=$?
[ "$failed" -ne 0 ] && exit 2
exit "$verdict"
