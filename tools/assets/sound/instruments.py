"""Synthesised instruments. Each returns a mono (or stereo (2, n)) numpy array
holding one hit or note including its release tail. Noise comes from the
caller's seeded generator so every build gives the same samples."""

import numpy as np
from scipy import signal

from dsp import (SR, adsr, decay_env, fade_edges, filt, filt_sweep, midi_hz, noise,
                 saw, seconds, sine, soft_clip, square, time_axis, triangle, vibrato)

# Inharmonic "cymbal" oscillator bank (ratios of a classic drum machine's hats).
METAL = np.array([205.3, 304.4, 369.6, 522.7, 540.0, 800.0])


# ---------------------------------------------------------------- drums

def kick(rng, f_start=160.0, f_end=48.0, pitch_tau=0.035, amp_tau=0.22,
         click=0.35, drive=1.6, length=0.55):
    n = seconds(length)
    t = time_axis(n)
    f = f_end + (f_start - f_end) * np.exp(-t / pitch_tau)
    body = sine(f, n) * np.exp(-t / amp_tau)
    tick = filt(noise(n, rng), "highpass", 1800) * np.exp(-t / 0.004) * click
    out = soft_clip(body + tick, drive)
    return fade_edges(out, 0.0005, 0.03)


def snare(rng, tone_hz=185.0, snap=1.0, length=0.35, tail=0.12):
    n = seconds(length)
    t = time_axis(n)
    bend = 1.0 + 0.25 * np.exp(-t / 0.01)
    tone = (0.6 * sine(tone_hz * bend, n) + 0.3 * sine(tone_hz * 1.78 * bend, n)) * np.exp(-t / 0.045)
    nz = noise(n, rng)
    wires = filt(nz, "bandpass", 3800, 0.6) * 1.6 + 0.35 * filt(nz, "highpass", 7000)
    wires *= decay_env(n, tail, 0.0008) * snap
    return fade_edges(soft_clip(tone + wires, 1.3), 0.0003, 0.02)


def clap(rng, length=0.4):
    n = seconds(length)
    t = time_axis(n)
    env = np.zeros(n)
    for k, d in enumerate((0.0, 0.011, 0.022, 0.031)):
        tt = t - d
        env += np.where(tt >= 0, np.exp(-np.maximum(tt, 0) / (0.004 if k < 3 else 0.13)), 0.0)
    body = filt(noise(n, rng), "bandpass", 1250, 1.3) * 2.2
    body += 0.3 * filt(noise(n, rng), "highpass", 5000)
    return fade_edges(body * env, 0.0003, 0.03)


def _metal(n, rng, tune=1.0):
    out = np.zeros(n)
    for f in METAL * tune:
        out += square(f * rng.uniform(0.995, 1.005), n)
    return out / len(METAL)


def hat(rng, open_hat=False, length=None, tune=1.0):
    tau = 0.22 if open_hat else 0.035
    n = seconds(length or (0.6 if open_hat else 0.15))
    metal = _metal(n, rng, tune) * 0.7 + noise(n, rng) * 0.5
    out = filt(filt(metal, "bandpass", 10000, 0.7), "highpass", 7000)
    return fade_edges(out * decay_env(n, tau, 0.0005) * 2.0, 0.0002, 0.02)


def crash(rng, length=2.2, tau=0.7):
    n = seconds(length)
    metal = _metal(n, rng, 1.3) * 0.6 + noise(n, rng) * 0.8
    out = filt(filt(metal, "highpass", 3500), "peak", 6500, 0.8, 4)
    t = time_axis(n)
    env = decay_env(n, tau, 0.002) * (0.6 + 0.4 * np.exp(-t / 0.05))
    return fade_edges(out * env * 1.2, 0.0005, 0.2)


