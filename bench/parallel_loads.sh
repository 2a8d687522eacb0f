#!/usr/bin/env bash
# Many `rssex dump` runs at once, all sharing one temporary folder.
#
# usage: bench/parallel_loads.sh [RSSEX] [--processes P] [--loads N] [--feeds F] [--seed S] [--keep]
#
#   RSSEX          the rssex binary (default: build/default/cli/rssex under the repository root)
#   --processes P  loads running at the same time (default 8; 1 gives a serial control run)
#   --loads N      loads in all (default 2000, under 2 minutes with a build that sleeps 0.4 s per load).
#                  The long form is --loads 10000: about 8 minutes with such a build.
#   --feeds F      distinct feeds (default 40, 20 to 80 items each), cycling through UTF-8, Shift_JIS
#                  (CP932), EUC-JP, ISO-2022-JP and ISO-8859-1
#   --seed S       seed of the feed texts and of the load order (default 1)
#   --keep         keep the work folder (feeds, expected dumps, the list of bad loads)
#
# Each feed's dump is first recorded with one process at a time. Then the loads run P at a time, every
# one with TMPDIR set to the same fresh folder, and each output and exit status is compared with the
# recording. At the end the shared folder must be empty. Prints one summary line, e.g.
#   parallel loads: 10000 loads, 8 processes, 0 bad, 0 leftover files
# and exits 1 when any load was bad or a file was left, 3 when the setup itself failed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
rssex="$repo/build/default/cli/rssex"
processes=8
loads=2000
feeds=40
seed=1
keep=0

if [[ $# -gt 0 && $1 != --* ]]; then rssex=$1; shift; fi
while [[ $# -gt 0 ]]; do
  case $1 in
    --processes) processes=$2; shift 2 ;;
    --loads) loads=$2; shift 2 ;;
    --feeds) feeds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 0 ;;
    *) echo "parallel_loads.sh: unknown option $1" >&2; exit 3 ;;
  esac
done
for number in "$processes" "$loads" "$feeds" "$seed"; do
  [[ $number =~ ^[0-9]+$ ]] || { echo "parallel_loads.sh: not a number: $number" >&2; exit 3; }
done
((processes >= 1 && loads >= 1 && feeds >= 1)) || { echo "parallel_loads.sh: counts must be positive" >&2; exit 3; }
[[ -x $rssex ]] || { echo "parallel_loads.sh: no executable rssex at $rssex" >&2; exit 3; }
rssex=$(cd "$(dirname "$rssex")" && pwd)/$(basename "$rssex")
command -v iconv >/dev/null || { echo "parallel_loads.sh: iconv is needed" >&2; exit 3; }
# The interpreter itself, not a wrapper script that might put files in the temporary folder.
python=$(python3 -c 'import sys; print(sys.executable)')

