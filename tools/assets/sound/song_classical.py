"""Classical levels' song: a chaconne in D minor, 3/4, 84 BPM, 64 bars (about 137 s).

An eight-bar ground (Dm C Bb A Gm F Gm A) carries eight variations:
  I    sarabande: string chords on beats one and two, a violin line on top
  II   harpsichord broken chords, the violin sings a slower tune
  III  the violin runs in sixteenths over harpsichord and cello
  IV   agitato: strings throb in eighths under a dotted violin tune
  V    the ground in D major (D A Bm F#m G D G A): harpsichord, held
       strings, a singing violin; the respite of the piece
  VI   back in minor: the sarabande again, its tune an octave up over
       broken chords
  VII  the runs again, now over a soft organ
  VIII organ, strings in octaves, harpsichord and timpani, full
Every variation ends on the dominant A, so the last bar leads back to the first."""

import numpy as np

import instruments as ins
from dsp import circ_reverb, reverb_ir
from score import Song

BPM = 84
BAR = 12    # sixteenths in a 3/4 bar

CHORDS = ["Dm", "C", "Bb", "A", "Gm", "F", "Gm", "A7"]
VOICING = {"Dm": "D4+F4+A4", "C": "C4+E4+G4", "Bb": "D4+F4+Bb4", "A": "C#4+E4+A4",
           "Gm": "D4+G4+Bb4", "F": "C4+F4+A4", "A7": "C#4+E4+G4",
           "D": "D4+F#4+A4", "Bm": "D4+F#4+B4", "F#m": "C#4+F#4+A4", "G": "D4+G4+B4"}
BROKEN = {"Dm": "D4 F4 A4 D5 A4 F4", "C": "C4 E4 G4 C5 G4 E4", "Bb": "Bb3 D4 F4 Bb4 F4 D4",
          "A": "A3 C#4 E4 A4 E4 C#4", "Gm": "G3 Bb3 D4 G4 D4 Bb3", "F": "F3 A3 C4 F4 C4 A3",
          "A7": "A3 C#4 E4 G4 E4 C#4", "D": "D4 F#4 A4 D5 A4 F#4", "Bm": "B3 D4 F#4 B4 F#4 D4",
          "F#m": "F#3 A3 C#4 F#4 C#4 A3", "G": "G3 B3 D4 G4 D4 B3"}
GROUND = "D3/12 | C3/12 | Bb2/12 | A2/12 | G2/12 | F2/12 | Bb2/6 G2/6 | A2/12"
MAJOR_CHORDS = ["D", "A", "Bm", "F#m", "G", "D", "G", "A7"]
MAJOR_GROUND = "D3/12 | A2/12 | B2/12 | F#2/12 | G2/12 | D3/12 | G2/6 E2/6 | A2/12"

VAR1_TUNE = "A4/4 D5/8 | E5/4 C5/8 | D5/4 F5/8 | E5/4 C#5/8 | D5/4 Bb4/8 | C5/4 A4/8 | Bb4/4 D5/4 G4/4 | C#5/4 E5/4 A4/4"
VAR2_TUNE = "F5/8 E5/4 | E5/8 G5/4 | F5/8 D5/4 | E5/12 | D5/8 G5/4 | F5/8 C5/4 | D5/6 Bb4/6 | C#5/8 E5/4"
VAR3_RUN = """
A5/1 F5 D5 F5 A5 D6 C6 Bb5 A5 G5 F5 E5 | G5 E5 C5 E5 G5 C6 Bb5 A5 G5 F5 E5 D5 |
F5 D5 Bb4 D5 F5 Bb5 A5 G5 F5 E5 D5 C5 | C#5 E5 A5 E5 C#5 E5 A4 C#5 E5 G5 F5 E5 |
D5 Bb4 G4 Bb4 D5 G5 F5 E5 D5 C5 Bb4 A4 | C5 A4 F4 A4 C5 F5 E5 F5 A5 G5 F5 E5 |
D5 G5 Bb5 G5 D5 Bb4 G4 Bb4 D5 F5 E5 D5 | C#5/1 E5/1 A5/1 C#6/1 E6/4 C#6/2 A5/2
"""
AGITATO_TUNE = """D5/3 E5/1 F5/4 A5/4 | G5/3 F5/1 E5/4 C5/4 | F5/3 G5/1 F5/4 D5/4 | E5/3 F5/1 E5/4 C#5/4 |
D5/3 E5/1 F5/4 G5/4 | A5/3 G5/1 F5/4 C6/4 | Bb5/3 A5/1 G5/4 D5/4 | C#5/6 E5/2 G5/4"""
MAJOR_TUNE = "F#5/8 E5/4 | E5/6 C#5/2 A4/4 | D5/8 F#5/4 | C#5/12 | B4/4 D5/4 G5/4 | F#5/6 E5/2 D5/4 | E5/4 D5/4 B4/4 | C#5/8 E5/4"
VAR4_TUNE = "D5/4 A5/6 G5/2 | G5/4 E5/4 C6/4 | Bb5/4 F5/6 D5/2 | E5/6 F5/2 E5/4 | D5/4 G5/6 F5/2 | F5/4 E5/2 D5/2 C5/4 | D5/4 Bb4/4 G5/4 | E5/4 C#5/4 A4/4"