def ride(rng, length=0.9):
    n = seconds(length)
    t = time_axis(n)
    bell = sum(sine(f, n) * a for f, a in ((520, 0.4), (1150, 0.25), (2470, 0.2), (3740, 0.1)))
    metal = filt(_metal(n, rng, 2.0) + 0.3 * noise(n, rng), "highpass", 5000)
    out = (bell * np.exp(-t / 0.4) * 0.35 + metal * np.exp(-t / 0.3))
    return fade_edges(out, 0.0003, 0.1)


def tom(rng, freq, length=0.5):
    n = seconds(length)
    t = time_axis(n)
    f = freq * (1.0 + 0.5 * np.exp(-t / 0.03))
    body = sine(f, n) * np.exp(-t / 0.22)
    body += filt(noise(n, rng), "bandpass", freq * 4, 1.0) * np.exp(-t / 0.03) * 0.4
    return fade_edges(soft_clip(body, 1.4), 0.0003, 0.05)


def timpani(rng, freq, length=1.8, vel=1.0):
    n = seconds(length)
    t = time_axis(n)
    bend = 1.0 + 0.04 * np.exp(-t / 0.08)
    out = np.zeros(n)
    for ratio, amp, tau in ((1.0, 1.0, 0.9), (1.504, 0.5, 0.6), (1.742, 0.25, 0.4), (2.0, 0.3, 0.35), (2.245, 0.15, 0.25)):
        out += amp * sine(freq * ratio * bend, n) * np.exp(-t / tau)
    mallet = filt(noise(n, rng), "lowpass", 900) * np.exp(-t / 0.02) * 0.8
    return fade_edges((out + mallet) * vel * 0.6, 0.001, 0.1)


def riser(rng, length, f0=400.0, f1=9000.0):
    """White noise whose band sweeps upward and swells: a build-up into a drop."""
    n = seconds(length)
    t = time_axis(n)
    fc = f0 * (f1 / f0) ** (t / length)
    out = filt_sweep(noise(n, rng), "bandpass", fc, 1.2)
    return fade_edges(out * (t / length) ** 2 * 1.5, 0.01, 0.01)


# ---------------------------------------------------------------- rock

def rock_bass(rng, midi, dur, vel=1.0):
    n = seconds(dur + 0.08)
    f = midi_hz(midi)
    t = time_axis(n)
    x = 0.6 * saw(f, n) + 0.4 * square(f, n, 0.35)
    cut = 600 + 2600 * np.exp(-t / 0.06)
    x = filt_sweep(x, "lowpass", cut, 1.1)
    x = soft_clip(x * 1.8, 1.0)
    env = adsr(n, 0.003, 0.25, 0.75, 0.05, dur)
    return x * env * vel


def _guitar_voice(freqs, n2, rate, rng, detune):
    x = np.zeros(n2)
    for f in freqs:
        for d in (-detune, detune):
            x += saw(f * (1 + d), n2, rng.uniform(), rate)
    return x


def power_chord(rng, root_midi, dur, muted=False, vel=1.0, fifth=True, octave=True, gain=14.0, take=0):
    """Distorted power chord (root, fifth, octave), 2x oversampled distortion.
    `take` only tells double-tracked parts apart (another seed, other phases)."""
    rate = SR * 2
    tail = 0.03 if muted else 0.08
    n = seconds(dur + tail)
    n2 = n * 2
    freqs = [midi_hz(root_midi)]
    if fifth:
        freqs.append(midi_hz(root_midi + 7))
    if octave:
        freqs.append(midi_hz(root_midi + 12))
    x = _guitar_voice(freqs, n2, rate, rng, 0.0025)
    t2 = np.arange(n2) / rate
    if muted:
        x = filt(x, "lowpass", 900, 0.7, rate=rate)
        string = np.exp(-t2 / 0.09)
    else:
        x = filt(x, "lowpass", 3000, 0.7, rate=rate)
        string = 0.55 + 0.45 * np.exp(-t2 / 0.25)
    x = filt(x, "highpass", 110, 0.7, rate=rate) * string
    x = np.tanh(gain * x * vel + 0.15) - np.tanh(0.15)
    x = filt(x, "lowpass", 4800, 0.9, rate=rate)
    x = filt(x, "lowpass", 6500, 0.7, rate=rate)
    x = signal.resample_poly(x, 1, 2)[:n]
    x = filt(x, "peak", 1800, 1.0, 3.0)
    x = filt(x, "peak", 450, 1.0, -3.0)
    x = filt(x, "peak", 120, 1.0, 3.0 if muted else 1.0)
    gate = adsr(n, 0.002, 0.1, 1.0, tail, dur)
    return x * gate * 0.45


