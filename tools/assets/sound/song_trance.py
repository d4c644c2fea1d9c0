"""Trance levels' song: A minor, 138 BPM, 72 bars (about 125 s).

Chords Am Am F F C C G G, with a turn (F G Em Am Dm F G G) for contrast.
Form: intro groove (8) - lead enters (8) - second lead phrase (8) - breakdown
with pads, slow lead, riser and snare roll (8) - drop with the lead in thirds
(8) - the turn with a third lead (8) - second drop, the second phrase in
octaves (8) - the turn again, its lead in harmony (8) - groove with the slow
lead and a brighter arpeggio (8), whose last bar sweeps back into the
opening groove. Kick on every beat but in the breakdown; pads, bass and
arpeggio duck under it."""

import numpy as np

import instruments as ins
from dsp import circ_echo, circ_filter, circ_reverb, reverb_ir
from score import Song, accents, grid, parse, third_below

BPM = 138
PROGRESSION = ["Am", "Am", "F", "F", "C", "C", "G", "G"]
TURN = ["F", "G", "Em", "Am", "Dm", "F", "G", "G"]
PADS = {"Am": "A3+C4+E4+A4", "F": "F3+A3+C4+E4", "C": "G3+C4+E4+G4", "G": "G3+B3+D4+G4",
        "Em": "G3+B3+E4+G4", "Dm": "A3+D4+F4+A4"}
ARP_TONES = {"Am": [69, 72, 76, 81, 84], "F": [65, 69, 72, 77, 81],
             "C": [67, 72, 76, 79, 84], "G": [67, 71, 74, 79, 83],
             "Em": [67, 71, 76, 79, 83], "Dm": [65, 69, 74, 77, 81]}
ARP_STEPS = [0, 1, 2, 3, 1, 2, 3, 2, 0, 1, 2, 3, 1, 2, 4, 2]
BASS_ROOT = {"Am": "A1", "F": "F1", "C": "C2", "G": "G1", "Em": "E2", "Dm": "D2"}

LEAD_A = """
E5/3 E5/3 A5/2 G5/3 E5/3 D5/2 | E5/6 C5/2 D5/4 E5/4 | F5/3 F5/3 A5/2 G5/3 F5/3 E5/2 | C5/6 A4/2 C5/4 D5/4 |
E5/3 E5/3 G5/2 A5/3 G5/3 E5/2 | G5/6 E5/2 C5/4 E5/4 | D5/3 D5/3 G5/2 B5/3 A5/3 G5/2 | G5/6 A5/2 B5/8 |
"""

LEAD_B = """
A5/3 A5/3 C6/2 B5/3 A5/3 G5/2 | A5/6 E5/2 G5/4 A5/4 | A5/3 A5/3 C6/2 B5/3 A5/3 G5/2 | F5/6 E5/2 F5/4 G5/4 |
G5/3 G5/3 C6/2 B5/3 A5/3 G5/2 | E5/6 C5/2 E5/4 G5/4 | B5/3 B5/3 D6/2 B5/3 A5/3 G5/2 | D5/4 B4/4 G4/4 E5/4 |
"""

LEAD_C = """
A5/3 C6/3 A5/2 F5/4 G5/4 | B5/3 D6/3 B5/2 G5/4 A5/4 | G5/6 E5/2 B4/4 E5/4 | C6/6 B5/2 A5/8 |
F5/3 A5/3 D6/2 C6/3 A5/3 F5/2 | A5/6 G5/2 F5/4 C6/4 | B5/3 B5/3 D6/2 B5/3 G5/3 D5/2 | G5/6 A5/2 B5/8 |
"""

# the turn's lead in harmony: thirds and sixths that keep to each bar's chord
LEAD_C_HARMONY = """
F5/3 A5/3 F5/2 C5/4 E5/4 | G5/3 B5/3 G5/2 D5/8 | E5/6 B4/2 G4/4 B4/4 | A5/6 G5/2 E5/8 |
D5/3 F5/3 A5/2 A5/3 F5/3 D5/2 | F5/6 E5/2 C5/4 A5/4 | G5/3 G5/3 B5/2 G5/3 D5/3 B4/2 | D5/6 E5/2 G5/8 |
"""

BREAKDOWN_LEAD = "E5/8 A5/8 | E5/16 | F5/8 C6/8 | A5/16 | G5/8 E5/8 | C5/16 | D5/8 G5/8 | B5/16"

A_MINOR = [9, 11, 0, 2, 4, 5, 7]   # pitch classes of A natural minor


def arp_bar(chord):
    tones = ARP_TONES[chord]
    return " ".join(f"{_name(tones[i])}/1" for i in ARP_STEPS)


def _name(midi):
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    return f"{names[midi % 12]}{midi // 12 - 1}"


# (first bar, bars, kind): the form of the loop
SECTIONS = [(0, 8, "intro"), (8, 8, "lead"), (16, 8, "lead"), (24, 8, "breakdown"), (32, 8, "drop"),
            (40, 8, "turn"), (48, 8, "drop"), (56, 8, "turn"), (64, 8, "groove")]
BARS = 72


def section_of(bar):
    return next(kind for first, count, kind in SECTIONS if first <= bar < first + count)


