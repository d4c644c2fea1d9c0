"""Title theme: E minor, 128 BPM, 32 bars (60 s).

One eight-bar theme (Em C Em D C D Bm B) told in the three styles of the
game's worlds, then in all of them at once:
  A  classical: harpsichord, strings, the violin has the theme
  B  trance: four-on-the-floor, supersaw pads, arpeggio, the synth lead
  C  rock: drums, power chords, bass, the guitar lead
  D  everything together; it ends on a ringing B major chord whose echo
     falls back into the quiet harpsichord of A."""

import numpy as np

import instruments as ins
from dsp import circ_echo, circ_filter, circ_reverb, reverb_ir
from score import Song, accents, grid
from song_trance import ARP_STEPS, _name

BPM = 128

THEME = """
E4/4 G4/2 B4/2 E5/6 D5/2 | C5/4 B4/2 A4/2 B4/8 | E4/4 G4/2 B4/2 E5/4 F#5/2 G5/2 | F#5/4 D5/4 A4/8 |
G5/4 E5/2 C5/2 G5/4 A5/4 | F#5/4 D5/2 A4/2 D5/8 | B4/4 D5/2 F#5/2 E5/4 D5/4 | D#5/8 F#5/4 B4/4 |
"""
CHORDS = ["Em", "C", "Em", "D", "C", "D", "Bm", "B"]
PAD = {"Em": "E3+B3+E4+G4", "C": "C3+G3+C4+E4", "D": "D3+A3+D4+F#4",
       "Bm": "B2+F#3+B3+D4", "B": "B2+F#3+B3+D#4"}
BROKEN = {"Em": "E3 B3 E4 G4 B4 G4 E4 B3", "C": "C3 G3 C4 E4 G4 E4 C4 G3",
          "D": "D3 A3 D4 F#4 A4 F#4 D4 A3", "Bm": "B2 F#3 B3 D4 F#4 D4 B3 F#3",
          "B": "B2 F#3 B3 D#4 F#4 D#4 B3 F#3"}
ARP = {"Em": [64, 67, 71, 76, 79], "C": [64, 67, 72, 76, 79], "D": [62, 66, 69, 74, 78],
       "Bm": [62, 66, 71, 74, 78], "B": [63, 66, 71, 75, 78]}
BASS = {"Em": "E2", "C": "C2", "D": "D2", "Bm": "B1", "B": "B1"}
GUITAR = {"Em": "E2", "C": "C3", "D": "D3", "Bm": "B2", "B": "B2"}