def chord_score(rhythm, chords=CHORDS):
    """Chords of the ground, each bar in the given rhythm (list of unit lengths)."""
    bars = []
    for c in chords:
        bars.append(" ".join(f"{VOICING[c]}/{d}" for d in rhythm))
    return " | ".join(bars)


def broken_score(chords=CHORDS):
    return " | ".join(" ".join(f"{p}/2" for p in BROKEN[c].split()) for c in chords)


def build():
    s = Song(BPM, 64, beats_per_bar=3, seed=23)
    rng = np.random.default_rng(230)
    v = [s.bar(8 * k) for k in range(8)]   # start beat of each variation

    # the ground bass under every variation: cello, with a bass an octave down;
    # it swells through each half of the piece and sits back for the major one
    swell = [0.0, 0.1, 0.2, 0.2, 0.0, 0.1, 0.2, 0.3]
    for k, start in enumerate(v):
        ground = MAJOR_GROUND if k == 4 else GROUND
        s.play("low", ins.strings, ground, start, gain=0.8 + swell[k], humanize=0.004, attack=0.06)
        s.play("low", ins.strings, ground, start, gain=0.5 + swell[k], transpose=-12, attack=0.08)

    # I: sarabande
    s.play("strings", ins.strings, chord_score([4, 8]), v[0], gain=0.55, humanize=0.006)
    s.play("solo", ins.violin, VAR1_TUNE, v[0], gain=0.8, humanize=0.004)
    s.play("harpsi", ins.harpsichord, chord_score([4, 4, 4]), v[0], gain=0.25, humanize=0.003)

    # II: broken chords
    s.play("harpsi", ins.harpsichord, broken_score(), v[1], gain=0.45, humanize=0.003, dynamics=0.2)
    s.play("strings", ins.strings, chord_score([12]), v[1], gain=0.35, attack=0.3)
    s.play("solo", ins.violin, VAR2_TUNE, v[1], gain=0.75, transpose=0, humanize=0.004)

    # III: violin runs
    s.play("solo", ins.violin, VAR3_RUN, v[2], gain=0.75, attack=0.015, release=0.08, humanize=0.002)
    s.play("harpsi", ins.harpsichord, chord_score([4, 4, 4]), v[2], gain=0.4, humanize=0.003)

    # IV: agitato
    s.play("strings", ins.strings, chord_score([2] * 6), v[3], gain=0.5, attack=0.02, release=0.1,
           humanize=0.003, dynamics=0.25)
    s.play("solo", ins.violin, AGITATO_TUNE, v[3], gain=0.8, attack=0.02, humanize=0.003)
    s.play("harpsi", ins.harpsichord, chord_score([4, 4, 4]), v[3], gain=0.3, humanize=0.003)

    # V: in D major
    s.play("harpsi", ins.harpsichord, broken_score(MAJOR_CHORDS), v[4], gain=0.45, humanize=0.003, dynamics=0.2)
    s.play("strings", ins.strings, chord_score([12], MAJOR_CHORDS), v[4], gain=0.45, attack=0.3)
    s.play("solo", ins.violin, MAJOR_TUNE, v[4], gain=0.85, humanize=0.004)

    # VI: the sarabande returns, its tune an octave up
    s.play("strings", ins.strings, chord_score([4, 8]), v[5], gain=0.55, humanize=0.006)
    s.play("solo", ins.violin, VAR1_TUNE, v[5], gain=0.65, transpose=12, humanize=0.004)
    s.play("harpsi", ins.harpsichord, broken_score(), v[5], gain=0.4, humanize=0.003, dynamics=0.2)

    # VII: the runs over the organ
    s.play("solo", ins.violin, VAR3_RUN, v[6], gain=0.75, attack=0.015, release=0.08, humanize=0.002)
    s.play("organ", ins.organ, chord_score([12]), v[6], gain=0.3)
    s.play("harpsi", ins.harpsichord, chord_score([4, 4, 4]), v[6], gain=0.35, humanize=0.003)

    # VIII: full
    s.play("organ", ins.organ, chord_score([12]), v[7], gain=0.45)
    s.play("organ", ins.organ, GROUND, v[7], gain=0.45, transpose=-12)
    s.play("strings", ins.strings, VAR4_TUNE, v[7], gain=0.7, humanize=0.004)
    s.play("strings", ins.strings, VAR4_TUNE, v[7], gain=0.45, transpose=-12, humanize=0.004)
    s.play("solo", ins.violin, VAR4_TUNE, v[7], gain=0.6, transpose=12, humanize=0.003)
    s.play("harpsi", ins.harpsichord, broken_score(), v[7], gain=0.45, humanize=0.003, dynamics=0.2)
    timp = {"D": ins.timpani(rng, 73.4), "A": ins.timpani(rng, 55.0)}
    for bar, note in ((0, "D"), (3, "A"), (4, "D"), (7, "A")):
        s.hits("timp", timp[note], [v[7] + s.bar(bar)], gain=0.9)
    s.hits("timp", timp["A"], [v[7] + s.bar(7) + 2.0], gain=0.6)

    lp = s.loop
    hall = reverb_ir(3.5, 2.3, 231, predelay=0.025)
    mix = (lp.bus("low") * 0.55 + lp.bus("strings") * 0.9 + lp.bus("solo") * 1.3
           + lp.bus("harpsi") * 1.1 + lp.bus("organ") * 0.8 + lp.bus("timp") * 1.0)
    return circ_reverb(mix, hall, 0.4)
