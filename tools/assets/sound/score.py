"""A small score language and a loop sequencer for the songs.

Score text: whitespace-separated tokens, '|' bar lines are only for reading.
  E4/4      note E4 lasting 4 units (the unit is a sixteenth unless told otherwise)
  E2./2     the trailing '.' marks the note muted/short (palm mute for guitars)
  E3+B3/8   a chord
  r/4       a rest
  G4@0.7    velocity 0.7 (default 1)
A duration that is left out repeats the previous one.
"""

import zlib

import numpy as np

from dsp import SR, Loop, note_to_midi


class Event:
    __slots__ = ("start", "dur", "notes", "vel", "muted")

    def __init__(self, start, dur, notes, vel, muted):
        self.start = start
        self.dur = dur
        self.notes = notes
        self.vel = vel
        self.muted = muted


def parse(text):
    events = []
    pos = 0.0
    dur = 4.0
    for tok in text.split():
        if tok == "|":
            continue
        vel = 1.0
        if "@" in tok:
            tok, v = tok.split("@")
            vel = float(v)
        if "/" in tok:
            tok, d = tok.split("/")
            dur = float(d)
        muted = tok.endswith(".")
        tok = tok.rstrip(".")
        if tok != "r":
            events.append(Event(pos, dur, [note_to_midi(p) for p in tok.split("+")], vel, muted))
        pos += dur
    return events


def length(text):
    """Length of a score text in units."""
    total = 0.0
    dur = 4.0
    for tok in text.split():
        if tok == "|":
            continue
        tok = tok.split("@")[0]
        if "/" in tok:
            dur = float(tok.split("/")[1])
        total += dur
    return total


_cache = {}


def render(inst, midi, dur, vel, **kw):
    """Render one note, memoised: a note with the same instrument, pitch, length,
    velocity and options always sounds the same, and is only synthesised once."""
    key = (inst.__name__, midi, round(dur, 4), round(vel, 3), tuple(sorted(kw.items())))
    if key not in _cache:
        rng = np.random.default_rng(zlib.crc32(repr(key).encode()))
        _cache[key] = inst(rng, midi, dur, vel=vel, **kw)
    return _cache[key]


def _largest_prime_factor(n):
    big, p = 1, 2
    while p * p <= n:
        while n % p == 0:
            n //= p
            big = p
        p += 1
    return max(big, n)


def nearest_smooth(n, limit=7):
    """The integer nearest to n whose prime factors are all <= limit."""
    for d in range(n):
        for k in (n - d, n + d):
            if _largest_prime_factor(k) <= limit:
                return k
    return n


class Song:
    def __init__(self, bpm, bars, beats_per_bar=4, seed=1):
        self.bpm = bpm
        self.bars = bars
        self.beats_per_bar = beats_per_bar
        # The loop length gets only small prime factors so the whole-loop FFTs
        # (reverb, echo, filters) stay fast; the tempo is then stretched by a
        # hair (well under 0.2 %) so that the bars fill the loop exactly.
        beats = bars * beats_per_bar
        self.n = nearest_smooth(int(round(beats * 60.0 / bpm * SR)))
        self.spb = self.n / SR / beats
        self.loop = Loop(self.n)
        self.rng = np.random.default_rng(seed)

    def sample_at(self, beat):
        return int(round(beat * self.spb * SR))

    def bar(self, index):
        """Beat at which bar `index` (counted from 0) starts."""
        return index * self.beats_per_bar

    def play(self, bus, inst, score, start_beat, unit=0.25, pan=0.0, gain=1.0,
             humanize=0.0, legato=1.0, transpose=0, muted_kw=None, dynamics=0.0, **kw):
        """Play a score text (or list of events) with an instrument from start_beat.

        humanize: spread of the note starts in seconds. dynamics: how much a
        player's touch varies; each note gets one of four levels down to
        1 - dynamics (few levels, so the note cache still pays off)."""
        events = parse(score) if isinstance(score, str) else score
        for ev in events:
            dur_s = ev.dur * unit * self.spb * legato
            opts = dict(kw)
            if ev.muted and muted_kw:
                opts.update(muted_kw)
            vel = ev.vel
            if dynamics:
                vel *= 1.0 - dynamics * int(self.rng.integers(0, 4)) / 3.0
            for m in ev.notes:
                sig = render(inst, m + transpose, dur_s, vel, **opts)
                jitter = self.rng.normal(0.0, humanize) if humanize else 0.0
                start = self.sample_at(start_beat + ev.start * unit) + int(jitter * SR)
                self.loop.add(bus, sig, start, pan, gain)

    def hits(self, bus, sounds, beats, pan=0.0, gain=1.0, vels=None):
        """Place drum hits; `sounds` is one array or a list of variants to rotate."""
        if not isinstance(sounds, list):
            sounds = [sounds]
        for k, b in enumerate(beats):
            v = vels[k] if vels is not None else 1.0
            self.loop.add(bus, sounds[k % len(sounds)] * v, self.sample_at(b), pan, gain)

    def sidechain(self, bus, beats, depth=0.6, release=0.18):
        """Duck a bus under the kick: gain dips to 1-depth at each kick, recovers."""
        n = self.n
        starts = sorted(self.sample_at(b) % n for b in beats)
        if not starts:
            return
        idx = np.arange(n)
        # samples since the most recent kick, wrapping around the loop
        pos = np.searchsorted(starts, idx, side="right") - 1
        last = np.where(pos >= 0, np.array(starts)[pos], starts[-1] - n)
        since = (idx - last) / SR
        # a 5 ms dip rather than a step, so held pads do not click
        dip = np.minimum(since / 0.005, 1.0) * np.exp(-np.maximum(since - 0.005, 0.0) / release)
        env = 1.0 - depth * dip
        self.loop.bus(bus)[:] *= np.clip(env, 0.0, 1.0)


def third_below(events, scale, gain=0.8):
    """The same line a diatonic third lower in `scale` (pitch classes, from the
    tonic), for a second voice in harmony. A note outside the scale (a leading
    tone) gets a major third below."""
    out = []
    for ev in events:
        m = ev.notes[0]
        if m % 12 in scale:
            target = scale[(scale.index(m % 12) - 2) % 7]
            below = m - ((m % 12 - target) % 12)
        else:
            below = m - 4
        out.append(Event(ev.start, ev.dur, [below], ev.vel * gain, ev.muted))
    return out


def grid(start_beat, pattern, step=0.25):
    """Beats for a drum pattern string like 'x...x...' (one char per step)."""
    return [start_beat + k * step for k, c in enumerate(pattern) if c not in ".-"]


def accents(pattern):
    """Velocities for the hits of a pattern: 'X' loud, 'x' normal, 'o' soft."""
    return [{"X": 1.0, "x": 0.8, "o": 0.5}.get(c, 0.8) for c in pattern if c not in ".-"]