def build():
    s = Song(BPM, 32, seed=31)
    rng = np.random.default_rng(310)
    kick_t = ins.kick(rng, 200, 46, 0.03, 0.26, 0.45, 2.0, 0.5)
    kick_r = [ins.kick(rng, 150, 50, 0.03, 0.18, 0.5, 1.8) for _ in range(2)]
    snare = [ins.snare(rng, 190) for _ in range(3)]
    clap = [ins.clap(rng) for _ in range(2)]
    hats = [ins.hat(rng, False) for _ in range(3)]
    open_hat = [ins.hat(rng, True, 0.35) for _ in range(2)]
    crash = ins.crash(rng)
    toms = [ins.tom(rng, f) for f in (220, 165, 120, 90)]
    kick_beats = []

    for bar in range(32):
        b0 = s.bar(bar)
        k = bar % 8
        c = CHORDS[k]
        section = bar // 8           # 0 classical, 1 trance, 2 rock, 3 all
        last = bar == 31
        if section in (0, 3):
            s.play("harpsi", ins.harpsichord, " ".join(f"{p}/2" for p in BROKEN[c].split()), b0,
                   gain=0.5 if section == 0 else 0.3, humanize=0.003, dynamics=0.2)
            s.play("strings", ins.strings, f"{PAD[c]}/16", b0, gain=0.45, attack=0.25)
            s.play("low", ins.strings, f"{BASS[c]}/16", b0, gain=0.6, transpose=12 if section == 0 else 0)
        if section in (1, 3) and not last:
            s.play("arp", ins.pluck, " ".join(f"{_name(ARP[c][i])}/1" for i in ARP_STEPS), b0,
                   gain=0.6, legato=0.8)
        if section == 1:
            beats = [b0 + i for i in range(4)]
            kick_beats += beats
            s.hits("drums", kick_t, beats)
            s.hits("drums", open_hat, grid(b0, "..x...x...x...x."), pan=0.25, gain=0.45)
            if k >= 4:
                s.hits("drums", clap, grid(b0, "....x.......x..."), gain=0.6)
            if k % 2 == 0:
                s.play("pads", ins.supersaw, f"{PAD[c]}/32", b0, gain=0.6, transpose=12,
                       attack=0.2, release=0.5, cutoff=3200.0)
            s.play("bass", ins.trance_bass, " ".join([f"r/2 {BASS[c]}/2"] * 4), b0, gain=0.9)
        if section in (2, 3):
            g = GUITAR[c]
            part = f"{g}/16" if last else f"{g}/6 {g}/2 {g}./2 {g}./2 {g}/4"
            for take, pan in ((0, -0.75), (1, 0.75)):
                s.play("gtr", ins.power_chord, part, b0, pan=pan, humanize=0.004,
                       muted_kw={"muted": True}, dynamics=0.25, take=take)
            s.play("bass", ins.rock_bass, part, b0, transpose=-12, legato=0.9)
            if last:
                s.hits("drums", kick_r[0], [b0])
            else:
                kick_p = "X..x....x.x..x.." if section == 3 else "X.....x.x.x....."
                snare_p = "....X.......X..." if k != 7 else "....X...x.xxxxxx"
                s.hits("drums", kick_r, grid(b0, kick_p), vels=accents(kick_p))
                s.hits("drums", snare, grid(b0, snare_p), vels=accents(snare_p))
                s.hits("drums", hats, grid(b0, "x.x.x.x.x.x.x.x."), pan=0.3, gain=0.45)
                if k == 7:
                    s.hits("drums", toms, grid(b0, "............xxxx"), pan=-0.2, gain=0.8)
            if k == 0 or last:
                s.hits("drums", crash, [b0], pan=-0.35, gain=0.8)
    s.hits("drums", crash, [s.bar(8)], pan=0.35, gain=0.6)

    s.play("solo", ins.violin, THEME, s.bar(0), gain=0.9, humanize=0.004)
    s.play("lead", ins.acid_lead, THEME, s.bar(8), gain=0.7, transpose=12)
    s.play("gtrlead", ins.lead_guitar, THEME, s.bar(16), gain=1.0, transpose=12)
    s.play("gtrlead", ins.lead_guitar, THEME, s.bar(24), gain=0.9, transpose=12)
    s.play("solo", ins.violin, THEME, s.bar(24), gain=0.7, humanize=0.004)

    s.sidechain("pads", kick_beats, 0.6, 0.16)

    lp = s.loop
    hall = reverb_ir(3.0, 2.0, 311)
    classical = circ_reverb(lp.bus("harpsi") * 0.9 + lp.bus("strings") * 0.8 + lp.bus("low") * 0.5
                            + lp.bus("solo") * 1.2, hall, 0.35)
    synth = circ_echo(lp.bus("arp") * 0.5 + lp.bus("lead") * 0.8, 0.75 * s.spb, 0.3, 0.3)
    synth = circ_reverb(synth + lp.bus("pads") * 0.35, hall, 0.3)
    rock = (circ_filter(lp.bus("gtr"), "highpass", 90) * 0.5 + lp.bus("bass") * 0.6
            + circ_reverb(lp.bus("gtrlead"), hall, 0.25) * 0.9)
    drums = circ_reverb(lp.bus("drums"), reverb_ir(1.2, 0.7, 312), 0.1) * 0.85
    return classical + synth + rock + drums
