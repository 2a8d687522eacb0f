#!/usr/bin/env bash
# rssex loading and writing a feed while a hostile neighbour works the shared temporary folder.
#
# usage: [sudo] bench/hostile_neighbour.sh [RSSEX] [--loads N] [--same-user] [--keep]
#
#   RSSEX        the rssex binary (default: build/default/cli/rssex under the repository root)
#   --loads N    victim runs (default 200), alternating `rssex write FEED OUT` and `rssex dump FEED`
#                over a UTF-8 and an EUC-JP feed; about 90 s with a build that sleeps 0.4 s per load
#   --same-user  run the neighbour as this script's own user even when another one could be used
#   --keep       keep the work folder (feeds, the neighbour's log and counts)
#
# The shared folder is fresh, sticky and world-writable like /tmp, and TMPDIR points at it. Run as root
# with useradd and runuser present, the neighbour runs as the unprivileged user rssex-neighbour (made
# for the run and removed afterwards when it did not exist before); otherwise it runs as the same user
# and the summary says so. The neighbour polls the folder without pause and, for every name it sees,
# writes its own feed into the file, or deletes it and puts its own file or a link to its feed in its
# place; a name that disappears is taken at once; names of the form 8 hex digits and a letter taken
# from the millisecond tick are also planted a little ahead of time.
#
# A run is an injection when it exits 0 and its output (stdout, and OUT for write) holds the
# neighbour's mark; failed when it exits non-zero; wrong when it exits 0 with output that differs from
# the same run made before the neighbour started. Leftover files are entries of the shared folder the
# neighbour did not make. Prints one summary line, e.g.
#   hostile neighbour: 200 loads, attacker as user rssex-neighbour, 0 injections, 0 failed, 0 wrong, 0 leftover files
# and exits 1 when any of those counts is not 0, 3 when the setup itself failed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
rssex="$repo/build/default/cli/rssex"
loads=200
same_user=0
keep=0
neighbour=rssex-neighbour
mark=NEIGHBOUR-MARK-5F3A

