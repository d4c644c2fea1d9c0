"""The game's 13 sound effects, written as 16-bit mono WAVs at 44100 Hz.

Usage: sfx.py OUTDIR
The game plays each effect at a random 90-110 % pitch, so none of them relies
on an exact tuning; each is short and says clearly what just happened."""

import os
import sys

import numpy as np

import instruments as ins
from dsp import (SR, adsr, decay_env, fade_edges, filt, filt_sweep, midi_hz, noise, saw,
                 seconds, sine, soft_clip, square, time_axis, triangle, write_wav)


def normalise(x, rms_db=-15.0, peak_db=-1.0):
    """Level an effect to a common loudness (RMS) without letting a peak pass peak_db."""
    x = x - np.mean(x)
    x = fade_edges(x, 0.0005, 0.006)
    by_rms = 10 ** (rms_db / 20) / np.sqrt(np.mean(x ** 2))
    by_peak = 10 ** (peak_db / 20) / np.max(np.abs(x))
    return x * min(by_rms, by_peak)


def bump(rng):
    """A soft low thud: the hero meets a wall or a ceiling."""
    n = seconds(0.22)
    t = time_axis(n)
    f = 55 + 75 * np.exp(-t / 0.025)
    body = sine(f, n) * np.exp(-t / 0.06)
    knock = filt(noise(n, rng), "lowpass", 900) * np.exp(-t / 0.012) * 0.6
    return normalise(soft_clip(body + knock, 1.5), -18.0)


def fish(rng):
    """Three bubbles rising in pitch: a blub-blub from the water."""
    n = seconds(0.42)
    t = time_axis(n)
    out = np.zeros(n)
    for k, (start, f0) in enumerate(((0.0, 420.0), (0.11, 560.0), (0.2, 760.0))):
        s = seconds(start)
        m = n - s
        tt = t[:m]
        f = f0 * (1 + 1.6 * tt / 0.09)
        b = sine(f, m) * np.exp(-tt / 0.045) * np.minimum(tt / 0.003, 1)
        out[s:] += b * (1.0 - 0.15 * k)
    return normalise(filt(out, "lowpass", 4000))


def grav_reverse(rng):
    """The world flips: a resonant sweep that rises, turns over and falls back."""
    dur = 0.75
    n = seconds(dur)
    t = time_axis(n)
    shape = np.sin(np.pi * t / dur)                     # 0 -> 1 -> 0
    f = 110 * 2 ** (2.5 * shape)
    x = saw(f, n) + saw(f * 1.5 * 1.003, n) * 0.6
    fc = 400 + 4500 * shape ** 1.5
    x = filt_sweep(x, "lowpass", fc, 5.0)
    shimmer = sine(f * 4, n) * 0.15 * shape
    x = (x * 0.5 + shimmer) * adsr(n, 0.02, 0.3, 1.0, 0.12, dur - 0.12)
    return normalise(x)


def heal(rng):
    """A warm chime: a major arpeggio of soft bells over a low sine swell."""
    n = seconds(1.1)
    t = time_axis(n)
    out = np.zeros(n)
    for k, m in enumerate((72, 76, 79, 84)):
        s = seconds(0.07 * k)
        b = ins.bell(rng, m, 1.1 - 0.07 * k, 0.9 - 0.1 * k)
        out[s:s + len(b)] += b[: n - s]
    warm = (sine(midi_hz(60), n) + 0.5 * sine(midi_hz(67), n)) * np.sin(np.pi * np.minimum(t / 1.1, 1)) * 0.25
    return normalise(out + warm)


def hurt(rng):
    """A harsh, falling buzz: the hero takes damage."""
    dur = 0.32
    n = seconds(dur)
    t = time_axis(n)
    f = 150 * np.exp(-t / 0.4)
    x = square(f, n, 0.3) + saw(f * 1.51, n)
    x *= 0.6 + 0.4 * np.sign(np.sin(2 * np.pi * 31 * t))   # rough ring modulation
    x = soft_clip(x * 3.0, 2.0)
    x += filt(noise(n, rng), "bandpass", 2000, 0.8) * np.exp(-t / 0.03)
    x = filt(x, "lowpass", 5000)
    return normalise(x * adsr(n, 0.002, 0.1, 0.8, 0.08, dur - 0.08))


def medpack_pickup(rng):
    """A quick rising arpeggio of bright square notes: picked something up."""
    out = np.zeros(seconds(0.45))
    for k, m in enumerate((67, 71, 74, 79, 83)):
        s = seconds(0.055 * k)
        dur = 0.05 if k < 4 else 0.16
        nn = seconds(dur + 0.06)
        x = square(midi_hz(m), nn, 0.25) * 0.6 + triangle(midi_hz(m) * 2, nn) * 0.3
        x *= adsr(nn, 0.002, 0.05, 0.6, 0.06, dur)
        out[s:s + nn] += x[: len(out) - s]
    return normalise(filt(out, "lowpass", 7000))


def _swoosh(rng, dur, f0, f1, q=1.2):
    n = seconds(dur)
    t = time_axis(n)
    fc = f0 * (f1 / f0) ** (t / dur)
    x = filt_sweep(noise(n, rng), "bandpass", fc, q)
    return x * np.sin(np.pi * t / dur) ** 1.5


