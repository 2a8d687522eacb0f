#!/usr/bin/env bash
# `rssex check` on a tiny feed against its anchor, `xmllint --noout` on the same file: the median wall
# time of each over many runs, and their ratio (goal: at most 3).
#   bench/cli_check.sh [path/to/rssex] [runs]
set -euo pipefail
rssex=${1:-build/default/cli/rssex}
runs=${2:-50}
command -v xmllint >/dev/null || { echo "xmllint is missing (apt-get install libxml2-utils)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/tiny.xml" <<'FEED'
<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Tiny</title><link>http://example.com/</link>
<description>One item</description><item><title>Hello</title><link>http://example.com/1</link></item>
</channel></rss>
FEED
median() {  # median wall time in ms of running "$@" $runs times
  python3 - "$runs" "$@" <<'PY'
import statistics, subprocess, sys, time
runs, command = int(sys.argv[1]), sys.argv[2:]
times = []
for _ in range(runs):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append((time.perf_counter() - start) * 1000)
print(f"{statistics.median(times):.2f}")
PY
}
ours=$(median "$rssex" check "$work/tiny.xml")
anchor=$(median xmllint --noout "$work/tiny.xml")
python3 -c "print(f'rssex check {$ours} ms, xmllint --noout {$anchor} ms (anchor), ratio {$ours / $anchor:.2f} (goal: at most 3)')"
