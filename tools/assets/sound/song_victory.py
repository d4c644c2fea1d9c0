"""Victory fanfare (level finished): C major, 112 BPM, 16 bars (about 34 s).

Bars 1-8: brass fanfare over horn chords and timpani.
Bars 9-16: strings and bells celebrate, a light march on the snare, and the
last bar rolls timpani and snare up on G so the fanfare can start again."""

import numpy as np

import instruments as ins
from dsp import circ_reverb, reverb_ir
from score import Song, grid

BPM = 112

TRUMPET = """
G4/2 G4/1 G4/1 C5/6 G4/2 E5/4 | D5/2 C5/2 D5/2 E5/2 G5/8 | A5/6 G5/2 F5/4 A5/4 | G5/10 F5/2 E5/2 D5/2 |
C5/2 C5/1 C5/1 E5/6 C5/2 A5/4 | A5/2 G5/2 F5/2 E5/2 C5/8 | D5/4 F5/4 A5/4 B5/4 | C6/12 r/4 |
"""
CELEBRATE = """
A5/2 C6/2 A5/2 F5/2 G5/4 A5/4 | G5/2 E5/2 C5/2 E5/2 G5/8 | F5/2 A5/2 F5/2 D5/2 E5/4 F5/4 | G5/4 D5/4 B4/4 G4/4 |
A4/2 C5/2 F5/2 A5/2 C6/4 A5/4 | G5/2 E5/2 C5/2 G4/2 C5/4 E5/4 | F5/4 E5/4 D5/4 B4/4 | G4/8 r/8 |
"""
CHORDS = ["C", "C", "F", "G", "Am", "F", "G", "C", "F", "C", "Dm", "G", "F", "C", "DmG", "G"]
VOICE = {"C": "C4+E4+G4", "F": "C4+F4+A4", "G": "B3+D4+G4", "Am": "C4+E4+A4", "Dm": "D4+F4+A4"}
ROOT = {"C": "C3", "F": "F2", "G": "G2", "Am": "A2", "Dm": "D3"}


def build():
    s = Song(BPM, 16, seed=41)
    rng = np.random.default_rng(410)
    timp = {"C": ins.timpani(rng, 65.4), "G": ins.timpani(rng, 98.0)}
    roll_hit = ins.timpani(rng, 98.0, 0.6)
    snares = [ins.snare(rng, 210, 0.8, 0.3, 0.09) for _ in range(4)]
    crash = ins.crash(rng, 2.5, 0.9)

    for bar, c in enumerate(CHORDS):
        b0 = s.bar(bar)
        parts = [("Dm", 8), ("G", 8)] if c == "DmG" else [(c, 16)]
        pos = 0.0
        for chord, units in parts:
            horn_vel = 0.7 if bar < 8 else 0.5
            s.play("horns", ins.brass, f"{VOICE[chord]}/{units}@{horn_vel}", b0 + pos, gain=0.5, transpose=-12)
            s.play("low", ins.strings, f"{ROOT[chord]}/{units}", b0 + pos, gain=0.7, attack=0.05)
            if bar >= 8:
                s.play("strings", ins.strings, f"{VOICE[chord]}/{units}", b0 + pos, gain=0.35, attack=0.2)
            pos += units / 4

    # timpani on the fanfare's strong bars, a roll into the repeat
    for bar, note in ((0, "C"), (1, "C"), (3, "G"), (4, "C"), (6, "G"), (7, "C"), (8, "C"), (11, "G"), (12, "C")):
        s.hits("timp", timp[note], [s.bar(bar)])
    s.hits("timp", timp["G"], [s.bar(7) + 2], gain=0.7)
    roll = grid(s.bar(15), "xxxxxxxxxxxxxxxx")
    s.hits("timp", roll_hit, roll, vels=list(np.linspace(0.2, 0.9, len(roll))))
    s.hits("drums", snares, roll, gain=0.5, vels=list(np.linspace(0.15, 1.0, len(roll))))
    march = "x..xx.x.x..xx.x."
    for bar in range(8, 15):
        s.hits("drums", snares, grid(s.bar(bar), march), gain=0.35, pan=0.2,
               vels=[0.6 + 0.4 * (i % 3 == 0) for i in range(march.count("x"))])
    s.hits("drums", crash, [s.bar(0), s.bar(8)], pan=-0.3, gain=0.7)

    s.play("trumpet", ins.brass, TRUMPET, s.bar(0), gain=1.0, humanize=0.003)
    s.play("trumpet", ins.brass, TRUMPET, s.bar(0), gain=0.5, transpose=-12, humanize=0.003)
    s.play("strings", ins.violin, CELEBRATE, s.bar(8), gain=0.9, humanize=0.003)
    s.play("bells", ins.bell, CELEBRATE, s.bar(8), gain=0.45)

    lp = s.loop
    hall = reverb_ir(3.0, 2.0, 411, predelay=0.02)
    mix = (lp.bus("trumpet") * 1.0 + lp.bus("horns") * 0.6 + lp.bus("low") * 0.6 + lp.bus("strings") * 1.0
           + lp.bus("bells") * 0.6 + lp.bus("timp") * 0.9 + lp.bus("drums") * 0.8)
    return circ_reverb(mix, hall, 0.35)
