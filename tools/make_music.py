#!/usr/bin/env python3
"""Writes data/Music/TableForTwo.xm, the music of the date: a slow bossa in
F major for electric piano, vibraphone, bass, a soft pad, shaker and brush,
24 bars at 100 beats a minute (57.6 s), that loops for as long as the date
lasts. Everything in it, the score and every instrument's samples, is made
here from numbers; the same script writes the same bytes.

Usage: tools/make_music.py [OUT.xm]    (default: data/Music/TableForTwo.xm)

The file is a FastTracker 2 extended module (XM), which libmodplug plays:
16-bit samples, instrument envelopes and panning, ten channels. Each pitched
sample repeats with a period of a whole number of samples, so that its loop
(a single period once the attack has died away) joins without a click, and
plays middle C at note C-4: 64 samples a period at 16726 Hz, or 32 at
8363 Hz, make 261.3 Hz. Everything is let go in the last bar, so that
starting again from the top (the engine rewinds a looping piece at its end)
cuts no sound short: the last 50 ms are some 20 dB below the rest.
"""

import math
import os
import struct
import sys

# ---------------------------------------------------------------------------
# The module's frame: 16 rows a bar (a row a sixteenth note), 4 bars a
# pattern, speed 6 ticks a row at 100 beats a minute (a tick is 25 ms).

TITLE = "Table for Two"
TEMPO = 100
SPEED = 6
ROWS_PER_BAR = 16
BARS_PER_PATTERN = 4
PERIOD = 64  # samples a period of the pitched samples
VIBES_PERIOD = 32

# Channels, in order.
EP1, EP2, EP3, BASS, VIBES, ECHO, PAD1, PAD2, SHAKER, BRUSH = range(10)
CHANNELS = 10

# Instruments, numbered from 1 as the pattern data counts them.
I_EP, I_VIBES, I_BASS, I_PAD, I_SHAKER, I_BRUSH = range(1, 7)

NOTE_OFF = 97
TONE_PORTAMENTO = 0x3
SET_PANNING = 0x8

# ---------------------------------------------------------------------------
# Samples. All are floats in -1..1, made into 16-bit at the end.


def lcg_noise(count, seed):
    """White noise from a fixed linear congruential generator, the same on
    every machine."""
    state = seed
    out = []
    for _ in range(count):
        state = (1664525 * state + 1013904223) & 0xFFFFFFFF
        out.append((state >> 8) / float(1 << 23) - 1.0)
    return out


def settle(n, length, tau):
    """1 at the start, falling like exp(-n / tau) and reaching exactly 0 at
    length, where a sample's loop begins; 0 from there on."""
    if n >= length:
        return 0.0
    end = math.exp(-length / tau)
    return (math.exp(-n / tau) - end) / (1.0 - end)


def onset(n, samples):
    """A rise over the first samples, so that no note starts with a click."""
    return 1.0 if n >= samples else 0.5 - 0.5 * math.cos(math.pi * n / samples)


def periodic_sample(attack, partials, settled_partials, peak, period=PERIOD):
    """attack samples of a tone whose partials die away, then one period of
    the settled tone, which loops. partials: (harmonic, amplitude, tau);
    settled_partials: (harmonic, amplitude) that sound throughout."""
    data = []
    for n in range(attack + period):
        phase = 2 * math.pi * n / period
        value = sum(a * math.sin(k * phase) for k, a in settled_partials)
        value += sum(a * settle(n, attack, tau) * math.sin(k * phase) for k, a, tau in partials)
        data.append(peak * onset(n, 24) * value)
    return data, attack, period


def electric_piano():
    """A tine piano by phase modulation at 1:1: bright at the strike, rounder
    as the modulation settles; a faint bell of the tine above it."""
    attack = 2560
    data = []
    for n in range(attack + PERIOD):
        phase = 2 * math.pi * n / PERIOD
        index = 0.25 + 1.25 * settle(n, attack, 500)
        value = math.sin(phase + index * math.sin(phase))
        value += 0.12 * settle(n, attack, 120) * math.sin(14 * phase)
        data.append(0.62 * onset(n, 16) * value)
    return data, attack, PERIOD


def vibraphone():
    """A struck bar: the fundamental, its fourth harmonic (a tuned bar's
    second mode) and a short tenth. Half the period of the others, so that
    its highest notes still read fewer samples a second than the output
    plays: at its default settings libmodplug reads a sample at or above the
    output's rate without interpolating, which rings with aliases."""
    return periodic_sample(1024, [(4, 0.32, 225), (10, 0.08, 55)], [(1, 1.0)], 0.7, VIBES_PERIOD)