def lead_guitar(rng, midi, dur, vel=1.0, slide_from=None):
    rate = SR * 2
    n = seconds(dur + 0.12)
    n2 = n * 2
    t2 = np.arange(n2) / rate
    f = np.full(n2, midi_hz(midi))
    if slide_from is not None:
        f0 = midi_hz(slide_from)
        f = f0 + (f - f0) * np.minimum(t2 / 0.06, 1.0)
    vib_t = np.minimum(np.maximum(t2 - 0.25, 0) / 0.3, 1.0)
    f = f * 2 ** (0.35 * vib_t * np.sin(2 * np.pi * 5.6 * t2) / 12)
    x = saw(f, n2, rng.uniform(), rate) + 0.5 * saw(f * 1.003, n2, rng.uniform(), rate)
    x = filt(x, "lowpass", 2500, 0.7, rate=rate) * (0.7 + 0.3 * np.exp(-t2 / 0.4))
    x = np.tanh(10 * x + 0.2) - np.tanh(0.2)
    x = filt(x, "lowpass", 5000, 0.8, rate=rate)
    x = signal.resample_poly(x, 1, 2)[:n]
    x = filt(filt(x, "peak", 2200, 1.0, 4.0), "highpass", 180)
    return x * adsr(n, 0.004, 0.2, 0.9, 0.12, dur) * vel * 0.35


# ---------------------------------------------------------------- trance

def supersaw(rng, midi, dur, voices=7, spread=0.012, cutoff=4000.0, attack=0.02,
             release=0.25, sustain=1.0, decay=0.3, vel=1.0, cutoff_env=None):
    """Detuned saw stack, voices spread across the stereo field. Returns (2, n)."""
    n = seconds(dur + release)
    f = midi_hz(midi)
    out = np.zeros((2, n))
    offs = np.linspace(-1.0, 1.0, voices)
    for k, o in enumerate(offs):
        v = saw(f * (1 + spread * o * (0.7 + 0.3 * abs(o))), n, rng.uniform())
        pan = 0.5 + 0.45 * o
        out[0] += v * np.sqrt(1 - pan)
        out[1] += v * np.sqrt(pan)
    out /= np.sqrt(voices)
    if cutoff_env is not None:
        fc = cutoff_env(time_axis(n))
        out = np.vstack([filt_sweep(out[c], "lowpass", fc, 0.9) for c in range(2)])
    else:
        out = filt(out, "lowpass", cutoff, 0.8)
    out = filt(out, "highpass", 150, 0.7)
    return out * adsr(n, attack, decay, sustain, release, dur) * vel


def pluck(rng, midi, dur, vel=1.0, bright=1.0):
    n = seconds(dur + 0.15)
    t = time_axis(n)
    f = midi_hz(midi)
    x = 0.6 * saw(f, n, rng.uniform()) + 0.4 * square(f * 1.004, n, 0.5, rng.uniform())
    cut = 500 + 5500 * bright * np.exp(-t / 0.07)
    x = filt_sweep(x, "lowpass", cut, 2.2)
    return x * adsr(n, 0.002, 0.12, 0.3, 0.1, dur) * vel


