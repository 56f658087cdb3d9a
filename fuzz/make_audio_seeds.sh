#!/bin/sh
# Writes the seed corpora of ym_fuzz (fuzz/seeds/ym: YM files in each layout,
# raw and packed by jlha) and music_fuzz (fuzz/seeds/music: a short Ogg Vorbis
# tone made by sox and oggenc, a chain of two Ogg links of other channels and
# rates, and a minimal M.K. module). Needs python3, jlha, sox and oggenc
# (scripts/install-deps.sh). Run again after changing it.
set -e
cd "$(dirname "$0")"
mkdir -p seeds/ym seeds/music
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PYTHON'
import struct, sys
out = sys.argv[1]

def frames(count):
    # Tones on all three voices, noise on C, an envelope written every 8th frame.
    result = []
    for f in range(count):
        r = [0] * 16
        r[0], r[1] = (200 + f) & 0xFF, 0
        r[2], r[3] = 150, 1
        r[4], r[5] = 90, 2
        r[6] = f % 32
        r[7] = 0x18
        r[8], r[9], r[10] = 15, 12, 0x10
        r[11], r[12] = 40, 0
        r[13] = 0x0E if f % 8 == 0 else 0xFF
        result.append(r)
    return result

def interleaved(fs, width):
    return bytes(f[r] for r in range(width) for f in fs)

def flat(fs):
    return bytes(v for f in fs for v in f)

def header(ident, fs, attributes, drums=()):
    data = ident + b"LeOnArD!" + struct.pack(">IIHIHIH", len(fs), attributes, len(drums), 2000000, 50, 4, 0)
    for d in drums:
        data += struct.pack(">I", len(d)) + d
    return data + b"seed\0quibb\0fuzz\0"

fs = frames(48)
files = {
    "song3.ym": b"YM3!" + interleaved(fs, 14),
    "song2.ym": b"YM2!" + interleaved(fs, 14),
    "song3b.ym": b"YM3b" + interleaved(fs, 14) + struct.pack("<I", 5),
    "song5.ym": header(b"YM5!", fs, 1) + interleaved(fs, 16) + b"End!",
    "song6.ym": header(b"YM6!", fs, 0, [bytes(range(0, 256, 8))]) + flat(fs) + b"End!",
}
for name, data in files.items():
    open(f"{out}/{name}", "wb").write(data)

# A minimal M.K. module: one pattern, one looping square-wave sample.
def be16(v):
    return struct.pack(">H", v)
mod = b"quibb seed module".ljust(20, b"\0")
mod += b"square".ljust(22, b"\0") + be16(16) + bytes([0, 64]) + be16(0) + be16(16)
for _ in range(30):
    mod += bytes(22) + be16(0) + bytes([0, 0]) + be16(0) + be16(1)
mod += bytes([1, 0x7F]) + bytes(128) + b"M.K."
pattern = bytearray(64 * 16)
for row in range(0, 64, 4):
    cell = row * 16 + (row // 4 % 4) * 4
    pattern[cell:cell + 4] = bytes([0, 214 - row, 0x10, 0])
mod += bytes(pattern) + bytes([100] * 16 + [156] * 16)
open(f"{out}/tiny.mod", "wb").write(mod)
PYTHON

for name in song3.ym song2.ym song3b.ym song5.ym song6.ym; do
    cp "$work/$name" "seeds/ym/$name"
done
(cd "$work" && jlha a0o5 packed3.lzh song3.ym >/dev/null && jlha a0o5 packed6.lzh song6.ym >/dev/null)
cp "$work/packed3.lzh" seeds/ym/packed3.ym
cp "$work/packed6.lzh" seeds/ym/packed6.ym

cp "$work/tiny.mod" seeds/music/tiny.mod
sox -n -r 8000 -c 1 -b 16 "$work/tone.wav" synth 0.2 sine 440
oggenc -Q -q 0 -o seeds/music/tone.ogg "$work/tone.wav"
# Mono 8000 Hz, then stereo 11025 Hz: the second link is converted.
sox -n -r 11025 -c 2 -b 16 "$work/stereo.wav" synth 0.2 sine 330 sine 550
oggenc -Q -q 0 -s 1 -o "$work/first.ogg" "$work/tone.wav"
oggenc -Q -q 0 -s 2 -o "$work/second.ogg" "$work/stereo.wav"
cat "$work/first.ogg" "$work/second.ogg" >seeds/music/chain.ogg