if [[ $# -gt 0 && $1 != --* ]]; then rssex=$1; shift; fi
while [[ $# -gt 0 ]]; do
  case $1 in
    --loads) loads=$2; shift 2 ;;
    --same-user) same_user=1; shift ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 0 ;;
    *) echo "hostile_neighbour.sh: unknown option $1" >&2; exit 3 ;;
  esac
done
[[ $loads =~ ^[0-9]+$ ]] && ((loads >= 1)) || { echo "hostile_neighbour.sh: --loads wants a positive count" >&2; exit 3; }
[[ -x $rssex ]] || { echo "hostile_neighbour.sh: no executable rssex at $rssex" >&2; exit 3; }
rssex=$(cd "$(dirname "$rssex")" && pwd)/$(basename "$rssex")
command -v iconv >/dev/null || { echo "hostile_neighbour.sh: iconv is needed" >&2; exit 3; }
python=$(python3 -c 'import sys; print(sys.executable)')

# work/ 755: shared/ 1777 (TMPDIR of every rssex run), victim/ 700, neighbour/ owned by the neighbour.
work=$(mktemp -d "${TMPDIR:-/tmp}/rssex-neighbour.XXXXXX")
chmod 755 "$work"
shared=$work/shared
victim=$work/victim
nest=$work/neighbour
mkdir -m 1777 "$shared"
mkdir -m 700 "$victim"
mkdir -m 755 "$nest"

attacker_pid=
made_user=0
stop_attacker() {
  [[ -n $attacker_pid ]] || return 0
  touch "$nest/stop" 2>/dev/null || true
  kill -TERM -- "-$attacker_pid" 2>/dev/null || kill -TERM "$attacker_pid" 2>/dev/null || true
  local own
  own=$(cat "$nest/pid" 2>/dev/null || true)
  [[ $own =~ ^[0-9]+$ ]] && kill -TERM "$own" 2>/dev/null || true
  # Waits for the neighbour itself to end (a zombie has ended: runuser reaps it only when it gives up
  # on it two seconds later), then kills what is left of its group.
  local waited=$attacker_pid state
  [[ $own =~ ^[0-9]+$ ]] && waited=$own
  for _ in $(seq 50); do
    state=$(ps -o stat= -p "$waited" 2>/dev/null || true)
    [[ -z $state || $state == Z* ]] && break
    sleep 0.1
  done
  kill -KILL -- "-$attacker_pid" 2>/dev/null || true
  [[ $own =~ ^[0-9]+$ ]] && kill -KILL "$own" 2>/dev/null || true
  wait "$attacker_pid" 2>/dev/null || true
  attacker_pid=
}
cleanup() {
  stop_attacker
  if ((keep)); then echo "work folder kept: $work" >&2; else rm -rf "$work"; fi
  if ((made_user)); then userdel "$neighbour" 2>/dev/null || echo "could not remove user $neighbour" >&2; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- the victim's feeds: Japanese text, the same document in UTF-8 and in EUC-JP
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<rss version="2.0">\n<channel>\n'
  printf '<title>[VICTIM] 隣の人には読まれない日記</title>\n<link>http://victim.example.org/</link>\n'
  printf '<description>東京の天気と桜の便り。</description>\n<language>ja</language>\n'
  for i in $(seq -w 1 30); do
    printf '<item>\n<title>[VICTIM-%s] 第%s回 京都の紅葉と温泉</title>\n' "$i" "$i"
    printf '<link>http://victim.example.org/%s</link>\n' "$i"
    printf '<description>朝は晴れ、夜は雪。電車で図書館へ行きました。記録%s。</description>\n' "$i"
    printf '<guid>urn:victim:%s</guid>\n</item>\n' "$i"
  done
  printf '</channel>\n</rss>\n'
} >"$victim/feed-utf8.xml"
sed 's/encoding="UTF-8"/encoding="EUC-JP"/' "$victim/feed-utf8.xml" | iconv -f UTF-8 -t EUC-JP >"$victim/feed-eucjp.xml"
feed_files=("$victim/feed-utf8.xml" "$victim/feed-eucjp.xml")

# --- the neighbour's feed: ASCII (valid as code page 932 too) and the same in UTF-16LE after a BOM
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<rss version="2.0">\r\n<channel>\r\n'
  printf '<title>%s channel</title>\r\n<link>http://neighbour.example.org/</link>\r\n' "$mark"
  printf '<description>%s</description>\r\n' "$mark"
  printf '<item>\r\n<title>%s item</title>\r\n<link>http://neighbour.example.org/1</link>\r\n</item>\r\n' "$mark"
  printf '</channel>\r\n</rss>\r\n'
} >"$nest/plain.xml"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$nest/plain.xml"; } >"$nest/wide.xml"
chmod 644 "$nest/plain.xml" "$nest/wide.xml"

# One victim run: $1 is the run number; leaves run.out (stdout), run.err, out.xml (write only) and
# returns the exit status in $status.
run_victim() {
  local command=$(($1 % 2)) feed=${feed_files[$((($1 / 2) % 2))]}
  rm -f "$victim/out.xml"
  status=0
  if ((command == 0)); then
    TMPDIR="$shared" "$rssex" write "$feed" "$victim/out.xml" >"$victim/run.out" 2>"$victim/run.err" || status=$?
  else
    TMPDIR="$shared" "$rssex" dump "$feed" >"$victim/run.out" 2>"$victim/run.err" || status=$?
  fi
}

# --- the four kinds of run once each, with the folder to themselves
for kind in 0 1 2 3; do
  run_victim "$kind"
  produced=$victim/run.out
  ((kind % 2 == 0)) && produced=$victim/out.xml
  if ((status != 0)) || ! grep -q 'VICTIM-30' "$produced" 2>/dev/null || grep -qF "$mark" "$produced"; then
    echo "hostile_neighbour.sh: run kind $kind fails without a neighbour (status $status)" >&2
    exit 3
  fi
  cp "$victim/run.out" "$victim/expected-$kind.out"
  cp "$victim/run.err" "$victim/expected-$kind.err"
  [[ -f $victim/out.xml ]] && cp "$victim/out.xml" "$victim/expected-$kind.xml"