def bass():
    """A plucked string: a round fundamental, the pluck's upper harmonics
    dying fast."""
    return periodic_sample(
        1536,
        [(2, 0.25, 500), (3, 0.18, 260), (4, 0.10, 160), (5, 0.06, 90), (6, 0.04, 60)],
        [(1, 1.0), (2, 0.22), (3, 0.05)],
        0.75,
    )


def pad():
    """One period of a mellow string tone; the instrument's envelope and
    vibrato give it its swell and movement."""
    partials = [(k, 1.0 / k**2) for k in range(1, 9)]
    data = []
    for n in range(PERIOD):
        phase = 2 * math.pi * n / PERIOD
        data.append(0.5 * sum(a * math.sin(k * phase + 0.3 * k) for k, a in partials))
    return data, 0, PERIOD


def one_pole(data, coefficient):
    """A gentle low-pass: each output moves coefficient of the way to the
    input."""
    out = []
    state = 0.0
    for x in data:
        state += coefficient * (x - state)
        out.append(state)
    return out


def shaker():
    """A short burst of bright noise (rate 33452 Hz, played at C-5)."""
    count = 2200
    noise = lcg_noise(count, 0x5EED)
    bright = [x - y for x, y in zip(noise, one_pole(noise, 0.25))]
    return [0.55 * onset(n, 40) * math.exp(-n / 420.0) * bright[n] for n in range(count)], 0, 0


def brush():
    """A brush swept across a snare: darker noise that swells and fades
    (rate 16726 Hz, played at C-4)."""
    count = 3200
    noise = lcg_noise(count, 0xB0A7)
    dark = one_pole(one_pole(noise, 0.5), 0.6)
    return [0.9 * onset(n, 500) * math.exp(-n / 900.0) * dark[n] for n in range(count)], 0, 0


def to_pcm16(data):
    return [max(-32767, min(32767, int(round(x * 32767)))) for x in data]


# ---------------------------------------------------------------------------
# Instruments: the sample, its volume envelope (tick, level 0..64), the
# fade after a key-off, panning and vibrato.


class Instrument:
    def __init__(
        self, name, sample, envelope, sustain=None, fadeout=0, panning=128, vibrato=(0, 0, 0, 0), relative_note=12
    ):
        self.name = name
        self.data, self.loop_start, self.loop_length = sample
        self.envelope = envelope
        self.sustain = sustain
        self.fadeout = fadeout
        self.panning = panning
        self.vibrato = vibrato  # type, sweep, depth, rate
        # Semitones above the rate of 8363 Hz at C-4: 12 plays a period of
        # PERIOD samples at middle C.
        self.relative_note = relative_note


INSTRUMENTS = [
    Instrument(
        "Electric piano",
        electric_piano(),
        [(0, 64), (3, 60), (12, 46), (40, 32), (100, 20), (200, 10), (400, 2)],
        fadeout=700,
        panning=108,
    ),
    Instrument(
        "Vibraphone",
        vibraphone(),
        [(0, 64), (4, 54), (24, 38), (80, 22), (200, 10), (400, 0)],
        fadeout=900,
        panning=150,
        relative_note=0,
    ),
    Instrument(
        "Bass",
        bass(),
        [(0, 64), (4, 56), (20, 44), (80, 28), (200, 14), (400, 6)],
        fadeout=1400,
        panning=128,
    ),
    Instrument(
        "Pad",
        pad(),
        [(0, 0), (24, 40), (48, 56), (64, 56)],
        sustain=3,
        fadeout=420,
        panning=128,
        vibrato=(0, 40, 3, 6),
    ),
    Instrument("Shaker", shaker(), [], panning=172),
    Instrument("Brush", brush(), [], panning=96),
]

# ---------------------------------------------------------------------------
# The score.

NOTE_NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5,
              "F#": 6, "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def note(name):
    """'C4' -> the XM note number: 1 is C-0, so C-4 is 49."""
    return 1 + 12 * int(name[-1]) + NOTE_NAMES[name[:-1]]


# A chord: the bass's root and fifth, the piano's three notes, the pad's two.
CHORDS = {
    "Fmaj7": ("F2", "C2", ("A3", "C4", "E4"), ("A3", "E4")),
    "F7": ("F2", "C2", ("A3", "C4", "Eb4"), ("A3", "Eb4")),
    "Gm7": ("G2", "D2", ("Bb3", "D4", "F4"), ("Bb3", "F4")),
    "C7": ("C2", "G2", ("Bb3", "D4", "E4"), ("Bb3", "E4")),
    "Am7": ("A2", "E2", ("G3", "C4", "E4"), ("G3", "C4")),
    "D7": ("D2", "A2", ("F#3", "C4", "E4"), ("F#3", "C4")),
    "Bbmaj7": ("Bb1", "F2", ("A3", "D4", "F4"), ("A3", "D4")),
    "Bbm6": ("Bb1", "F2", ("G3", "Db4", "F4"), ("G3", "Db4")),
}

