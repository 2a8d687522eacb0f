#!/usr/bin/env bash
# Peak memory of `rssex info` and `rssex dump` per byte of input, and the size of the dump per byte of
# input, for an ordinary feed and for inputs made of the smallest markup that makes a record: bare and
# tiny items, bare and tiny entries, bare links, an item of millions of unknown elements (kept as they
# stand), and one category of millions of names. The anchor is the same peak of `xmllint --stream` on
# each file. Goals: memory at most 6 times the file, a dump at most 20 times its input.
#   bench/memory_per_byte.sh [path/to/rssex]
set -euo pipefail
rssex=${1:-build/default/cli/rssex}
command -v xmllint >/dev/null || { echo "xmllint is missing (apt-get install libxml2-utils)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
M = 1 << 20
rss = '<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>t</title>' \
      '<link>http://x/</link><description>d</description>'
atom = '<?xml version="1.0" encoding="UTF-8"?><feed xmlns="http://www.w3.org/2005/Atom"><title>t</title>'
def write(name, head, unit, tail, size):
    count = (size - len(head) - len(tail)) // len(unit)
    with open(f"{work}/{name}.xml", "w", encoding="utf-8") as f:
        f.write(head + unit * count + tail)
ordinary = ''.join(f'<item><title>記事その{n}：日本語のタイトル</title><link>http://example.jp/a/{n}</link>'
                   f'<description>本文の要約です。漢字、ひらがな、カタカナ。</description>'
                   f'<pubDate>Tue, 15 Dec 2026 12:00:00 +0900</pubDate></item>\n' for n in range(40000))
with open(f"{work}/ordinary.xml", "w", encoding="utf-8") as f:
    f.write(rss + ordinary + '</channel></rss>')
write('bare_items', rss, '<item>', '</channel></rss>', 4 * M)
write('tiny_items', rss, '<item><title>a</title></item>', '</channel></rss>', 4 * M)
write('kept_elements', rss + '<item>', '<x/>', '</item></channel></rss>', 4 * M)
write('bare_entries', atom, '<entry>', '</feed>', 8 * M)
write('tiny_entries', atom, '<entry><title>a</title></entry>', '</feed>', 4 * M)
write('bare_links', atom + '<entry>', '<link/>', '</entry></feed>', 8 * M)
write('category_names', rss + '<item><category>', 'a/', 'a</category></item></channel></rss>', 8 * M)
PY

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
printf '%-16s %9s %12s %12s %12s %12s\n' input MB 'info x file' 'dump x file' 'dump out x' 'xmllint x'
for file in "$work"/*.xml; do
  bytes=$(stat -c %s "$file")
  info=$(peak_kb "$rssex" info "$file" || true)
  dump=$(peak_kb "$rssex" dump "$file" || true)
  "$rssex" dump "$file" >"$work/out.json" 2>/dev/null || true
  out=$(stat -c %s "$work/out.json")
  anchor=$(peak_kb xmllint --stream --noout "$file" || true)
  python3 - "$(basename "$file" .xml)" "$bytes" "$info" "$dump" "$out" "$anchor" <<'PY'
import sys
name, size, info, dump, out, anchor = sys.argv[1], *map(float, sys.argv[2:])
per = lambda kb: kb * 1024 / size
flag = lambda x, goal: f"{x:9.2f}{' *' if x > goal else '  '}"
print(f"{name:<16} {size / 1e6:9.1f} {flag(per(info), 6)} {flag(per(dump), 6)} {flag(out / size, 20)}"
      f" {per(anchor):11.2f}")
PY
done
echo "(* misses its goal)"