def trance_bass(rng, midi, dur, vel=1.0):
    n = seconds(dur + 0.04)
    t = time_axis(n)
    f = midi_hz(midi)
    x = saw(f, n, rng.uniform()) + 0.5 * saw(f * 1.006, n, rng.uniform())
    x = filt_sweep(x, "lowpass", 350 + 1800 * np.exp(-t / 0.05), 1.6)
    x += 0.8 * sine(f, n)
    return soft_clip(x, 1.2) * adsr(n, 0.002, 0.1, 0.8, 0.03, dur) * vel


def acid_lead(rng, midi, dur, vel=1.0):
    """Bright supersaw lead with a short filter pluck and delayed vibrato."""
    n = seconds(dur + 0.3)
    t = time_axis(n)
    f = midi_hz(midi) * vibrato(n, 5.5, 0.12, delay=0.2)
    out = np.zeros((2, n))
    for k, o in enumerate(np.linspace(-1, 1, 5)):
        v = saw(f * (1 + 0.008 * o), n, rng.uniform())
        pan = 0.5 + 0.35 * o
        out[0] += v * np.sqrt(1 - pan)
        out[1] += v * np.sqrt(pan)
    out /= np.sqrt(5)
    fc = 1800 + 5000 * np.exp(-t / 0.15)
    out = np.vstack([filt_sweep(out[c], "lowpass", fc, 1.0) for c in range(2)])
    return out * adsr(n, 0.005, 0.2, 0.75, 0.3, dur) * vel


# ---------------------------------------------------------------- classical

def harpsichord(rng, midi, dur, vel=1.0):
    """Additive plucked string: pluck-position comb, highs decay faster, two
    slightly detuned choirs, a quill click. Rings on after release a little."""
    f = midi_hz(midi)
    ring = min(max(dur, 0.25), 2.5)
    n = seconds(ring + 0.35)
    t = time_axis(n)
    out = np.zeros(n)
    base_tau = 1.6 * (220.0 / f) ** 0.35
    for choir, detune, pos in ((0, 1.0, 0.13), (1, 1.0016, 0.21)):
        k = 1
        while k * f < 11000 and k < 60:
            amp = abs(np.sin(np.pi * k * pos)) / k ** 0.8
            tau = base_tau / (1 + 0.09 * k)
            inharm = 1 + 0.00008 * k * k
            out += amp * np.sin(2 * np.pi * f * detune * k * inharm * t + rng.uniform(0, 6.28)) * np.exp(-t / tau)
            k += 1
    out = out / 3.0
    click = filt(noise(n, rng), "bandpass", min(f * 6, 8000), 1.5) * np.exp(-t / 0.006) * 0.3
    gate = np.ones(n)
    stop = seconds(ring)
    gate[stop:] = np.exp(-(t[stop:] - ring) / 0.05)
    return fade_edges((out + click) * gate * vel, 0.0003, 0.02)


def strings(rng, midi, dur, vel=1.0, attack=0.12, release=0.3, voices=3, bright=1.0):
    """Bowed ensemble: several saw players, each with its own vibrato and tuning."""
    n = seconds(dur + release)
    f0 = midi_hz(midi)
    x = np.zeros(n)
    for v in range(voices):
        f = f0 * (1 + rng.uniform(-0.003, 0.003)) * vibrato(n, rng.uniform(5.0, 6.2), 0.18, 0.15, rng.uniform())
        x += saw(f, n, rng.uniform())
    x /= np.sqrt(voices)
    x = filt(x, "lowpass", 2600 * bright + f0, 0.6)
    x = filt(x, "peak", 550, 1.2, 3.0)
    x = filt(x, "peak", 2800, 1.5, 2.5)
    x = filt(x, "highpass", min(120.0, f0 * 0.6), 0.7)
    return x * adsr(n, attack, 0.3, 0.85, release, dur) * vel * 0.5


