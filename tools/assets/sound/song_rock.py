"""Rock levels' song: E minor, 144 BPM, 76 bars (about 127 s).

Form: riff (4) - verse (8) - climb (4) - chorus (8) - riff (4) - second
verse, galloping, with a guitar melody (8) - climb (4) - chorus with the lead
harmonised (8) - half-time bridge with a guitar solo (8) - stop-time break
(4) - last chorus an octave up (8) - riff with a lead over it (8). The riff's
last bar sits on B with a snare and tom fill that throws the loop back into
the opening riff."""

import numpy as np

import instruments as ins
from dsp import circ_filter, circ_reverb, reverb_ir
from score import Song, accents, grid

BPM = 144

RIFF_A = "E2./2 E2./2 G2/3 E2./1 A2/3 E2./1 G2/2 E2./2"
RIFF_B = "E2./2 E2./2 G2/3 E2./1 A2/2 Bb2/2 A2/2 G2/2"

VERSE_ROOTS = ["E2", "E2", "C3", "D3", "E2", "E2", "C3", "D3"]
CHORUS_ROOTS = ["C3", "D3", "E2", "E2", "C3", "D3", "B2", "B2"]
BRIDGE_ROOTS = ["A2", "A2", "C3", "C3", "G2", "G2", "B2", "B2"]
CLIMB_ROOTS = ["A2", "A2", "C3", "D3"]
BREAK_ROOTS = ["E2", "G2", "A2", "B2"]

CHORUS_LEAD = """
G4/2 A4/2 B4/4 E5/6 D5/2 | D5/4 C5/2 B4/2 A4/8 | B4/2 G4/2 E4/4 G4/4 A4/4 | B4/12 r/4 |
G4/2 A4/2 B4/4 E5/6 F#5/2 | G5/4 F#5/2 E5/2 D5/8 | D#5/4 E5/2 F#5/2 B4/8 | F#5/4 D#5/4 B4/8 |
"""

# a second guitar under the chorus melody, mostly a third below; on the B
# chords it keeps to B major's own tones (B, D#, F#) under the leading tone
CHORUS_HARMONY = """
E4/4 G4/4 C5/6 B4/2 | B4/4 A4/2 G4/2 F#4/8 | G4/2 E4/2 B3/4 E4/4 F#4/4 | G4/12 r/4 |
E4/4 G4/4 C5/6 D5/2 | E5/4 D5/2 C5/2 A4/8 | B4/6 D#5/2 D#4/8 | D#5/4 B4/4 F#4/8 |
"""

BRIDGE_SOLO = """
E5/4 A5/6 G5/2 E5/4 | D5/2 E5/2 C5/4 A4/8 | G5/4 E5/2 G5/2 C6/6 B5/2 | A5/2 G5/2 E5/4 G5/8 |
D5/4 G5/6 F#5/2 D5/4 | B4/2 D5/2 G5/4 D5/8 | F#5/4 B5/6 A5/2 F#5/4 | D#5/8 F#5/4 r/4 |
"""

VERSE_LEAD = """
B4/6 A4/2 G4/4 E4/4 | G4/2 A4/2 B4/4 D5/8 | C5/6 B4/2 A4/4 G4/4 | A4/4 B4/4 A4/8 |
B4/6 A4/2 G4/4 E4/4 | G4/2 A4/2 B4/4 E5/8 | E5/4 D5/2 C5/2 G4/8 | F#4/8 A4/8 |
"""

OUTRO_LEAD = """
E5/2 G5/2 A5/4 B5/4 A5/2 G5/2 | A5/4 G5/2 E5/2 D5/4 E5/4 | E5/2 G5/2 A5/4 B5/4 D6/2 B5/2 | A5/4 G5/2 A5/2 B5/8 |
E6/6 D6/2 B5/4 A5/4 | G5/4 A5/2 G5/2 E5/8 | G5/4 A5/4 B5/4 D6/4 | B5/12 r/4 |
"""

DRUMS = {
    # kick, snare, hats (16 steps a bar)
    "drive":  ("X.....x.x.x.....", "....X.......X...", "x.x.x.x.x.x.x.x."),
    "chorus": ("X..x....x.x..x..", "....X.......X...", "X.x.X.x.X.x.X.x."),
    "half":   ("X.........x.....", "........X.......", "x...x...x...x..."),
    "climb":  ("X.......X.......", "....X.......X...", "x.x.x.x.x.x.x.x."),
    "gallop": ("X.x.X.x.X.x.X.x.", "....X.......X...", "x.x.x.x.x.x.x.x."),
    "stop":   ("X.........X.....", "........X.......", "x.x.x.x.x.x.x.x."),
}
FILL_SNARE = "....x.x.xxxx...."
FILL_TOMS = "............xxxx"


def verse_bar(root):
    return f"{root}/4 {root}./2 {root}./2 {root}./2 {root}./2 {root}./2 {root}./2"


def chorus_bar(root):
    return f"{root}/6 {root}/2 {root}./2 {root}./2 {root}/4"


def gallop_bar(root):
    return " ".join([f"{root}./2 {root}./1 {root}./1"] * 4)


def climb_bar(root):
    return " ".join([f"{root}/2"] * 8)