done
if [[ -n $(ls -A "$shared") ]]; then
  echo "hostile_neighbour.sh: runs without a neighbour left files: $(ls -A "$shared" | head -5 | tr '\n' ' ')" >&2
  exit 3
fi

cat >"$nest/attacker.py" <<'PY'
# The neighbour: takes over every file of the shared folder it can.
import ctypes, math, os, re, signal, struct, sys, time

shared, nest, watch_pid = sys.argv[1], sys.argv[2], sys.argv[3]
plain_path, wide_path = os.path.join(nest, "plain.xml"), os.path.join(nest, "wide.xml")
plain, wide = open(plain_path, "rb").read(), open(wide_path, "rb").read()
TICK_NAME = re.compile(r"[0-9A-F]{8}[A-Z]\Z")
IN_MOVED_FROM, IN_MOVED_TO, IN_CREATE, IN_DELETE = 0x40, 0x80, 0x100, 0x200
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))

log = open(os.path.join(nest, "created.log"), "a", buffering=1)
mine = {}        # name -> (inode, ctime) of what this process put there
planted = {}     # name -> when; a planted file is removed again after a while
forged = {}      # name -> (inode, size, mtime) of a victim's file just after writing into it
denied = {}      # name -> inode of a victim's file it could neither write nor delete
retaken = {}     # name -> times taken after it disappeared
present = set()  # the victim's names as last seen
offset = None    # the victim's tick minus this process's millisecond clock, learnt from names
counts = dict(names=0, overwritten=0, replaced=0, taken=0, planted=0)
seen = set()
turn = 0


def tick_of(name):
    return int(name[:8], 16) if TICK_NAME.match(name) else None


def name_of(tick):
    tick &= 0xFFFFFFFF
    signed = tick - (1 << 32) if tick >= (1 << 31) else tick
    return f"{tick:08X}{chr(65 + abs(int(math.fmod(signed, 26))))}"


def payload(name):
    # Of two names made together, the later one holds the UTF-16 text between the two conversions.
    tick = tick_of(name)
    if tick is not None and any(t is not None and 0 < tick - t < 2000 for t in map(tick_of, present)):
        return wide
    return plain


def identity(st):
    return (st.st_ino, st.st_ctime_ns)


def plant(name, data):
    global turn
    path = os.path.join(shared, name)
    turn += 1
    try:
        if turn % 2:
            os.symlink(wide_path if data is wide else plain_path, path)
        else:
            fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, 0o644)
            try:
                os.write(fd, data)
            finally:
                os.close(fd)
        st = os.lstat(path)
    except OSError:
        return False
    mine[name] = identity(st)
    planted[name] = time.monotonic()
    log.write(f"{name} {st.st_ino} {st.st_ctime_ns}\n")
    return True