def _impact(rng, dur, low_hz, crunch):
    n = seconds(dur)
    t = time_axis(n)
    thump = sine(low_hz * (1 + 1.5 * np.exp(-t / 0.02)), n) * np.exp(-t / 0.07)
    snap = filt(noise(n, rng), "bandpass", 2500, 0.7) * np.exp(-t / (0.015 + 0.02 * crunch))
    return soft_clip(thump + snap * (0.6 + crunch), 1.5 + crunch)


def melee(rng, level):
    """Combo strikes: each one longer, lower and heavier than the one before."""
    swoosh_dur = (0.14, 0.18, 0.24)[level]
    sw = _swoosh(rng, swoosh_dur, (1500, 1100, 700)[level], (5000, 4200, 3000)[level])
    hit_at = seconds(swoosh_dur * 0.6)
    imp = _impact(rng, (0.12, 0.2, 0.45)[level], (140, 110, 70)[level], (0.0, 0.5, 1.2)[level])
    out = np.zeros(hit_at + len(imp))
    out[: len(sw)] += sw * (0.7, 0.8, 0.9)[level]
    out[hit_at:] += imp * (0.6, 0.85, 1.0)[level]
    if level == 2:
        boom = ins.kick(rng, 90, 38, 0.05, 0.25, 0.2, 2.0, 0.5)
        out[hit_at:hit_at + len(boom)] += boom[: len(out) - hit_at] * 0.6
    return normalise(out, (-17.0, -15.0, -13.0)[level])


def menu_select(rng):
    """A short tick for hovering a menu row (also the hero's shot)."""
    n = seconds(0.06)
    t = time_axis(n)
    x = sine(1800 * (1 + 0.3 * np.exp(-t / 0.005)), n) * np.exp(-t / 0.015)
    x += filt(noise(n, rng), "highpass", 4000) * np.exp(-t / 0.002) * 0.5
    return normalise(x, -20.0)


def oboe_tone(rng, midi, dur, vel=1.0):
    """Double-reed tone: a narrow pulse through the oboe's formants, with breath."""
    n = seconds(dur + 0.06)
    t = time_axis(n)
    f = midi_hz(midi) * (1 - 0.015 * np.exp(-t / 0.025))
    f = f * 2 ** (0.12 * np.minimum(t / 0.3, 1) * np.sin(2 * np.pi * 5.0 * t) / 12)
    x = square(f, n, 0.18)
    x = filt(x, "peak", 1100, 2.0, 12) + 0.0
    x = filt(x, "peak", 2900, 3.0, 8)
    x = filt(x, "highpass", 500, 0.8)
    x = filt(x, "lowpass", 6000)
    breath = filt(noise(n, rng), "bandpass", 1500, 1.0) * 0.04
    return (x * 0.25 + breath) * adsr(n, 0.03, 0.15, 0.85, 0.06, dur) * vel


def oboe(rng):
    """The oboeist's little phrase: four notes, a turn upward, reedy and nasal."""
    phrase = ((69, 0.16), (72, 0.12), (76, 0.14), (74, 0.38))
    total = sum(d for _, d in phrase) + 0.12
    out = np.zeros(seconds(total))
    pos = 0.0
    for m, d in phrase:
        x = oboe_tone(rng, m, d, 1.0 if d > 0.2 else 0.85)
        s = seconds(pos)
        out[s:s + len(x)] += x[: len(out) - s]
        pos += d
    return normalise(out)


def out_of_groove(rng):
    """Power down: a pitch that sags like a stopping tape, filter closing."""
    dur = 0.9
    n = seconds(dur)
    t = time_axis(n)
    f = 440 * (1 - t / dur) ** 2 + 40
    x = saw(f, n) + square(f * 0.5, n) * 0.6 + saw(f * 1.5, n) * 0.3
    x = filt_sweep(x, "lowpass", 300 + 4000 * (1 - t / dur) ** 2, 2.0)
    x *= adsr(n, 0.005, 0.5, 0.85, 0.15, dur - 0.15)
    return normalise(x)


def random_blip(rng):
    """A burst of computer blips at seeded random pitches."""
    blip = 0.035
    count = 5
    out = np.zeros(seconds(blip * count + 0.03))
    for k in range(count):
        m = 72 + int(rng.integers(0, 24))
        nn = seconds(blip)
        x = square(midi_hz(m), nn, 0.5) * adsr(nn, 0.001, 0.02, 0.7, 0.005, blip - 0.005)
        s = seconds(blip * k)
        out[s:s + nn] += x
    return normalise(filt(out, "lowpass", 6000), -17.0)


EFFECTS = {
    "bump.wav": bump,
    "FishSFX.wav": fish,
    "grav_reverse.wav": grav_reverse,
    "heal.wav": heal,
    "hurt.wav": hurt,
    "medpack_pickup.wav": medpack_pickup,
    "melee_hit1.wav": lambda rng: melee(rng, 0),
    "melee_hit2.wav": lambda rng: melee(rng, 1),
    "melee_hit3.wav": lambda rng: melee(rng, 2),
    "menu_select.wav": menu_select,
    "oboe.wav": oboe,
    "out_of_groove.wav": out_of_groove,
    "random_blip.wav": random_blip,
}


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for k, (name, make) in enumerate(EFFECTS.items()):
        rng = np.random.default_rng(1000 + k)
        write_wav(os.path.join(outdir, name), make(rng))


if __name__ == "__main__":
    main()