def break_bar(root):
    # stop-time: one ringing chord, then silence under the drums, then a pickup
    return f"{root}/6 r/6 {root}./2 {root}./2"


def bridge_bar(root, second):
    return f"{root}/8 {root}./2 {root}./2 {root}/4" if second else f"{root}/16"


def build():
    s = Song(BPM, 76, seed=7)
    rng = np.random.default_rng(70)
    kicks = [ins.kick(rng, 150, 50, 0.03, 0.18, 0.5, 1.8) for _ in range(3)]
    snares = [ins.snare(rng, 190, 1.0) for _ in range(4)]
    hats = [ins.hat(rng, False) for _ in range(4)]
    open_hats = [ins.hat(rng, True, 0.5) for _ in range(2)]
    crash = ins.crash(rng)
    toms = [ins.tom(rng, f) for f in (220, 165, 120, 90)]

    # -- section plan: (first bar, bars, kind)
    sections = [(0, 4, "riff"), (4, 8, "verse"), (12, 4, "climb"), (16, 8, "chorus"),
                (24, 4, "riff"), (28, 8, "gallop"), (36, 4, "climb"), (40, 8, "chorus"),
                (48, 8, "bridge"), (56, 4, "break"), (60, 8, "chorus"), (68, 8, "riff")]

    guitar_muted = {"muted": True}
    for first, count, kind in sections:
        for k in range(count):
            bar = first + k
            b0 = s.bar(bar)
            if kind == "riff" and bar == 75:
                part = chorus_bar("B2")   # the dominant, back into the opening riff
            elif kind == "riff":
                part = RIFF_A if k % 2 == 0 else RIFF_B
            elif kind == "verse":
                part = verse_bar(VERSE_ROOTS[k])
            elif kind == "gallop":
                part = gallop_bar(VERSE_ROOTS[k])
            elif kind == "climb":
                part = climb_bar(CLIMB_ROOTS[k])
            elif kind == "break":
                part = break_bar(BREAK_ROOTS[k])
            elif kind == "chorus":
                part = chorus_bar(CHORUS_ROOTS[k])
            else:
                part = bridge_bar(BRIDGE_ROOTS[k], k % 2 == 1)
            for take, pan in ((0, -0.75), (1, 0.75)):
                s.play("gtr", ins.power_chord, part, b0, pan=pan, humanize=0.004,
                       muted_kw=guitar_muted, dynamics=0.25, take=take)
            s.play("bass", ins.rock_bass, part, b0, transpose=-12, legato=0.9)

            style = {"riff": "drive", "verse": "drive", "chorus": "chorus", "bridge": "half",
                     "climb": "climb", "gallop": "gallop", "break": "stop"}[kind]
            kick_p, snare_p, hat_p = DRUMS[style]
            last_of_section = k == count - 1
            if last_of_section:
                snare_p = snare_p[:4] + FILL_SNARE[4:12] + "...."
                hat_p = hat_p[:8] + "........"
            s.hits("drums", kicks, grid(b0, kick_p), vels=accents(kick_p))
            s.hits("drums", snares, grid(b0, snare_p), vels=accents(snare_p))
            hat_sound = open_hats if style == "chorus" else hats
            hat_vels = [v * (1.0 if i % 2 == 0 else 0.7) for i, v in enumerate(accents(hat_p))]
            s.hits("drums", hat_sound, grid(b0, hat_p), pan=0.3, gain=0.55, vels=hat_vels)
            if last_of_section:
                s.hits("drums", toms, grid(b0, FILL_TOMS), pan=-0.2, gain=0.9)
            if k == 0:
                s.hits("drums", crash, [b0], pan=-0.35, gain=0.8)
            if style == "half":
                s.hits("drums", ins.ride(rng), grid(b0, "x.x.x.x.x.x.x.x."), pan=0.4, gain=0.25)

    s.play("lead", ins.lead_guitar, CHORUS_LEAD, s.bar(16), pan=0.1)
    s.play("lead", ins.lead_guitar, VERSE_LEAD, s.bar(28), pan=-0.1, gain=0.75)
    s.play("lead", ins.lead_guitar, CHORUS_LEAD, s.bar(40), pan=0.15)
    s.play("lead", ins.lead_guitar, CHORUS_HARMONY, s.bar(40), pan=-0.15, gain=0.8)
    s.play("lead", ins.lead_guitar, BRIDGE_SOLO, s.bar(48), pan=-0.1)
    s.play("lead", ins.lead_guitar, CHORUS_LEAD, s.bar(60), pan=0.1, transpose=12, gain=0.8)
    s.play("lead", ins.lead_guitar, OUTRO_LEAD, s.bar(68), pan=0.1, gain=0.85)

    lp = s.loop
    drums = circ_reverb(lp.bus("drums"), reverb_ir(1.2, 0.7, 71), 0.12)
    lead = circ_reverb(lp.bus("lead"), reverb_ir(2.5, 1.6, 72), 0.3)
    gtr = circ_filter(lp.bus("gtr"), "highpass", 90)
    bass = circ_filter(lp.bus("bass"), "lowpass", 2500)
    return drums * 0.9 + gtr * 0.5 + bass * 0.7 + lead * 1.0