def violin(rng, midi, dur, vel=1.0, attack=0.05, release=0.18):
    """A solo bowed line: one saw with a stronger, slower-onset vibrato."""
    n = seconds(dur + release)
    f = midi_hz(midi) * vibrato(n, 5.8, 0.25, 0.12, rng.uniform())
    x = saw(f, n, rng.uniform()) + 0.05 * noise(n, rng)
    x = filt(x, "lowpass", 5000, 0.7)
    x = filt(filt(x, "peak", 480, 1.5, 4), "peak", 3000, 1.5, 5)
    x = filt(x, "highpass", 190, 0.7)
    return x * adsr(n, attack, 0.2, 0.9, release, dur) * vel * 0.4


def organ(rng, midi, dur, vel=1.0, stops=((1, 1.0), (2, 0.55), (3, 0.2), (4, 0.3), (6, 0.12), (8, 0.1))):
    """Pipe organ: principal ranks as harmonics, a breathy chiff at the onset."""
    n = seconds(dur + 0.12)
    f = midi_hz(midi)
    t = time_axis(n)
    x = np.zeros(n)
    for mult, amp in stops:
        if f * mult < 12000:
            x += amp * np.sin(2 * np.pi * f * mult * t + rng.uniform(0, 6.28))
    chiff = filt(noise(n, rng), "bandpass", min(f * 3, 9000), 3.0) * np.exp(-t / 0.04) * 0.6
    return (x * adsr(n, 0.035, 0.1, 1.0, 0.1, dur) + chiff) * vel * 0.3


def brass(rng, midi, dur, vel=1.0, release=0.15):
    """Synth brass: saws whose filter opens with the breath, a small scoop up."""
    n = seconds(dur + release)
    t = time_axis(n)
    f = midi_hz(midi) * (1 - 0.02 * np.exp(-t / 0.03)) * vibrato(n, 5.2, 0.12, 0.35, rng.uniform())
    x = saw(f, n, rng.uniform()) + saw(f * 1.004, n, rng.uniform())
    fc = midi_hz(midi) * (1.5 + 6.0 * vel * (1 - np.exp(-t / 0.05)) * (0.75 + 0.25 * np.exp(-t / 0.3)))
    x = filt_sweep(x, "lowpass", np.minimum(fc, 9000), 1.0)
    return x * adsr(n, 0.03, 0.2, 0.85, release, dur) * vel * 0.4


def bell(rng, midi, dur=1.5, vel=1.0):
    """Glockenspiel-like bell with inharmonic partials."""
    f = midi_hz(midi)
    n = seconds(max(dur + 0.8, 1.0))    # a struck bar rings on after a short note
    t = time_axis(n)
    x = np.zeros(n)
    for ratio, amp, tau in ((1.0, 1.0, 0.8), (2.76, 0.45, 0.35), (5.40, 0.2, 0.15), (8.93, 0.1, 0.08)):
        if f * ratio < 16000:
            x += amp * np.sin(2 * np.pi * f * ratio * t + rng.uniform(0, 6.28)) * np.exp(-t / tau)
    return fade_edges(x * vel * 0.5, 0.0005, 0.05)


def choir_pad(rng, midi, dur, vel=1.0, attack=0.4, release=0.6):
    """Soft 'aah' pad: detuned saws through vowel formants."""
    n = seconds(dur + release)
    f = midi_hz(midi)
    x = np.zeros(n)
    for v in range(4):
        x += saw(f * (1 + rng.uniform(-0.004, 0.004)) * vibrato(n, 4.8, 0.08, 0.0, rng.uniform()), n, rng.uniform())
    y = filt(x, "bandpass", 750, 4) * 1.0 + filt(x, "bandpass", 1150, 5) * 0.6 + filt(x, "bandpass", 2600, 6) * 0.25
    return y * adsr(n, attack, 0.5, 0.9, release, dur) * vel * 0.5


def sub_triangle(rng, midi, dur, vel=1.0):
    n = seconds(dur + 0.05)
    return triangle(midi_hz(midi), n, rng.uniform()) * adsr(n, 0.01, 0.2, 0.9, 0.05, dur) * vel