# The work folder is made before TMPDIR changes, so nothing of this script lands in the shared folder.
work=$(mktemp -d "${TMPDIR:-/tmp}/rssex-parallel.XXXXXX")
driver=
cleanup() {
  if [[ -n $driver ]]; then kill "$driver" 2>/dev/null || true; wait "$driver" 2>/dev/null || true; fi
  if ((keep)); then echo "work folder kept: $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir "$work/feeds" "$work/shared"

cat >"$work/driver.py" <<'PY'
import json, os, random, subprocess, sys, threading, time

rssex, work, shared = sys.argv[1], sys.argv[2], sys.argv[3]
processes, loads, feed_count, seed = (int(a) for a in sys.argv[4:8])

# (label, name iconv converts to, name the declaration gives)
ENCODINGS = [
    ("utf8", None, "UTF-8"),
    ("sjis", "CP932", "Shift_JIS"),
    ("eucjp", "EUC-JP", "EUC-JP"),
    ("jis", "ISO-2022-JP", "ISO-2022-JP"),
    ("latin1", "ISO-8859-1", "ISO-8859-1"),
]
# Plain JIS X 0208 words only: no wave dash, minus sign or vendor extensions, whose mappings differ
# between CP932 and EUC-JP / ISO-2022-JP.
JA_WORDS = ("東京 大阪 京都 札幌 福岡 天気 経済 科学 技術 日記 新聞 料理 旅行 写真 音楽 映画 図書館 "
            "研究所 会議 報告 季節 桜 紅葉 雪 海 山 川 駅 電車 自転車 猫 犬 鳥 ニュース ブログ お知らせ "
            "さくら ひまわり カメラ コーヒー 朝 夜 週末 特集 速報 連載 市場 選挙 宇宙 森林 温泉").split()
LATIN_WORDS = ("café crème à Genève déjà façade naïve Über Straße Müller niño año señor élève "
               "garçon hôtel forêt Zürich São Ångström fjörd piñata résumé soirée Noël").split()


def sentence(rng, words, latin):
    body = " ".join(rng.choice(words) for _ in range(rng.randint(3, 9))) if latin else \
        "".join(rng.choice(words) for _ in range(rng.randint(3, 9)))
    return body + ("." if latin else "。")


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def make_feed(index):
    label, target, declared = ENCODINGS[index % len(ENCODINGS)]
    rng = random.Random(seed * 100003 + index)
    latin = label == "latin1"
    words = LATIN_WORDS if latin else JA_WORDS
    tag = f"F{index:03d}"
    item_count = rng.randint(20, 80)
    channel_title = f"[{tag}] " + (" ".join(rng.sample(words, 3)) if latin else "".join(rng.sample(words, 3)) + "の便り")
    lines = [f'<?xml version="1.0" encoding="{declared}"?>', '<rss version="2.0">', "<channel>",
             f"<title>{escape(channel_title)}</title>",
             f"<link>http://feeds.example.org/{tag.lower()}/</link>",
             f"<description>{escape(sentence(rng, words, latin))} &amp; {tag}</description>",
             f"<language>{'fr' if latin else 'ja'}</language>"]
    for item in range(item_count):
        title = f"[{tag}-{item:02d}] " + (" ".join(rng.sample(words, 2)) if latin else "".join(rng.sample(words, 2)))
        text = "".join(sentence(rng, words, latin) for _ in range(rng.randint(1, 6)))
        lines += ["<item>", f"<title>{escape(title)}</title>",
                  f"<link>http://feeds.example.org/{tag.lower()}/{item}</link>",
                  f"<description>{escape(text)}</description>",
                  f"<category>{escape(rng.choice(words))}</category>",
                  f"<pubDate>Mon, {1 + item % 28:02d} Jan 2024 {item % 24:02d}:00:00 +0900</pubDate>",
                  f"<guid>urn:rssex:{tag}:{item}</guid>", "</item>"]
    lines += ["</channel>", "</rss>", ""]
    data = "\n".join(lines).encode("utf-8")
    if target:
        data = subprocess.run(["iconv", "-f", "UTF-8", "-t", target], input=data,
                              stdout=subprocess.PIPE, check=True).stdout
    path = os.path.join(work, "feeds", f"{tag}-{label}.xml")
    with open(path, "wb") as out:
        out.write(data)
    return path, tag, item_count


def run(path):
    try:
        done = subprocess.run([rssex, "dump", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        return done.returncode, done.stdout, done.stderr
    except subprocess.TimeoutExpired:
        return "timeout", b"", b""


try:
    feeds = [make_feed(i) for i in range(feed_count)]
except (OSError, subprocess.CalledProcessError) as error:
    print(f"parallel_loads.sh: could not make the feeds: {error}", file=sys.stderr)
    sys.exit(3)

# The recording, one process at a time. A recording that does not hold its own feed would make every
# comparison meaningless, so it stops the run.
expected = {}
for path, tag, item_count in feeds:
    answer = run(path)
    status, out, err = answer
    try:
        document = json.loads(out)["document"]
        sane = status == 0 and tag in document["title"] and document["itemCount"] == item_count and \
            all(f"[{tag}-{i:02d}]" in document["items"][i]["title"] for i in range(item_count))
    except (ValueError, KeyError, IndexError, TypeError):
        sane = False
    if not sane:
        print(f"parallel_loads.sh: the serial dump of {os.path.basename(path)} (status {status}) "
              f"does not hold the feed", file=sys.stderr)
        sys.exit(3)
    expected[path] = answer
    with open(path + ".expected", "wb") as out_file:
        out_file.write(out)
serial_leftovers = sorted(os.listdir(shared))

order = random.Random(seed)
choices = [order.choice(feeds)[0] for _ in range(loads)]
lock = threading.Lock()
next_load = 0
bad = []


def worker():
    global next_load
    while True:
        with lock:
            if next_load >= loads:
                return
            path = choices[next_load]
            next_load += 1
        answer = run(path)
        if answer != expected[path]:
            with lock:
                bad.append((path, answer))


started = time.monotonic()
threads = [threading.Thread(target=worker) for _ in range(processes)]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
elapsed = time.monotonic() - started
leftovers = sorted(os.listdir(shared))

with open(os.path.join(work, "bad_loads.txt"), "w") as log:
    for path, (status, out, err) in bad:
        log.write(f"{os.path.basename(path)} status={status} stdout={len(out)}B stderr={err[:200]!r}\n")
by_encoding = {}
for path, _ in bad:
    label = os.path.basename(path).split("-", 1)[1][:-4]
    by_encoding[label] = by_encoding.get(label, 0) + 1
for path, (status, out, err) in bad[:3]:
    want = expected[path]
    print(f"  bad: {os.path.basename(path)}: status {status} (expected {want[0]}), "
          f"{len(out)} bytes of output (expected {len(want[1])}), stderr {err[:120]!r}", file=sys.stderr)
if by_encoding:
    print("  bad loads by encoding: " + ", ".join(f"{k} {v}" for k, v in sorted(by_encoding.items())), file=sys.stderr)
if serial_leftovers:
    print(f"  left after the serial recording: {' '.join(serial_leftovers[:10])}", file=sys.stderr)
if leftovers:
    print(f"  leftover files: {' '.join(leftovers[:10])}{' ...' if len(leftovers) > 10 else ''}", file=sys.stderr)
print(f"parallel loads: {loads} loads, {processes} processes, {len(bad)} bad, {len(leftovers)} leftover files "
      f"({elapsed:.0f} s, {loads / elapsed:.1f} loads/s)")
sys.exit(1 if bad or leftovers else 0)
PY

export TMPDIR="$work/shared"
"$python" "$work/driver.py" "$rssex" "$work" "$TMPDIR" "$processes" "$loads" "$feeds" "$seed" &
driver=$!
status=0
wait "$driver" || status=$?
driver=
exit "$status"
