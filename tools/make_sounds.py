#!/usr/bin/env python3
"""Writes the game's sound recipes into content/audio/ (the engine's synthesiser renders them at load).

    python3 tools/make_sounds.py

Effects are layered tones and noise; the two music loops are written out from the chord charts and
melodies below, bar by bar, so a change of tune is a change of a few note names. Standard library only.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "content", "audio")


def env(attack=0.005, decay=0.0, sustain=1.0, release=0.01):
    return {"attack": attack, "decay": decay, "sustain": sustain, "release": release}


def layer(wave, duration, start=0.0, volume=1.0, frequency=None, frequency_end=None, envelope=None, seed=None, pan=0.0):
    l = {"wave": wave, "start": start, "duration": duration, "volume": volume}
    if pan:
        l["pan"] = pan
    if frequency is not None:
        l["frequency"] = frequency
    if frequency_end is not None:
        l["frequencyEnd"] = frequency_end
    if envelope:
        l["envelope"] = envelope
    if seed is not None:
        l["seed"] = seed
    return l


NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(name):
    """Note name to frequency (A4 = 440 Hz), for effects written with pitches."""
    semi = NOTE[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semi, rest = semi + 1, rest[1:]
    elif rest[0] == "b":
        semi, rest = semi - 1, rest[1:]
    return round(440.0 * 2 ** ((semi + 12 * (int(rest) - 4)) / 12.0), 2)


# ---------------------------------------------------------------------------------------------
# Effects (slots of the gameplay and interface sources)

EFFECTS = {
    # Take-off: a puff of air at the push, then a reversed cymbal swelling as the body rises.
    "takeoff": {"layers": [
        layer("noise", 0.3, volume=0.01, envelope=env(0.02, 0.1, 0.3, 0.15), seed=7),
        layer("sine", 0.25, volume=0.008, frequency=260, frequency_end=820, envelope=env(0.02, 0.1, 0.5, 0.12)),
    ], "music": {"tempo": 120, "loop": False, "voices": [
        {"instrument": 119, "wave": "noise", "volume": 1.0, "velocity": 127, "envelope": env(0.3, 0.0, 1.0, 0.1),
         "notes": [["C5", 0.8]]},
    ]}},
    # Fall: a heavy body hitting the ground and a sinking "wah".
    "fall": {"layers": [
        layer("sine", 0.35, volume=0.7, frequency=150, frequency_end=45, envelope=env(0.002, 0.2, 0.3, 0.12)),
        layer("noise", 0.14, volume=0.5, envelope=env(0.002, 0.06, 0.2, 0.07), seed=11),
        layer("triangle", 0.55, start=0.08, volume=0.28, frequency=hz("E4"), frequency_end=hz("A3"),
              envelope=env(0.02, 0.2, 0.6, 0.2)),
        layer("triangle", 0.5, start=0.12, volume=0.18, frequency=hz("C4"), frequency_end=hz("F3"),
              envelope=env(0.02, 0.2, 0.5, 0.2)),
    ]},
    # Landing on the feet: a short, soft thud, its scuff spread wide.
    "landing": {"layers": [
        layer("sine", 0.2, volume=0.7, frequency=130, frequency_end=70, envelope=env(0.002, 0.08, 0.3, 0.08)),
        layer("noise", 0.09, volume=0.22, envelope=env(0.001, 0.04, 0.2, 0.04), seed=3, pan=-0.7),
        layer("noise", 0.09, volume=0.22, envelope=env(0.001, 0.04, 0.2, 0.04), seed=4, pan=0.7),
    ]},
    # Landing in the zone: the thud and a bright arpeggio rising from left to right.
    "landing_zone": {"layers": [
        layer("sine", 0.2, volume=0.6, frequency=130, frequency_end=70, envelope=env(0.002, 0.08, 0.3, 0.08)),
        layer("noise", 0.09, volume=0.18, envelope=env(0.001, 0.04, 0.2, 0.04), seed=3, pan=-0.7),
        layer("noise", 0.09, volume=0.18, envelope=env(0.001, 0.04, 0.2, 0.04), seed=4, pan=0.7),
    ] + [
        layer("triangle", 0.32 if i < 3 else 0.6, start=0.06 + 0.07 * i, volume=0.32, frequency=hz(n),
              envelope=env(0.005, 0.1, 0.5, 0.18), pan=-0.45 + 0.3 * i)
        for i, n in enumerate(["C5", "E5", "G5", "C6"])
    ] + [layer("sine", 0.6, start=0.27, volume=0.12, frequency=hz("E6"), envelope=env(0.01, 0.2, 0.3, 0.3), pan=0.5)]},
    # End of a level that was lost: a short phrase on a rising line, closing on a full chord.
    "level_end": {"layers": [
        layer("square", 0.14, start=0.0, volume=0.12, frequency=hz("G4"), envelope=env(0.005, 0.05, 0.7, 0.04)),
        layer("square", 0.14, start=0.15, volume=0.12, frequency=hz("C5"), envelope=env(0.005, 0.05, 0.7, 0.04)),
        layer("square", 0.14, start=0.30, volume=0.12, frequency=hz("E5"), envelope=env(0.005, 0.05, 0.7, 0.04)),
        layer("square", 0.9, start=0.45, volume=0.13, frequency=hz("G5"), envelope=env(0.005, 0.2, 0.6, 0.4)),
        layer("triangle", 1.1, start=0.45, volume=0.25, frequency=hz("C4"), envelope=env(0.01, 0.2, 0.7, 0.5)),
        layer("triangle", 1.1, start=0.45, volume=0.22, frequency=hz("E4"), envelope=env(0.01, 0.2, 0.7, 0.5)),
        layer("triangle", 1.1, start=0.45, volume=0.22, frequency=hz("G4"), envelope=env(0.01, 0.2, 0.7, 0.5)),
        layer("sine", 1.1, start=0.45, volume=0.3, frequency=hz("C3"), envelope=env(0.01, 0.3, 0.6, 0.5)),
        layer("noise", 0.5, start=0.45, volume=0.06, envelope=env(0.01, 0.2, 0.1, 0.2), seed=21),
    ]},
    # Coin: two quick bell notes, the second ringing on, sparkling from left to right.
    "coin": {"layers": [
        layer("square", 0.08, volume=0.18, frequency=hz("B5"), envelope=env(0.002, 0.02, 0.8, 0.01), pan=-0.35),
        layer("square", 0.42, start=0.08, volume=0.18, frequency=hz("E6"), envelope=env(0.002, 0.12, 0.35, 0.25), pan=0.3),
        layer("sine", 0.42, start=0.08, volume=0.2, frequency=hz("E7"), envelope=env(0.002, 0.1, 0.2, 0.25), pan=0.6),
    ]},
    # A classic level completed: a brass fanfare, a timpani roll and the crowd's applause.
    "level_completed": {"music": {"tempo": 132, "loop": False, "voices": [
        {"instrument": 61, "wave": "square", "volume": 0.9, "velocity": 104, "pan": -0.2,
         "envelope": env(0.01, 0.05, 0.7, 0.05),
         "notes": [["G4", 0.5], ["C5", 0.5], ["E5", 0.5], ["G5", 2.5, 116], ["-", 2]]},
        {"instrument": 61, "wave": "square", "volume": 0.8, "velocity": 96, "pan": 0.2,
         "envelope": env(0.01, 0.05, 0.7, 0.05),
         "notes": [["-", 1.5], ["E4", 2.5], ["-", 2]]},
        {"instrument": 47, "wave": "sine", "volume": 0.8, "velocity": 100,
         "notes": [["C3", 0.5], ["G2", 0.5], ["C3", 0.5], ["C2", 2.5, 120], ["-", 2]]},
        {"instrument": 126, "wave": "noise", "volume": 0.75, "velocity": 100, "envelope": env(0.3, 0.5, 0.6, 0.8),
         "notes": [["-", 1.5], ["C4", 4.5]]},
    ]}},
    # Interface select, plus and minus buttons: a short soft click.
    "ui_select": {"layers": [
        layer("sine", 0.06, volume=0.45, frequency=1250, frequency_end=900, envelope=env(0.001, 0.03, 0.3, 0.02)),
        layer("triangle", 0.035, volume=0.2, frequency=2400, envelope=env(0.001, 0.015, 0.2, 0.015)),
    ]},
    # Purchase: coins rattling into the till and a bright confirming chime.
    "purchase": {"layers": [
        layer("noise", 0.05, start=0.00, volume=0.18, envelope=env(0.001, 0.02, 0.2, 0.02), seed=5),
        layer("noise", 0.05, start=0.06, volume=0.15, envelope=env(0.001, 0.02, 0.2, 0.02), seed=9),
        layer("triangle", 0.12, start=0.02, volume=0.3, frequency=hz("E5"), envelope=env(0.003, 0.04, 0.6, 0.05)),
        layer("triangle", 0.12, start=0.12, volume=0.3, frequency=hz("A5"), envelope=env(0.003, 0.04, 0.6, 0.05)),
        layer("sine", 0.6, start=0.22, volume=0.35, frequency=hz("C#6"), envelope=env(0.003, 0.15, 0.35, 0.35)),
        layer("sine", 0.6, start=0.22, volume=0.15, frequency=hz("E6"), envelope=env(0.003, 0.15, 0.3, 0.35)),
    ]},
}


# ---------------------------------------------------------------------------------------------
# Music: note charts played by General MIDI instruments from the soundfont. Each voice also names
# the synthesiser's wave that stands in for it when no soundfont is installed.

# General MIDI programs (0-based) and the waves that stand in for them.
PIANO, E_PIANO, CELESTA, GLOCKENSPIEL, VIBES, MARIMBA, TUBULAR_BELLS = 0, 4, 8, 9, 11, 12, 14
ACCORDION, NYLON_GUITAR, STEEL_GUITAR, MUTED_GUITAR = 21, 24, 25, 28
ACOUSTIC_BASS, FINGER_BASS, PICKED_BASS, SLAP_BASS = 32, 33, 34, 36
VIOLIN, CELLO, PIZZICATO, HARP, STRINGS, SLOW_STRINGS, CHOIR = 40, 42, 45, 46, 48, 49, 52
TRUMPET, MUTED_TRUMPET, BRASS, ALTO_SAX, CLARINET, PICCOLO, FLUTE, WHISTLE = 56, 59, 61, 65, 71, 72, 73, 78
WARM_PAD, REVERSE_CYMBAL, APPLAUSE = 89, 119, 126


def bars(*bar_lists, beats=4):
    """Concatenates bars of [pitch, beats(, velocity)] notes, checking every bar holds `beats` beats."""
    out = []
    for i, bar in enumerate(bar_lists):
        total = sum(note[1] for note in bar)
        if abs(total - beats) > 1e-9:
            raise ValueError("bar %d has %s beats, not %s" % (i + 1, total, beats))
        out += [list(note) for note in bar]
    return out


def n(text):
    """"B4:1 D5:.5:90 -:1" -> a bar of notes (pitch:beats or pitch:beats:velocity)."""
    bar = []
    for tok in text.split():
        parts = tok.split(":")
        note = [parts[0], float(parts[1])]
        if len(parts) == 3:
            note.append(int(parts[2]))
        bar.append(note)
    return bar


def per_bar(chords, make, beats=4):
    return bars(*[make(c) for c in chords], beats=beats)


def up(p, octaves=1):
    return p[:-1] + str(int(p[-1]) + octaves)


def voice(instrument, wave, volume, notes, pan=0.0, velocity=None, envelope=None):
    v = {"instrument": instrument, "wave": wave, "volume": volume, "notes": notes}
    if pan:
        v["pan"] = pan
    if velocity:
        v["velocity"] = velocity
    if envelope:
        v["envelope"] = envelope
    return v


def drums(volume, notes, velocity=None):
    v = {"drums": True, "volume": volume, "notes": notes}
    if velocity:
        v["velocity"] = velocity
    return v


def beat_pattern(text, count, beats=4):
    return bars(*[n(text)] * count, beats=beats)


PLUCK = env(0.004, 0.12, 0.25, 0.05)
LEAD = env(0.01, 0.05, 0.8, 0.06)
PAD = env(0.45, 0.3, 0.8, 0.5)

# Hills: bright and bouncy, G major, 16 bars at 126: a flute over strummed steel guitar and a
# walking acoustic bass, glockenspiel sparkle on the turnarounds.
HILLS_CHORDS = ["G", "D", "Em", "C", "G", "D", "C", "D"] * 2
HILLS_TONES = {"G": ["G3", "B3", "D4"], "D": ["F#3", "A3", "D4"], "Em": ["G3", "B3", "E4"], "C": ["G3", "C4", "E4"]}
HILLS_BASS = {"G": ("G2", "D3", "G3"), "D": ("D2", "A2", "D3"), "Em": ("E2", "B2", "E3"), "C": ("C2", "G2", "C3")}
HILLS_MELODY = bars(
    n("B4:1 D5:.5 G5:.5 F#5:1 D5:1"), n("A4:1 D5:.5 F#5:.5 E5:1 D5:1"),
    n("E5:.5 F#5:.5 G5:1 B4:1 E5:1"), n("G5:1.5 E5:.5 D5:1 C5:1"),
    n("B4:.5 C5:.5 D5:1 G5:1 B5:1"), n("A5:1.5 F#5:.5 D5:1 A4:1"),
    n("G5:.5 E5:.5 C5:1 E5:.5 G5:.5 C6:1"), n("B5:1 A5:1 F#5:1 -:1"),
    n("D5:.5 G5:.5 B5:1 A5:.5 G5:.5 D5:1"), n("F#5:1 A5:1 D6:1 A5:1"),
    n("G5:.5 F#5:.5 E5:1 B4:.5 E5:.5 G5:1"), n("E5:1 G5:1 C6:1 B5:1"),
    n("D6:1.5 B5:.5 G5:1 D5:1"), n("F#5:1 E5:.5 D5:.5 A4:1 D5:1"),
    n("E5:1 C5:.5 E5:.5 G5:1 E5:1"), n("D5:2 -:1 D5:.5 F#5:.5"),
)


def hills():
    def bass(c):
        root, fifth, octave = HILLS_BASS[c]
        return [[root, 1, 100], [root, .5, 80], [fifth, .5, 90], [octave, 1, 96], [fifth, 1, 86]]

    def strum(k):
        # Down-up strums on the off-beats, accented on two and four.
        return lambda c: [["-", .5], [HILLS_TONES[c][k], .5, 92], ["-", .5], [HILLS_TONES[c][k], .5, 70]] * 2

    def sparkle(i_c):
        i, c = i_c
        if i % 4 != 3:
            return [["-", 4]]
        t = [up(p, 2) for p in HILLS_TONES[c]]
        return [["-", 2], [t[0], .5, 70], [t[1], .5, 76], [t[2], 1, 84]]

    voices = [
        voice(FLUTE, "triangle", 0.85, HILLS_MELODY, pan=0.1, velocity=100, envelope=LEAD),
        voice(ACOUSTIC_BASS, "triangle", 0.9, per_bar(HILLS_CHORDS, bass), envelope=env(0.005, 0.15, 0.6, 0.05)),
    ] + [voice(STEEL_GUITAR, "square", 0.55, per_bar(HILLS_CHORDS, strum(k)), pan=-0.45 + 0.1 * k, envelope=PLUCK)
         for k in range(3)] + [
        voice(GLOCKENSPIEL, "sine", 0.5, bars(*[sparkle(x) for x in enumerate(HILLS_CHORDS)]), pan=0.45,
              envelope=env(0.002, 0.2, 0.2, 0.1)),
        # Kick on one and three, snare on two and four, shaker on every eighth.
        drums(0.8, beat_pattern("kick:1:110 -:1 kick:1:100 -:.5 kick:.5:80", 16)),
        drums(0.8, beat_pattern("-:1 snare:1:96 -:1 snare:1:104", 16)),
        drums(0.8, beat_pattern("shaker:.5:80 shaker:.5:56 " * 4, 16)),
    ]
    return {"music": {"tempo": 126, "voices": voices}}


# Menu: calm and warm, F major, 8 bars at 88: a piano tune over a harp arpeggio, a warm string
# pad and a round acoustic bass.
MENU_CHORDS = ["F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C"]
MENU_TONES = {"F": ["F3", "A3", "C4", "E4"], "Dm": ["D3", "F3", "A3", "C4"], "Bb": ["Bb2", "D3", "F3", "A3"],
              "C": ["C3", "E3", "G3", "Bb3"], "Gm": ["G2", "Bb2", "D3", "F3"]}
MENU_MELODY = bars(
    n("C5:1.5 A4:.5 F5:2"), n("E5:1 D5:1 A4:2"), n("D5:1.5 F5:.5 Bb5:1 A5:1"), n("G5:3 -:1"),
    n("A5:1.5 G5:.5 F5:1 C5:1"), n("D5:1 E5:1 F5:1 A5:1"), n("Bb5:1.5 A5:.5 G5:1 D5:1"), n("E5:2 G5:1 -:1"),
)


def menu():
    def arpeggio(c):
        t = [up(p) for p in MENU_TONES[c]]
        return [[p, .5, v] for p, v in zip((t[0], t[1], t[2], t[3], t[2], t[1], t[0], t[1]),
                                            (84, 64, 70, 76, 66, 60, 72, 60))]

    def pad(k):
        return lambda c: [[MENU_TONES[c][k + 1], 4]]

    def bass(c):
        root = MENU_TONES[c][0]
        low = root[:-1] + str(int(root[-1]) - 1) if int(root[-1]) >= 3 else root
        return [[low, 3, 92], [root, 1, 76]]

    voices = [
        voice(PIANO, "sine", 0.85, MENU_MELODY, pan=0.1, velocity=88, envelope=env(0.03, 0.1, 0.8, 0.2)),
        voice(HARP, "triangle", 0.7, per_bar(MENU_CHORDS, arpeggio), pan=-0.2, envelope=env(0.004, 0.25, 0.2, 0.1)),
        voice(ACOUSTIC_BASS, "triangle", 0.8, per_bar(MENU_CHORDS, bass), envelope=env(0.02, 0.3, 0.6, 0.3)),
    ] + [voice(WARM_PAD if k == 1 else SLOW_STRINGS, "sine", 0.42, per_bar(MENU_CHORDS, pad(k)), pan=(k - 1) * 0.5,
               velocity=70, envelope=PAD) for k in range(3)] + [
        drums(0.6, beat_pattern("-:.5 shaker:.5:60 -:.5 shaker:.5:48 -:.5 shaker:.5:60 -:.5 shaker:.5:48", 8)),
    ]
    return {"music": {"tempo": 88, "voices": voices}}


# City rooftops: night-time groove, A minor (Dorian colour), 16 bars at 100: electric piano
# chords off the beat, a slapped bass line, muted trumpet answering an alto sax, claps and hats.
CITY_CHORDS = ["Am7", "D9", "Am7", "D9", "Fmaj7", "E7", "Am7", "E7"] * 2
CITY_TONES = {"Am7": ["G3", "C4", "E4"], "D9": ["F#3", "C4", "E4"], "Fmaj7": ["A3", "C4", "E4"],
              "E7": ["G#3", "D4", "E4"]}
CITY_ROOT = {"Am7": ("A1", "A2", "E2"), "D9": ("D2", "D3", "A2"), "Fmaj7": ("F1", "F2", "C2"), "E7": ("E1", "E2", "B1")}
CITY_SAX = bars(
    n("-:1 E5:.5 G5:.5 A5:1 G5:.5 E5:.5"), n("F#5:1.5 E5:.5 D5:1 -:1"),
    n("-:1 E5:.5 G5:.5 A5:.5 C6:.5 B5:.5 A5:.5"), n("G5:2 F#5:1 -:1"),
    n("-:.5 A5:.5 G5:.5 E5:.5 F5:1 E5:1"), n("D5:1 E5:.5 G#5:.5 B5:2"),
    n("A5:1.5 G5:.5 E5:1 D5:.5 C5:.5"), n("B4:2 -:2"),
    n("-:1 C6:.5 B5:.5 A5:1 G5:1"), n("F#5:.5 A5:.5 F#5:.5 E5:.5 D5:2"),
    n("-:1 E5:.5 G5:.5 A5:1 C6:1"), n("D6:1.5 C6:.5 A5:1 -:1"),
    n("C6:1 A5:.5 F5:.5 E5:1 C5:1"), n("D5:1 E5:1 G#5:1 B5:1"),
    n("A5:1.5 E5:.5 G5:.5 F#5:.5 E5:1"), n("-:4"),
)
CITY_TRUMPET = bars(*([n("-:4")] * 7 + [n("-:2 E5:.5:90 G#5:.5:90 B5:1:96")] +
                      [n("-:4")] * 7 + [n("-:1 E5:.5:96 A5:.5:96 C6:.5:100 B5:.5:96 A5:1:104")]))


def city():
    def keys(c):
        return [["-", .5], [c, .5, 86], ["-", 1], ["-", .5], [c, .5, 74], [c, 1, 90]]

    def bass(c):
        low, octave, fifth = CITY_ROOT[c]
        return [[low, .75, 110], [low, .25, 70], [octave, .5, 104], ["-", .5], [fifth, .5, 90], [low, .5, 96],
                [octave, .5, 108], [fifth, .5, 84]]

    voices = [
        voice(ALTO_SAX, "saw", 0.75, CITY_SAX, pan=0.2, velocity=96, envelope=LEAD),
        voice(MUTED_TRUMPET, "square", 0.6, CITY_TRUMPET, pan=-0.4, envelope=LEAD),
        voice(SLAP_BASS, "square", 0.85, per_bar(CITY_CHORDS, bass), envelope=env(0.003, 0.1, 0.5, 0.04)),
    ] + [voice(E_PIANO, "triangle", 0.6, per_bar(CITY_CHORDS, lambda c, k=k: keys(CITY_TONES[c][k])),
               pan=-0.2 + 0.2 * k, envelope=PLUCK) for k in range(3)] + [
        drums(0.85, beat_pattern("kick:.75:116 kick:.25:80 -:1 -:.5 kick:.5:100 -:1", 16)),
        drums(0.85, beat_pattern("-:1 clap:1:100 -:1 clap:1:108", 16)),
        drums(0.75, beat_pattern("hat:.5:84 openhat:.5:70 hat:.5:80 hat:.5:60 hat:.5:84 openhat:.5:70 hat:.5:80 hat:.5:60", 16)),
    ]
    return {"music": {"tempo": 100, "voices": voices}}


# Snowy mountains: still and crystalline, D minor in three-four, 16 bars at 84: celesta and a
# piccolo over slow strings and a choir, a cello walking below, a triangle ringing on the ones.
MOUNTAIN_CHORDS = ["Dm", "Bb", "F", "C", "Dm", "Gm", "A", "A"] * 2
MOUNTAIN_TONES = {"Dm": ["D4", "F4", "A4"], "Bb": ["D4", "F4", "Bb4"], "F": ["C4", "F4", "A4"], "C": ["C4", "E4", "G4"],
                  "Gm": ["D4", "G4", "Bb4"], "A": ["C#4", "E4", "A4"]}
MOUNTAIN_CELLO = {"Dm": "D2", "Bb": "Bb1", "F": "F2", "C": "C2", "Gm": "G2", "A": "A1"}
MOUNTAIN_MELODY = bars(
    n("A5:2 D6:1"), n("F5:1.5 G5:.5 F5:1"), n("C6:2 A5:1"), n("G5:3"),
    n("A5:1 F5:1 D5:1"), n("Bb5:1.5 A5:.5 G5:1"), n("E5:1 A5:1 C#6:1"), n("A5:3"),
    n("D6:1 C6:1 A5:1"), n("Bb5:2 F5:1"), n("A5:1 C6:1 F6:1"), n("E6:2 C6:1"),
    n("D6:1.5 E6:.5 F6:1"), n("G6:1 F6:1 D6:1"), n("E6:1 C#6:1 A5:1"), n("D6:3"),
    beats=3)


def mountains():
    def celesta(c):
        t = [up(p) for p in MOUNTAIN_TONES[c]]
        return [[t[0], 1, 70], [t[1], 1, 62], [t[2], 1, 66]]

    def pad(k):
        return lambda c: [[MOUNTAIN_TONES[c][k], 3]]

    def cello(c):
        root = MOUNTAIN_CELLO[c]
        return [[root, 2, 84], [up(root), 1, 70]]

    voices = [
        voice(PICCOLO, "sine", 0.6, MOUNTAIN_MELODY, pan=0.15, velocity=80, envelope=env(0.04, 0.1, 0.8, 0.2)),
        voice(CELESTA, "sine", 0.7, per_bar(MOUNTAIN_CHORDS, celesta, beats=3), pan=-0.4,
              envelope=env(0.002, 0.3, 0.1, 0.2)),
        voice(CELLO, "triangle", 0.7, per_bar(MOUNTAIN_CHORDS, cello, beats=3), pan=-0.1,
              envelope=env(0.08, 0.2, 0.7, 0.3)),
        voice(SLOW_STRINGS, "sine", 0.55, per_bar(MOUNTAIN_CHORDS, pad(0), beats=3), pan=-0.5, velocity=70, envelope=PAD),
        voice(SLOW_STRINGS, "sine", 0.55, per_bar(MOUNTAIN_CHORDS, pad(2), beats=3), pan=0.5, velocity=70, envelope=PAD),
        voice(CHOIR, "sine", 0.45, per_bar(MOUNTAIN_CHORDS, pad(1), beats=3), velocity=64, envelope=PAD),
        drums(0.6, beat_pattern("triangle:1:70 -:1 triangleshort:1:44", 16, beats=3)),
        drums(0.6, beat_pattern("tomlow:1:64 -:2", 16, beats=3)),
    ]
    return {"music": {"tempo": 84, "voices": voices}}


# Seaside harbour: a lilting dockside jig, D major in six-eight (felt in two), 16 bars at 168
# eighths: accordion and fiddle trading the tune, nylon guitar on the off-beats, a low tom for
# the bodhran and a tambourine.
HARBOUR_CHORDS = ["D", "G", "D", "A", "D", "G", "A", "D"] * 2
HARBOUR_TONES = {"D": ["F#3", "A3", "D4"], "G": ["G3", "B3", "D4"], "A": ["E3", "A3", "C#4"]}
HARBOUR_ROOT = {"D": ("D2", "A2"), "G": ("G2", "D3"), "A": ("A1", "E2")}
HARBOUR_TUNE = bars(
    n("A4:1 D5:1 F#5:1 E5:2 D5:1"), n("B4:1 D5:1 G5:1 F#5:2 E5:1"),
    n("F#5:1 E5:1 D5:1 A4:1 F#4:1 A4:1"), n("E5:3 C#5:2 A4:1"),
    n("A4:1 D5:1 F#5:1 A5:2 F#5:1"), n("G5:1 F#5:1 E5:1 D5:1 B4:1 G4:1"),
    n("A4:1 C#5:1 E5:1 G5:2 E5:1"), n("D5:3 -:3"),
    n("F#5:1 A5:1 F#5:1 D5:2 A4:1"), n("B4:1 G5:1 B5:1 A5:2 G5:1"),
    n("F#5:1 D5:1 F#5:1 A5:1 F#5:1 D5:1"), n("C#5:1 E5:1 A5:1 E5:3"),
    n("D6:2 A5:1 F#5:2 D5:1"), n("G5:1 B5:1 G5:1 E5:1 D5:1 B4:1"),
    n("A4:1 C#5:1 E5:1 A5:1 G5:1 E5:1"), n("D5:3 -:1 C#5:1 E5:1"),
    beats=6)


def harbour():
    # The accordion plays the first and last four bars, the fiddle the middle eight.
    beats_seen, accordion, fiddle = 0.0, [], []
    for note in HARBOUR_TUNE:
        bar = int(beats_seen // 6)
        mine = bar < 4 or bar >= 12
        accordion.append(note if mine else ["-", note[1]])
        fiddle.append(["-", note[1]] if mine else note)
        beats_seen += note[1]

    def guitar(c):
        t = HARBOUR_TONES[c]
        return [["-", 1], [t[1], 1, 80], [t[2], 1, 70], ["-", 1], [t[1], 1, 80], [t[2], 1, 70]]

    def bass(c):
        root, fifth = HARBOUR_ROOT[c]
        return [[root, 2, 96], [fifth, 1, 80], [root, 2, 92], [fifth, 1, 76]]

    voices = [
        voice(ACCORDION, "square", 0.7, accordion, pan=-0.25, velocity=92, envelope=LEAD),
        voice(VIOLIN, "saw", 0.7, fiddle, pan=0.25, velocity=96, envelope=LEAD),
        voice(WHISTLE, "sine", 0.35, [[up(p) if p != "-" else p, b] + rest for p, b, *rest in HARBOUR_TUNE], pan=0.4,
              velocity=64, envelope=LEAD),
        voice(NYLON_GUITAR, "triangle", 0.7, per_bar(HARBOUR_CHORDS, guitar, beats=6), pan=-0.45, envelope=PLUCK),
        voice(ACOUSTIC_BASS, "triangle", 0.85, per_bar(HARBOUR_CHORDS, bass, beats=6), envelope=env(0.005, 0.15, 0.6, 0.05)),
        drums(0.75, beat_pattern("tomlow:1:104 -:1 tomlow:1:64 tommid:1:88 -:1 tomlow:1:60", 16, beats=6)),
        drums(0.65, beat_pattern("-:1 tambourine:1:70 tambourine:1:50 -:1 tambourine:1:70 tambourine:1:50", 16, beats=6)),
    ]
    return {"music": {"tempo": 168, "voices": voices}}


def write(name, recipe):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".json")
    with open(path, "w") as f:
        json.dump(recipe, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


def main():
    for name, recipe in EFFECTS.items():
        write(name, recipe)
    write("music_menu", menu())
    write("music_hills", hills())
    write("music_city", city())
    write("music_mountains", mountains())
    write("music_harbour", harbour())


if __name__ == "__main__":
    main()
