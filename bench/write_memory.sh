#!/usr/bin/env bash
# The memory a write takes on top of the load: peak RSS of `rssex write` minus peak RSS of `rssex info`
# on the same input (which loads the same document), divided by the size of the written file; for the
# ~10 MB RSS 2.0 and RSS 1.0 files of bench_write. Each peak is the least of several runs. Goal: at
# most 3.
#   bench/write_memory.sh [build folder] [runs]
set -euo pipefail
build=${1:-build/default}
runs=${2:-3}
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_write" --emit "$work"

peak_kb() {  # least peak RSS in KB of running "$@" $runs times
  local best=
  for _ in $(seq "$runs"); do
    local kb
    kb=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
    if [ -z "$best" ] || [ "$kb" -lt "$best" ]; then best=$kb; fi
  done
  echo "$best"
}

printf '%-8s %10s %12s %12s %14s\n' format "output MB" "info peak MB" "write peak MB" "(write-info)/output"
for input in rss20.xml rss10.rdf; do
  out="$work/written-$input"
  info=$(peak_kb "$build/cli/rssex" info "$work/$input")
  write=$(peak_kb "$build/cli/rssex" write "$work/$input" "$out")
  size=$(stat -c %s "$out")
  python3 -c "
info, write, size = $info * 1024, $write * 1024, $size
print(f'{\"$input\":<8} {size / 1e6:10.2f} {info / 1e6:12.1f} {write / 1e6:12.1f} {(write - info) / size:14.2f}')"
done
