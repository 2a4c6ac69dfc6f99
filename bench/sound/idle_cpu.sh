#!/usr/bin/env bash
# The share of one core that korva takes on the real clock while a song plays and while it is
# idle at the main screen. A generated one-minute song (eighths over quarters, 120 beats a
# minute) is imported with korvatool and played headless on the loopback MPU-401 (or the device
# given); the process's CPU time (user + system, all threads) comes from /proc/PID/stat.
#   bench/sound/idle_cpu.sh [BUILD_FOLDER] [SECONDS] [DEVICE_OPTION]
# defaults: build, 20, -mpu. Needs python3 to write the song. The synthesisers (-gus, -sb, -pc)
# play into a WAV file in the run folder, rendered on the real clock as a sound card would pull.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
seconds=${2:-20}
device=${3:--mpu}
korva=$build/bin/korva
tool=$build/bin/korvatool
share=$build/share/korva
for f in "$korva" "$tool" "$share"; do
    [ -e "$f" ] || { echo "idle_cpu: $f is missing (build korva and korvatool first)" >&2; exit 1; }
done

run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT

# The keyboard pictures are made once by the installer of a first run, as the program tests do.
cmake -DKORVA="$korva" -DSHARE="$share" -DFOLDER="$run" \
    -P "$top/tests/program/make_keyboard_pictures.cmake" >/dev/null
rm -f "$run"/*.png "$run/script.txt"

# Format 1: a melody track of eighths and a bass track of quarters, one minute at 120 a minute.
python3 - "$run/bench.mid" <<'PY'
import struct, sys
def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)
def track(notes, length, channel):
    data = b""
    for i in range(len(notes)):
        data += vlq(0) + bytes([0x90 | channel, notes[i], 96])
        data += vlq(length) + bytes([0x80 | channel, notes[i], 0])
    data += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data
division = 96
tempo = b"\x00\xff\x51\x03\x07\xa1\x20\x00\xff\x2f\x00"  # 500000 us a quarter
melody = [60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62] * 18
bass = [48, 43, 45, 41] * 30
head = b"MThd" + struct.pack(">IHHH", 6, 1, 3, division)
conductor = b"MTrk" + struct.pack(">I", len(tempo)) + tempo
with open(sys.argv[1], "wb") as f:
    f.write(head + conductor + track(melody[:240], division // 2, 0) + track(bass, division, 1))
PY
(cd "$run" && "$tool" import bench.mid BENCH.PNO >/dev/null) ||
    { echo "idle_cpu: korvatool could not import the song" >&2; exit 1; }
rm -f "$run/bench.mid"

# Start-up, open the only song, Player mode, play; any key stops; then the main screen idles.
start=6      # seconds from start to the play key
margin=2     # seconds after the play key (and after stopping) before measuring starts
stop=$((start + margin + seconds + 1))
finish=$((stop + margin + seconds + 1))
{
    printf 'wait 4000\nkey F3\nwait 200\nkey o\nwait 500\nkey Enter\nwait 500\nkey Alt+P\n'
    printf 'wait %d\nkey P\n' $((start * 1000 - 5700))
    printf 'wait %d\nkey x\n' $(((stop - start) * 1000))
    printf 'wait %d\nend\n' $(((finish - stop) * 1000))
} >"$run/script.txt"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

audio=none
[ "$device" = -mpu ] || audio=wav:sound.wav
cd "$run"
env -u KORVA_CLOCK KORVA_VIDEO=headless KORVA_AUDIO=$audio KORVA_MIDI=loop \
    KORVA_MIDI_LOG=sent.mid KORVA_SCRIPT=script.txt TZ=UTC "$korva" "$device" \
    >output.txt 2>errors.txt &
pid=$!
measure() {  # from, to (seconds after start): prints the share of one core in per cent
    sleep "$(($1 - SECONDS))"
    local t0 c0 t1 c1
    t0=$(date +%s.%N)
    c0=$(cpu_ticks $pid)
    sleep "$(($2 - $1))"
    t1=$(date +%s.%N)
    c1=$(cpu_ticks $pid)
    awk -v c="$((c1 - c0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
        'BEGIN { printf "%.2f", 100 * c / hz / (t1 - t0) }'
}
SECONDS=0
playing=$(measure $((start + margin)) $((start + margin + seconds)))
idle=$(measure $((stop + margin)) $((stop + margin + seconds)))
wait $pid || { echo "idle_cpu: korva failed:" >&2; cat errors.txt >&2; exit 1; }
grep -q "found" output.txt || { echo "idle_cpu: the device was not found:" >&2; cat output.txt >&2; exit 1; }
# The note-ons of the MIDI log (in milliseconds), to show that the song did play, and how far
# their times stray from an even grid of eighths (a line fitted through them): the jitter.
report=$(python3 - sent.mid <<'PY'
import sys
d = open(sys.argv[1], "rb").read()
pos, times = 14, []
while pos + 8 <= len(d):
    end = pos + 8 + int.from_bytes(d[pos + 4:pos + 8], "big")
    p, status, now = pos + 8, 0, 0
    while p < end:
        delta = 0
        while True:
            delta = delta << 7 | d[p] & 0x7F
            p += 1
            if not d[p - 1] & 0x80: break
        now += delta
        if d[p] & 0x80:
            status = d[p]; p += 1
        if status == 0xFF:
            p += 2 + d[p + 1]
        elif status in (0xF0, 0xF7):
            p += 1 + d[p]
        else:
            if status & 0xF0 == 0x90 and d[p + 1] > 0: times.append(now)
            p += 1 if status & 0xE0 == 0xC0 else 2
    pos = end
onsets = sorted(set(times))
if len(onsets) < 3:
    print(f"{len(times)} notes sent"); sys.exit()
gaps = sorted(b - a for a, b in zip(onsets, onsets[1:]))
step = gaps[len(gaps) // 2]
ks = [round((t - onsets[0]) / step) for t in onsets]
n, sk, st = len(ks), sum(ks), sum(onsets)
skk, skt = sum(k * k for k in ks), sum(k * t for k, t in zip(ks, onsets))
slope = (n * skt - sk * st) / (n * skk - sk * sk)
base = (st - slope * sk) / n
off = sorted(abs(t - (base + slope * k)) for k, t in zip(ks, onsets))
print(f"{len(times)} notes sent; onsets off an even grid: p50 {off[n // 2]:.1f} ms,"
      f" p99 {off[min(n - 1, n * 99 // 100)]:.1f} ms, max {off[-1]:.1f} ms")
PY
)
echo "korva $device, real clock, $seconds s each: playing ${playing} % of one core," \
    "idle at the main screen ${idle} %; ${report}"
