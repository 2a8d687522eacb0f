#!/usr/bin/env bash
# `rssex info` on 10 MB feeds against its anchor, `xmllint --stream --noout` on the same file: RSS 2.0
# in Shift_JIS, EUC-JP, ISO-2022-JP and UTF-8, RSS 1.0 and Atom in UTF-8, all with Japanese text. Each
# row gives the median wall time of each over paired runs (both pinned to CPU 1, taken in turns), their
# ratio (goal: at most 1.0) and the peak resident memory of `info` divided by the file's size.
#   bench/load_vs_xmllint.sh [path/to/rssex] [runs] [megabytes]
set -euo pipefail
rssex=${1:-build/default/cli/rssex}
runs=${2:-9}
megabytes=${3:-10}
command -v xmllint >/dev/null || { echo "xmllint is missing (apt-get install libxml2-utils)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The feeds, written as UTF-8 and then converted by iconv; each declares the encoding it is stored in.
python3 - "$work" "$megabytes" <<'PY'
import sys
folder, target = sys.argv[1], int(sys.argv[2]) * 1000 * 1000

def grow(head, item, tail):
    parts, size, n = [head], len(head.encode()), 0
    while size < target:
        part = item(n)
        parts.append(part)
        size += len(part.encode())
        n += 1
    parts.append(tail)
    return "".join(parts)

summary = "本文の要約です。漢字、ひらがな、カタカナ、ASCII text mixed in. "
rss20 = grow(
    '<?xml version="1.0" encoding="@@"?>\n<rss version="2.0">\n<channel>\n'
    "<title>ベンチマーク用のフィード</title>\n<link>http://example.jp/</link>\n"
    "<description>読み込み速度の測定</description>\n",
    lambda n: f"<item>\n<title>記事その{n}：日本語のタイトル</title>\n<link>http://example.jp/a/{n}</link>\n"
    f"<description>{summary}</description>\n<pubDate>Tue, 15 Dec 2026 12:00:00 +0900</pubDate>\n</item>\n",
    "</channel>\n</rss>\n")
# RSS 1.0 lists its items in the channel, so the items come first and the head is written around them.
rss10_items = grow(
    "",
    lambda n: f'<rdf:li rdf:resource="http://example.jp/a/{n}"/>\n<item rdf:about="http://example.jp/a/{n}">\n'
    f"<title>記事その{n}：日本語のタイトル</title>\n<link>http://example.jp/a/{n}</link>\n"
    f"<description>{summary}</description>\n<dc:date>2026-12-15T12:00:00+09:00</dc:date>\n"
    f"<dc:subject>日本語</dc:subject>\n</item>\n",
    "")
listed = "".join(line + "\n" for line in rss10_items.split("\n") if line.startswith("<rdf:li"))
rss10 = ('<?xml version="1.0" encoding="UTF-8"?>\n<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" '
         'xmlns="http://purl.org/rss/1.0/" xmlns:dc="http://purl.org/dc/elements/1.1/">\n'
         '<channel rdf:about="http://example.jp/">\n<title>ベンチマーク用のフィード</title>\n'
         "<link>http://example.jp/</link>\n<description>読み込み速度の測定</description>\n"
         f"<items>\n<rdf:Seq>\n{listed}</rdf:Seq>\n</items>\n</channel>\n"
         + "".join(line + "\n" for line in rss10_items.split("\n") if line and not line.startswith("<rdf:li"))
         + "</rdf:RDF>\n")
atom = grow(
    '<?xml version="1.0" encoding="UTF-8"?>\n<feed xmlns="http://www.w3.org/2005/Atom">\n'
    "<title>ベンチマーク用のフィード</title>\n<id>http://example.jp/</id>\n"
    "<updated>2026-12-15T12:00:00+09:00</updated>\n",
    lambda n: f"<entry>\n<title>記事その{n}：日本語のタイトル</title>\n<id>http://example.jp/a/{n}</id>\n"
    f'<link href="http://example.jp/a/{n}"/>\n<updated>2026-12-15T12:00:00+09:00</updated>\n'
    f"<summary>{summary}</summary>\n</entry>\n",
    "</feed>\n")
for name, declared, text in [("rss20-sjis", "Shift_JIS", rss20), ("rss20-eucjp", "EUC-JP", rss20),
                             ("rss20-jis", "ISO-2022-JP", rss20), ("rss20-utf8", "UTF-8", rss20),
                             ("rss10-utf8", "UTF-8", rss10), ("atom-utf8", "UTF-8", atom)]:
    with open(f"{folder}/{name}.utf8", "w", encoding="utf-8") as out:
        out.write(text.replace("@@", declared, 1))
PY
iconv -f UTF-8 -t CP932 "$work/rss20-sjis.utf8" >"$work/rss20-sjis.xml"
iconv -f UTF-8 -t EUC-JP "$work/rss20-eucjp.utf8" >"$work/rss20-eucjp.xml"
iconv -f UTF-8 -t ISO-2022-JP "$work/rss20-jis.utf8" >"$work/rss20-jis.xml"
for name in rss20-utf8 rss10-utf8 atom-utf8; do mv "$work/$name.utf8" "$work/$name.xml"; done
rm -f "$work"/*.utf8
mkdir "$work/tmp"  # the load's temporary files

# Median wall times in ms of the two commands, run in turns, each pinned to CPU 1.
paired_medians() {
  TMPDIR="$work/tmp" python3 - "$runs" "$1" "$2" "$rssex" <<'PY'
import statistics, subprocess, sys, time
runs, feed, kind, rssex = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
commands = [["taskset", "-c", "1", rssex, "info", feed],
            ["taskset", "-c", "1", "xmllint", "--stream", "--noout", feed]]
times = [[], []]
for _ in range(runs):
    for which, command in enumerate(commands):
        start = time.perf_counter()
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times[which].append((time.perf_counter() - start) * 1000)
        if result.returncode != 0:
            sys.exit(f"{' '.join(command)} failed with status {result.returncode}")
print(f"{statistics.median(times[0]):.1f} {statistics.median(times[1]):.1f}")
PY
}

printf '%-24s %7s %13s %14s %7s %16s\n' feed MB "info ms" "xmllint ms" ratio "peak RSS / size"
for name in rss20-sjis rss20-eucjp rss20-jis rss20-utf8 rss10-utf8 atom-utf8; do
  feed="$work/$name.xml"
  bytes=$(stat -c %s "$feed")
  read -r ours anchor < <(paired_medians "$feed" "$name")
  peak_kb=$(TMPDIR="$work/tmp" /usr/bin/time -f %M taskset -c 1 "$rssex" info "$feed" 2>&1 >/dev/null | tail -1)
  python3 -c "
ours, anchor, bytes, peak = $ours, $anchor, $bytes, $peak_kb * 1024
print(f'{\"$name\":<24} {bytes / 1e6:7.2f} {ours:13.1f} {anchor:14.1f} {ours / anchor:7.2f} {peak / bytes:16.2f}')"
done
echo "goal: ratio at most 1.0 in every row (xmllint --stream --noout on the same file is the anchor)"