# Each bar: its chords (one for the bar, or two of half a bar each) and the
# melody as "note@row" (a rest as "off@row").
BARS = [
    # A
    ("Fmaj7", "E5@0 D5@6 C5@8 A4@12"),
    ("Fmaj7", "C5@0 off@12"),
    ("Gm7", "D5@0 C5@6 Bb4@8 G4@12"),
    ("C7", "Bb4@0 off@12"),
    ("Am7", "C5@0 E5@6 G5@8"),
    ("D7", "A5@0 F#5@6 D5@8 C5@12"),
    ("Gm7", "D5@0 F5@6 D5@8 Bb4@12"),
    ("C7", "C5@0 Bb4@6 G4@8"),
    # A again, turning to B flat
    ("Fmaj7", "A4@0 C5@6 F5@8"),
    ("F7", "Eb5@0 D5@8 C5@12"),
    ("Bbmaj7", "D5@0 off@12"),
    ("Bbm6", "Db5@0 C5@6 Bb4@8"),
    ("Am7", "C5@0 E5@6 G5@8 E5@14"),
    ("D7", "F#5@0 D5@8 C5@12"),
    ("Gm7 C7", "Bb4@0 D5@4 E5@8 Bb4@12"),
    ("Fmaj7", "A4@0 off@14"),
    # B
    ("Bbmaj7", "F5@0 E5@6 D5@8"),
    ("Bbmaj7", "A4@0 Bb4@4 D5@8 F5@12"),
    ("Am7", "E5@0 off@12"),
    ("Am7", "C5@0 D5@4 E5@8 G5@12"),
    ("Gm7", "F5@0 D5@6 Bb4@8"),
    ("C7", "A4@0 Bb4@6 G4@8"),
    ("Fmaj7", "A4@0 C5@6 E5@8"),
    ("Gm7 C7", "D5@0 C5@6 Bb4@8 off@12"),
]
LAST_BAR = len(BARS) - 1

# The melody's echo follows three rows behind, softer, from the other side.
ECHO_DELAY = 3
ECHO_PANNING = 88

# The piano strikes at these rows of a chord of a whole bar (of half a bar,
# the first two), each at its volume.
PIANO_HITS = [(0, 30), (6, 20), (10, 24)]
# The shaker plays sixteenths, the off-beat eighths a little louder; the
# brush sweeps on beats two and four.
SHAKER_VOLUMES = [14, 8, 20, 8] * 4
BRUSH_ROWS = (4, 12)


class Cell:
    __slots__ = ("note", "instrument", "volume", "effect", "parameter")

    def __init__(self):
        self.note = self.instrument = self.volume = self.effect = self.parameter = 0


def build_song():
    """The song's rows, bar after bar: a list of rows of CHANNELS cells."""
    rows = [[Cell() for _ in range(CHANNELS)] for _ in range(len(BARS) * ROWS_PER_BAR)]

    def put(row, channel, pitch, instrument=0, volume=None, effect=0, parameter=0):
        if row >= len(rows):  # an echo past the end
            return
        cell = rows[row][channel]
        cell.note = note(pitch) if isinstance(pitch, str) else pitch
        cell.instrument = instrument
        cell.volume = 0 if volume is None else 0x10 + volume
        cell.effect = effect
        cell.parameter = parameter

    for bar, (chords, melody) in enumerate(BARS):
        start = bar * ROWS_PER_BAR
        names = chords.split()
        length = ROWS_PER_BAR // len(names)
        last = bar == LAST_BAR
        for index, name in enumerate(names):
            root, fifth, piano, pad_notes = CHORDS[name]
            at = start + index * length
            # Bass: the root, then the fifth on beat three of a whole bar.
            put(at, BASS, root, I_BASS, 48)
            if length == ROWS_PER_BAR:
                put(at + 8, BASS, fifth, I_BASS, 40)
            for offset, volume in PIANO_HITS:
                if offset < length:
                    for channel, pitch in zip((EP1, EP2, EP3), piano):
                        put(at + offset, channel, pitch, I_EP, volume)
            # The pad holds two of the chord's inner notes, gliding from
            # chord to chord without striking again; it lets go as the last
            # bar begins.
            for channel, pitch in zip((PAD1, PAD2), pad_notes):
                if last:
                    put(start, channel, NOTE_OFF)
                elif at == 0:
                    put(at, channel, pitch, I_PAD, 14)
                else:
                    put(at, channel, pitch, 0, None, TONE_PORTAMENTO, 0xFF)
        for event in melody.split():
            pitch, row = event.split("@")
            at = start + int(row)
            if pitch == "off":
                put(at, VIBES, NOTE_OFF)
                put(at + ECHO_DELAY, ECHO, NOTE_OFF)
            else:
                put(at, VIBES, pitch, I_VIBES, 52)
                put(at + ECHO_DELAY, ECHO, pitch, I_VIBES, 18, SET_PANNING, ECHO_PANNING)
        for row in range(ROWS_PER_BAR):
            if not (last and row >= 12):
                put(start + row, SHAKER, "C5", I_SHAKER, SHAKER_VOLUMES[row])
        for row in BRUSH_ROWS:
            put(start + row, BRUSH, "C4", I_BRUSH, 30)
        if last:
            # The rest lets go on beat four (the brush's last sweep dies
            # before the bar ends), so that the piece starts again on a quiet
            # room.
            for channel in (EP1, EP2, EP3, BASS):
                put(start + 12, channel, NOTE_OFF)
    return rows


