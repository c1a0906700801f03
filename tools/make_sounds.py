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


def layer(wave, duration, start=0.0, volume=1.0, frequency=None, frequency_end=None, envelope=None, seed=None):
    l = {"wave": wave, "start": start, "duration": duration, "volume": volume}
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
    # Take-off: a rush of air rising with the body.
    "takeoff": {"gain": 0.9, "layers": [
        layer("noise", 0.38, volume=0.45, envelope=env(0.04, 0.12, 0.35, 0.2), seed=7),
        layer("sine", 0.30, volume=0.35, frequency=260, frequency_end=820, envelope=env(0.02, 0.1, 0.5, 0.15)),
        layer("triangle", 0.22, start=0.04, volume=0.15, frequency=520, frequency_end=1300, envelope=env(0.01, 0.08, 0.4, 0.1)),
    ]},
    # Fall: a heavy body hitting the ground and a sinking "wah".
    "fall": {"gain": 0.8, "layers": [
        layer("sine", 0.35, volume=0.7, frequency=150, frequency_end=45, envelope=env(0.002, 0.2, 0.3, 0.12)),
        layer("noise", 0.14, volume=0.5, envelope=env(0.002, 0.06, 0.2, 0.07), seed=11),
        layer("triangle", 0.55, start=0.08, volume=0.28, frequency=hz("E4"), frequency_end=hz("A3"),
              envelope=env(0.02, 0.2, 0.6, 0.2)),
        layer("triangle", 0.5, start=0.12, volume=0.18, frequency=hz("C4"), frequency_end=hz("F3"),
              envelope=env(0.02, 0.2, 0.5, 0.2)),
    ]},
    # Landing on the feet: a short, soft thud.
    "landing": {"gain": 0.9, "layers": [
        layer("sine", 0.2, volume=0.7, frequency=130, frequency_end=70, envelope=env(0.002, 0.08, 0.3, 0.08)),
        layer("noise", 0.09, volume=0.3, envelope=env(0.001, 0.04, 0.2, 0.04), seed=3),
    ]},
    # Landing in the zone: the thud and a bright rising arpeggio.
    "landing_zone": {"gain": 0.85, "layers": [
        layer("sine", 0.2, volume=0.6, frequency=130, frequency_end=70, envelope=env(0.002, 0.08, 0.3, 0.08)),
        layer("noise", 0.09, volume=0.25, envelope=env(0.001, 0.04, 0.2, 0.04), seed=3),
    ] + [
        layer("triangle", 0.32 if i < 3 else 0.6, start=0.06 + 0.07 * i, volume=0.32, frequency=hz(n),
              envelope=env(0.005, 0.1, 0.5, 0.18))
        for i, n in enumerate(["C5", "E5", "G5", "C6"])
    ] + [layer("sine", 0.6, start=0.27, volume=0.12, frequency=hz("E6"), envelope=env(0.01, 0.2, 0.3, 0.3))]},
    # End of a level: a short fanfare on a rising line, closing on a full chord.
    "level_end": {"gain": 0.8, "layers": [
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
    # Coin: two quick bell notes, the second ringing on.
    "coin": {"gain": 1.3, "layers": [
        layer("square", 0.08, volume=0.18, frequency=hz("B5"), envelope=env(0.002, 0.02, 0.8, 0.01)),
        layer("square", 0.42, start=0.08, volume=0.18, frequency=hz("E6"), envelope=env(0.002, 0.12, 0.35, 0.25)),
        layer("sine", 0.42, start=0.08, volume=0.2, frequency=hz("E7"), envelope=env(0.002, 0.1, 0.2, 0.25)),
    ]},
    # Interface select, plus and minus buttons: a short soft click.
    "ui_select": {"gain": 0.8, "layers": [
        layer("sine", 0.06, volume=0.45, frequency=1250, frequency_end=900, envelope=env(0.001, 0.03, 0.3, 0.02)),
        layer("triangle", 0.035, volume=0.2, frequency=2400, envelope=env(0.001, 0.015, 0.2, 0.015)),
    ]},
    # Purchase: coins rattling into the till and a bright confirming chime.
    "purchase": {"gain": 0.8, "layers": [
        layer("noise", 0.05, start=0.00, volume=0.18, envelope=env(0.001, 0.02, 0.2, 0.02), seed=5),
        layer("noise", 0.05, start=0.06, volume=0.15, envelope=env(0.001, 0.02, 0.2, 0.02), seed=9),
        layer("triangle", 0.12, start=0.02, volume=0.3, frequency=hz("E5"), envelope=env(0.003, 0.04, 0.6, 0.05)),
        layer("triangle", 0.12, start=0.12, volume=0.3, frequency=hz("A5"), envelope=env(0.003, 0.04, 0.6, 0.05)),
        layer("sine", 0.6, start=0.22, volume=0.35, frequency=hz("C#6"), envelope=env(0.003, 0.15, 0.35, 0.35)),
        layer("sine", 0.6, start=0.22, volume=0.15, frequency=hz("E6"), envelope=env(0.003, 0.15, 0.3, 0.35)),
    ]},
}


# ---------------------------------------------------------------------------------------------
# Music


def bars(*bar_lists):
    """Concatenates bars of [pitch, beats] notes, checking every bar holds four beats."""
    out = []
    for i, bar in enumerate(bar_lists):
        total = sum(b for _, b in bar)
        if abs(total - 4) > 1e-9:
            raise ValueError("bar %d has %s beats" % (i + 1, total))
        out += [[p, b] for p, b in bar]
    return out


def n(text):
    """"B4:1 D5:.5 -:1" -> a bar of notes."""
    bar = []
    for tok in text.split():
        p, b = tok.split(":")
        bar.append([p, float(b)])
    return bar


def per_bar(chords, make):
    return bars(*[make(c) for c in chords])


def voice(wave, volume, envelope, notes):
    return {"wave": wave, "volume": volume, "envelope": envelope, "notes": notes}


# Hills: bright and bouncy, G major, 16 bars.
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
        return [[root, 1], [root, .5], [fifth, .5], [octave, 1], [fifth, 1]]

    def stab(k):
        return lambda c: [["-", .5], [HILLS_TONES[c][k], .5]] * 4

    pluck = env(0.004, 0.12, 0.25, 0.05)
    voices = [
        voice("triangle", 0.26, env(0.01, 0.05, 0.8, 0.06), HILLS_MELODY),
        voice("sine", 0.1, env(0.02, 0.05, 0.7, 0.08), [[p if p == "-" else p[:-1] + str(int(p[-1]) + 1), b]
                                                         for p, b in HILLS_MELODY]),  # an octave above, faint
        voice("triangle", 0.3, env(0.005, 0.15, 0.6, 0.05), per_bar(HILLS_CHORDS, bass)),
    ] + [voice("square", 0.035, pluck, per_bar(HILLS_CHORDS, stab(k))) for k in range(3)] + [
        # Kick on one and three, snare on two and four, hats on every eighth.
        voice("sine", 0.42, env(0.002, 0.13, 0.0, 0.01), bars(*[n("C2:1 -:1 C2:1 -:.5 C2:.5")] * 16)),
        voice("noise", 0.13, env(0.001, 0.09, 0.0, 0.01), bars(*[n("-:1 C4:1 -:1 C4:1")] * 16)),
        voice("noise", 0.04, env(0.001, 0.025, 0.0, 0.005), bars(*[n(" ".join(["C4:.5"] * 8))] * 16)),
    ]
    return {"gain": 0.9, "music": {"tempo": 126, "voices": voices}}


# Menu: calm and warm, F major, 8 bars, a slow pad under a plucked arpeggio.
MENU_CHORDS = ["F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C"]
MENU_TONES = {"F": ["F3", "A3", "C4", "E4"], "Dm": ["D3", "F3", "A3", "C4"], "Bb": ["Bb2", "D3", "F3", "A3"],
              "C": ["C3", "E3", "G3", "Bb3"], "Gm": ["G2", "Bb2", "D3", "F3"]}
MENU_MELODY = bars(
    n("C5:1.5 A4:.5 F5:2"), n("E5:1 D5:1 A4:2"), n("D5:1.5 F5:.5 Bb5:1 A5:1"), n("G5:3 -:1"),
    n("A5:1.5 G5:.5 F5:1 C5:1"), n("D5:1 E5:1 F5:1 A5:1"), n("Bb5:1.5 A5:.5 G5:1 D5:1"), n("E5:2 G5:1 -:1"),
)


def up(p, octaves=1):
    return p[:-1] + str(int(p[-1]) + octaves)


def menu():
    def arpeggio(c):
        t = [up(p) for p in MENU_TONES[c]]
        return [[p, .5] for p in (t[0], t[1], t[2], t[3], t[2], t[1], t[0], t[1])]

    def pad(k):
        return lambda c: [[MENU_TONES[c][k + 1], 4]]

    def bass(c):
        root = MENU_TONES[c][0]
        low = root[:-1] + str(int(root[-1]) - 1) if int(root[-1]) >= 3 else root
        return [[low, 3], [root, 1]]

    voices = [
        voice("sine", 0.3, env(0.03, 0.1, 0.8, 0.2), MENU_MELODY),
        voice("triangle", 0.1, env(0.004, 0.25, 0.2, 0.1), per_bar(MENU_CHORDS, arpeggio)),
        voice("triangle", 0.26, env(0.02, 0.3, 0.6, 0.3), per_bar(MENU_CHORDS, bass)),
    ] + [voice("sine", 0.07, env(0.45, 0.3, 0.8, 0.5), per_bar(MENU_CHORDS, pad(k))) for k in range(3)] + [
        voice("noise", 0.025, env(0.002, 0.04, 0.0, 0.01), bars(*[n("-:.5 C4:.5 -:.5 C4:.5 -:.5 C4:.5 -:.5 C4:.5")] * 8)),
    ]
    return {"gain": 0.9, "music": {"tempo": 88, "voices": voices}}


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


if __name__ == "__main__":
    main()