def build():
    s = Song(BPM, BARS, seed=11)
    rng = np.random.default_rng(110)
    kick = ins.kick(rng, 210, 46, 0.03, 0.28, 0.45, 2.2, 0.5)
    clap = [ins.clap(rng) for _ in range(3)]
    closed = [ins.hat(rng, False, tune=1.1) for _ in range(4)]
    open_hat = [ins.hat(rng, True, 0.35, 1.1) for _ in range(2)]
    snare = [ins.snare(rng, 220, 1.0, 0.3, 0.1) for _ in range(4)]
    crash = ins.crash(rng, 2.5, 0.8)

    kick_beats = []
    for bar in range(BARS):
        b0 = s.bar(bar)
        kind = section_of(bar)
        turn = kind == "turn"
        chord = TURN[bar % 8] if turn else PROGRESSION[bar % 8]
        intro = kind == "intro"
        if kind != "breakdown":
            beats = [b0 + k for k in range(4)]
            kick_beats += beats
            s.hits("drums", kick, beats)
            s.hits("drums", open_hat, grid(b0, "..x...x...x...x."), pan=0.25, gain=0.5)
            s.play("bass", ins.trance_bass, " ".join([f"r/1 {BASS_ROOT[chord]}/1 {BASS_ROOT[chord]}/1 {BASS_ROOT[chord]}/1"] * 4), b0)
        if not intro and kind != "breakdown":
            s.hits("drums", clap, grid(b0, "....x.......x..."), pan=-0.1, gain=0.7)
            pat = "xxxxx.xxx.xxx.xx" if turn else "x.xxx.xxx.xxx.xx"
            s.hits("drums", closed, grid(b0, pat), pan=-0.3, gain=0.3, vels=[0.6 + 0.4 * (i % 2) for i in range(pat.count("x"))])
        # the turn changes chord every bar, the main progression every two
        if turn or bar % 2 == 0:
            pad_gain = 0.45 if intro else 0.8
            s.play("pads", ins.supersaw, f"{PADS[chord]}/{16 if turn else 32}", b0, gain=pad_gain,
                   attack=0.25, release=0.6, cutoff=2600.0 if intro else 3800.0)
        arp_gain = 0.55 if intro else 0.8 if kind == "groove" else 0.7
        s.play("arp", ins.pluck, arp_bar(chord), b0, gain=arp_gain,
               bright=0.6 if intro else 1.0, legato=0.8, dynamics=0.3)

    # breakdown: slow lead over the pads, noise riser and a snare roll into the drop
    s.play("lead", ins.acid_lead, BREAKDOWN_LEAD, s.bar(24), gain=0.55)
    s.loop.add("fx", ins.riser(rng, 4 * 4 * s.spb), s.sample_at(s.bar(28)), gain=0.5)
    roll = grid(s.bar(30), "x.x.x.x.x.x.x.x.") + grid(s.bar(31), "xxxxxxxxxxxxxxxx")
    s.hits("drums", snare, roll, gain=0.6, vels=list(np.linspace(0.2, 1.0, len(roll))))
    # a one-bar roll lifts the turn into the second drop
    roll = grid(s.bar(47), "x.x.x.x.xxxxxxxx")
    s.hits("drums", snare, roll, gain=0.5, vels=list(np.linspace(0.3, 0.9, len(roll))))
    s.hits("drums", crash, [s.bar(b) for b in (8, 16, 32, 40, 48, 56, 64)], pan=0.3, gain=0.7)

    s.play("lead", ins.acid_lead, LEAD_A, s.bar(8), gain=0.6)
    s.play("lead", ins.acid_lead, LEAD_B, s.bar(16), gain=0.6)
    s.play("lead", ins.acid_lead, LEAD_A, s.bar(32), gain=0.7)
    s.play("lead", ins.acid_lead, third_below(parse(LEAD_A), A_MINOR), s.bar(32), gain=0.6)
    s.play("lead", ins.acid_lead, LEAD_C, s.bar(40), gain=0.7)
    s.play("lead", ins.acid_lead, LEAD_B, s.bar(48), gain=0.7)
    s.play("lead", ins.acid_lead, LEAD_B, s.bar(48), gain=0.5, transpose=-12)
    s.play("lead", ins.acid_lead, LEAD_C, s.bar(56), gain=0.7)
    s.play("lead", ins.acid_lead, LEAD_C_HARMONY, s.bar(56), gain=0.6)
    s.play("lead", ins.acid_lead, BREAKDOWN_LEAD, s.bar(64), gain=0.45)
    # a short upward sweep in the last bar pulls the loop back into the groove
    s.loop.add("fx", ins.riser(rng, 4 * s.spb, 800, 12000), s.sample_at(s.bar(BARS - 1)), gain=0.35)
    for bus, depth in (("pads", 0.65), ("bass", 0.8), ("arp", 0.4)):
        s.sidechain(bus, kick_beats, depth, 0.16)

    lp = s.loop
    hall = reverb_ir(3.0, 2.4, 111)
    pads = circ_reverb(lp.bus("pads"), hall, 0.35)
    arp = circ_echo(lp.bus("arp"), 0.75 * s.spb, 0.35, 0.35)
    arp = circ_reverb(arp, hall, 0.2)
    lead = circ_echo(lp.bus("lead"), 0.75 * s.spb, 0.3, 0.3)
    lead = circ_reverb(lead, hall, 0.3)
    bass = circ_filter(lp.bus("bass"), "highpass", 30)
    drums = lp.bus("drums")
    fx = circ_reverb(lp.bus("fx"), hall, 0.3)
    return drums * 0.85 + bass * 0.6 + pads * 0.3 + arp * 0.5 + lead * 0.85 + fx * 0.25