# ---------------------------------------------------------------------------
# The XM file.


def padded(text, size):
    return text.encode("ascii")[:size].ljust(size, b"\0")


def pack_pattern(rows):
    """Pattern data, packed as FastTracker 2 packs it: a flag byte naming
    the fields that follow, a lone 0x80 for an empty cell."""
    out = bytearray()
    for row in rows:
        for cell in row:
            fields = [cell.note, cell.instrument, cell.volume, cell.effect, cell.parameter]
            flags = 0x80
            for bit, value in enumerate(fields):
                if value:
                    flags |= 1 << bit
            out.append(flags)
            out.extend(value for value in fields if value)
    return bytes(out)


def pattern_chunk(rows):
    data = pack_pattern(rows)
    return struct.pack("<IBHH", 9, 0, len(rows), len(data)) + data


def instrument_chunk(instrument):
    pcm = to_pcm16(instrument.data)
    envelope = instrument.envelope
    points = b"".join(struct.pack("<HH", tick, level) for tick, level in envelope)
    volume_type = 0
    if envelope:
        volume_type |= 1
    if instrument.sustain is not None:
        volume_type |= 2
    vibrato_type, sweep, depth, rate = instrument.vibrato
    # The header's size, counted from its first field, as FastTracker 2
    # writes it (263 bytes); one sample, of a 40-byte header.
    header = struct.pack("<I22sBH", 263, padded(instrument.name, 22), 0, 1)
    header += struct.pack("<I", 40)
    header += bytes(96)  # every note plays sample 0
    header += points.ljust(48, b"\0")
    header += bytes(48)  # no panning envelope
    header += struct.pack(
        "<14BH",
        len(envelope),
        0,  # panning envelope points
        instrument.sustain or 0,
        0,  # volume loop start and end
        0,
        0,  # panning sustain, loop start and end
        0,
        0,
        volume_type,
        0,  # panning envelope type
        vibrato_type,
        sweep,
        depth,
        rate,
        instrument.fadeout,
    )
    header += bytes(263 - len(header))
    loop_type = 1 if instrument.loop_length else 0
    sample = struct.pack(
        "<IIIBbBBbB22s",
        2 * len(pcm),
        2 * instrument.loop_start,
        2 * instrument.loop_length,
        64,  # volume
        0,  # fine tune
        loop_type | 0x10,  # 16-bit samples
        instrument.panning,
        instrument.relative_note,
        0,
        padded(instrument.name, 22),
    )
    # Sample data as differences, each from the one before.
    deltas = bytearray()
    previous = 0
    for value in pcm:
        deltas += struct.pack("<h", ((value - previous + 32768) & 0xFFFF) - 32768)
        previous = value
    return header + sample + bytes(deltas)


def write_module(path):
    rows = build_song()
    pattern_rows = ROWS_PER_BAR * BARS_PER_PATTERN
    patterns = [rows[i : i + pattern_rows] for i in range(0, len(rows), pattern_rows)]
    order = bytes(range(len(patterns)))
    header = b"Extended Module: " + padded(TITLE, 20) + b"\x1a" + padded("tools/make_music.py", 20)
    header += struct.pack("<H", 0x0104)  # the format's version
    # The rest of the header's size, counted from here (276 bytes); the
    # orders, restarting at 0; the channels, patterns and instruments;
    # linear frequencies (flag 1); speed and tempo.
    header += struct.pack(
        "<IHHHHHHHH", 276, len(order), 0, CHANNELS, len(patterns), len(INSTRUMENTS), 1, SPEED, TEMPO
    )
    header += order.ljust(256, b"\0")
    body = b"".join(pattern_chunk(p) for p in patterns)
    body += b"".join(instrument_chunk(i) for i in INSTRUMENTS)
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as out:
        out.write(header + body)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "Music", "TableForTwo.xm")
    write_module(path)


if __name__ == "__main__":
    main()