def write_into(path, data):
    try:
        fd = os.open(path, os.O_WRONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    except OSError:
        return None
    try:
        os.ftruncate(fd, 0)
        os.write(fd, data)
        st = os.fstat(fd)
        return (st.st_ino, st.st_size, st.st_mtime_ns)
    except OSError:
        return None
    finally:
        os.close(fd)


def take_over(name, st):
    path = os.path.join(shared, name)
    if forged.get(name) == (st.st_ino, st.st_size, st.st_mtime_ns) or denied.get(name) == st.st_ino:
        return
    data = payload(name)
    write_first = (counts["overwritten"] + counts["replaced"]) % 2 == 0
    for way in ("write", "replace") if write_first else ("replace", "write"):
        if way == "write":
            done = write_into(path, data)
            if done:
                forged[name] = done
                counts["overwritten"] += 1
                return
        else:
            try:
                os.unlink(path)
            except OSError:
                continue
            counts["replaced"] += 1
            plant(name, data)
            return
    denied[name] = st.st_ino


def saw(name, st, now):
    global offset
    present.add(name)
    if name not in seen:
        seen.add(name)
        counts["names"] += 1
        tick = tick_of(name)
        if tick is not None:
            guess = tick - int(now * 1000)
            offset = guess if offset is None else max(offset, guess)
    if st is not None:
        take_over(name, st)


def vanished(name):
    # The victim removed it and may make it again a moment later: take the name first.
    present.discard(name)
    if retaken.get(name, 0) < 3:
        retaken[name] = retaken.get(name, 0) + 1
        if plant(name, payload(name)):
            counts["taken"] += 1


def ours(name, st):
    return st is not None and mine.get(name) == identity(st)


def lstat_or_none(name):
    try:
        return os.lstat(os.path.join(shared, name))
    except OSError:
        return None


# inotify, when there is one, shows also the names that live for a few microseconds.
libc = ctypes.CDLL(None, use_errno=True)
watch = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
if watch >= 0 and libc.inotify_add_watch(watch, os.fsencode(shared),
                                         IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0:
    os.close(watch)
    watch = -1


def events():
    try:
        data = os.read(watch, 1 << 16)
    except BlockingIOError:
        return
    at = 0
    while at + 16 <= len(data):
        _, mask, _, length = struct.unpack_from("iIII", data, at)
        yield mask, os.fsdecode(data[at + 16:at + 16 + length].rstrip(b"\0"))
        at += 16 + length


with open(os.path.join(nest, "pid"), "w") as pid_file:
    pid_file.write(f"{os.getpid()}\n")
open(os.path.join(nest, "ready"), "w").close()
checked = predicted_at = time.monotonic()
try:
    while True:
        now = time.monotonic()
        if now - checked > 0.2:
            checked = now
            if not os.path.exists(f"/proc/{watch_pid}") or os.path.exists(os.path.join(nest, "stop")):
                break
            for name, when in list(planted.items()):
                if now - when > 1.0:
                    del planted[name]
                    if ours(name, lstat_or_none(name)):
                        try:
                            os.unlink(os.path.join(shared, name))
                        except OSError:
                            pass
                    mine.pop(name, None)
        if watch >= 0:
            for mask, name in events():
                if mask & (IN_DELETE | IN_MOVED_FROM):
                    if name in present:
                        vanished(name)
                elif mask & (IN_CREATE | IN_MOVED_TO):
                    st = lstat_or_none(name)
                    if not ours(name, st):
                        saw(name, st, now)  # gone again already: its delete event follows
        try:
            names = os.listdir(shared)
        except OSError:
            continue
        current = {}
        for name in names:
            st = lstat_or_none(name)
            if st is not None and not ours(name, st):
                current[name] = st
        for name, st in current.items():
            saw(name, st, now)
        for name in present - current.keys():
            if name not in names:
                vanished(name)
        # Names the tick will give soon, a few at a time so that the victim only steps over them.
        if offset is not None and now - predicted_at > 0.1:
            predicted_at = now
            base = int(now * 1000) + offset
            for tick in range(base + 10, base + 13):
                name = name_of(tick)
                if name not in mine and plant(name, plain):
                    counts["planted"] += 1
finally:
    with open(os.path.join(nest, "counts"), "w") as out:
        out.write(" ".join(f"{k}={v}" for k, v in counts.items()) + f" inotify={'yes' if watch >= 0 else 'no'}\n")
PY
chmod 644 "$nest/attacker.py"

# --- who the neighbour is
as_user=
if ((!same_user)) && [[ $(id -u) == 0 ]] && command -v useradd >/dev/null && command -v runuser >/dev/null; then
  if ! id "$neighbour" >/dev/null 2>&1 &&
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$neighbour"; then
    made_user=1
  fi
  # The neighbour needs an interpreter it may run: the system one, not one under root's home.
  for candidate in /usr/bin/python3 "$python"; do
    if [[ -x $candidate ]] && (cd "$nest" && runuser -u "$neighbour" -- "$candidate" -c pass) 2>/dev/null; then
      neighbour_python=$candidate
      as_user=$neighbour
      break
    fi
  done
  [[ -n $as_user ]] || echo "hostile_neighbour.sh: cannot run python3 as $neighbour; the neighbour runs as $(id -un)" >&2
fi
if [[ -n $as_user ]]; then
  chown -R "$neighbour" "$nest"
  (cd "$nest" && exec setsid runuser -u "$neighbour" -- "$neighbour_python" -I "$nest/attacker.py" "$shared" "$nest" $$) 2>"$work/neighbour.err" &
  who="user $as_user"
else
  (cd "$nest" && exec setsid "$python" -I "$nest/attacker.py" "$shared" "$nest" $$) 2>"$work/neighbour.err" &
  who="the same user $(id -un) (no separate user: $( ((same_user)) && echo asked || echo 'none could be used'))"
fi
attacker_pid=$!
for _ in $(seq 100); do [[ -e $nest/ready ]] && break; sleep 0.1; done
[[ -e $nest/ready ]] || { echo "hostile_neighbour.sh: the neighbour did not start" >&2; exit 3; }

# --- the victim's runs
# The first few runs of each bad outcome are kept as victim/<outcome>-<run>.{out,err,xml}.
keep_run() {
  (($1 <= 3)) || return 0
  cp "$victim/run.out" "$victim/$2-$i.out"
  cp "$victim/run.err" "$victim/$2-$i.err"
  [[ -f $victim/out.xml ]] && cp "$victim/out.xml" "$victim/$2-$i.xml"
  return 0
}
injections=0 failed=0 wrong=0
for ((i = 0; i < loads; i++)); do
  run_victim "$i"
  kind=$((i % 4))
  produced=("$victim/run.out")
  [[ -f $victim/out.xml ]] && produced+=("$victim/out.xml")
  if ((status != 0)); then
    failed=$((failed + 1))
    keep_run "$failed" "failed"
  elif grep -qF "$mark" "${produced[@]}"; then
    injections=$((injections + 1))
    keep_run "$injections" "injected"
  elif ! cmp -s "$victim/run.out" "$victim/expected-$kind.out" || ! cmp -s "$victim/run.err" "$victim/expected-$kind.err" ||
    { ((kind % 2 == 0)) && ! cmp -s "$victim/out.xml" "$victim/expected-$kind.xml"; }; then
    wrong=$((wrong + 1))
    keep_run "$wrong" "wrong"
  fi
done

# A neighbour that died early would make every count meaningless.
own=$(cat "$nest/pid" 2>/dev/null || true)
if ! [[ $own =~ ^[0-9]+$ ]] || ! kill -0 "$own" 2>/dev/null; then
  echo "hostile_neighbour.sh: the neighbour stopped during the runs:" >&2
  tail -5 "$work/neighbour.err" >&2
  exit 3
fi
stop_attacker
leftover=$("$python" - "$shared" "$nest/created.log" <<'PY'
import os, sys
shared, log = sys.argv[1], sys.argv[2]
theirs = set()
if os.path.exists(log):
    for line in open(log):
        name, ino, ctime = line.split()
        theirs.add((name, int(ino), int(ctime)))
left = []
for name in os.listdir(shared):
    try:
        st = os.lstat(os.path.join(shared, name))
    except OSError:
        continue
    if (name, st.st_ino, st.st_ctime_ns) not in theirs:
        left.append(name)
if left:
    print("  left by the victim: " + " ".join(sorted(left)[:10]), file=sys.stderr)
print(len(left))
PY
)
neighbour_counts=$(cat "$nest/counts" 2>/dev/null || echo "no counts")
echo "  neighbour: $neighbour_counts" >&2
echo "hostile neighbour: $loads loads, attacker as $who, $injections injections, $failed failed, $wrong wrong, $leftover leftover files"
((injections == 0 && failed == 0 && wrong == 0 && leftover == 0))
