"""Measures the committed sounds and songs ("listening by analysis").

Usage: check.py [--spectrograms DIR] [SONG.ogg ...]
For every effect: format, length, peak and RMS. For every song (decoded from
the Ogg file with oggdec, as the game hears it): length, RMS over both
channels, integrated loudness (ITU-R BS.1770 K-weighting with its gates, in
LUFS), peak, DC offset, the loudness of every 10 s window, and the loop seam,
which the game plays when it starts a song again:
  step  the jump from the last sample to the first, over the song's median
        sample-to-sample step (a click is a jump far above the steps around it)
  flux  the spectral flux above 4 kHz into the windows around the seam,
        over the song's median flux between neighbouring windows (a click is
        broadband: it lights up the highs where the music is quiet)
Exits non-zero when a theme song (r, t, c) is shorter than 120 s or another
song is outside 30-120 s, when the songs' loudness differs by more than 1.5 LU,
when one 10 s window of a song is more than 4 LU from the song's integrated
loudness, or when a seam is a clear outlier: a step above the song's
99.9th-percentile step, or a flux above 1.5 times its 99.9th-percentile flux.
(The seam is a downbeat, often the strongest onset of the song: a crash, the
whole band coming in; so its flux may reach the song's top onsets, but a click
added to it goes far beyond them.)
Given SONG.ogg files, only those are measured (with the theme minimum of
120 s only for files named r, t or c).
With --spectrograms, sox draws one PNG per file into DIR."""

import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dsp import loudness_lufs  # noqa: E402

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SONGS = ["r", "t", "c", "title", "lf"]
THEMES = ("r", "t", "c")        # the level songs, which play for whole levels
THEME_MIN_SECONDS = 120.0
WINDOW_SECONDS = 10.0
WINDOW_MAX_LU = 4.0             # farthest a 10 s window may stray from the song
FLUX_WINDOW = 1024
FLUX_HOP = 256
FLUX_LOW_HZ = 4000.0
FLUX_MAX_OF_TOP = 1.5           # seam flux over the 99.9th-percentile flux that counts as a click
FLUX_FLOOR = 0.01              # spectrum floor, about -88 dB under a full-scale sine: above 16-bit noise


def read_wav(path):
    with wave.open(path, "rb") as w:
        rate = w.getframerate()
        ch = w.getnchannels()
        width = w.getsampwidth()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return rate, ch, width, data.reshape(-1, ch).T / 32768.0


def db(v):
    return 20 * np.log10(max(v, 1e-12))


def check_effects(spec_dir):
    print("Effects (data/sfx):")
    ok = True
    for name in sorted(os.listdir(os.path.join(TOP, "data", "sfx"))):
        path = os.path.join(TOP, "data", "sfx", name)
        rate, ch, width, x = read_wav(path)
        dur = x.shape[1] / rate
        good = width == 2 and rate in (22050, 44100) and dur < 3.0
        ok &= good
        print(f"  {name:20s} {rate} Hz {ch} ch {8 * width}-bit {dur:5.2f} s  "
              f"peak {db(np.max(np.abs(x))):6.1f} dBFS  RMS {db(np.sqrt(np.mean(x ** 2))):6.1f} dBFS"
              f"{'' if good else '  <-- BAD'}")
        if spec_dir:
            subprocess.run(["sox", path, "-n", "spectrogram", "-x", "400", "-y", "257",
                            "-o", os.path.join(spec_dir, "sfx-" + name[:-4] + ".png")], check=True)
    return ok


def seam_step(x):
    """The jump from the last sample to the first (largest over the channels),
    as a ratio to the song's median step and to its 99.9th-percentile step."""
    steps = np.abs(np.diff(x, axis=1))
    seam = np.max(np.abs(x[:, 0] - x[:, -1]))
    return seam / np.median(steps), seam / np.percentile(steps, 99.9)


def seam_flux(x, rate):
    """Spectral flux above 4 kHz into the windows around the seam, as a ratio
    to the song's median flux and to its 99.9th-percentile flux. The windows
    run round the loop, so those across the seam hear the end followed by
    the start, as the game plays it."""
    mono = np.mean(x, axis=0)
    n = len(mono)
    starts = np.arange(0, n, FLUX_HOP) - FLUX_WINDOW // 2
    window = np.hanning(FLUX_WINDOW)
    highs = np.fft.rfftfreq(FLUX_WINDOW, 1.0 / rate) >= FLUX_LOW_HZ
    levels = []
    for first in range(0, len(starts), 4096):   # in chunks, to keep the memory small
        chunk = starts[first:first + 4096]
        frames = mono[(chunk[:, None] + np.arange(FLUX_WINDOW)[None, :]) % n] * window
        levels.append(np.log10(np.abs(np.fft.rfft(frames, axis=1))[:, highs] + FLUX_FLOOR))
    level = np.vstack(levels)
    flux = np.sum(np.maximum(level - np.roll(level, 1, axis=0), 0.0), axis=1)
    # the windows centred on the seam and a hop either side: whichever of them
    # first holds most of a click shows its rise
    seam = max(flux[-1], flux[0], flux[1])
    return seam / np.median(flux), seam / np.percentile(flux, 99.9)


def window_loudness(x, rate):
    """Integrated loudness of every whole 10 s window of the song."""
    size = int(WINDOW_SECONDS * rate)
    return [loudness_lufs(x[:, k:k + size], rate) for k in range(0, x.shape[1] - size + 1, size)]


def check_songs(spec_dir, paths):
    print("Songs (decoded with oggdec):")
    ok = True
    loudness = {}
    with tempfile.TemporaryDirectory() as tmp:
        for path in paths:
            song = os.path.basename(path)[:-len(".ogg")]
            wav = os.path.join(tmp, song + ".wav")
            subprocess.run(["oggdec", "--quiet", "-b", "16", "-o", wav, path], check=True)
            rate, ch, _, x = read_wav(wav)
            dur = x.shape[1] / rate
            step_median, step_outlier = seam_step(x)
            flux_median, flux_outlier = seam_flux(x, rate)
            loudness[song] = loudness_lufs(x, rate)
            windows = window_loudness(x, rate)
            stray = max(abs(w - loudness[song]) for w in windows)
            size = os.path.getsize(path)
            shortest = THEME_MIN_SECONDS if song in THEMES else 30.0
            longest = 180.0 if song in THEMES else 120.0
            faults = []
            if rate != 44100 or ch != 2:
                faults.append("not 44100 Hz stereo")
            if not shortest <= dur <= longest:
                faults.append(f"not {shortest:.0f}-{longest:.0f} s")
            if size > dur * 20000:
                faults.append("over 160 kbit/s")
            if stray > WINDOW_MAX_LU:
                faults.append("a 10 s window strays")
            if step_outlier > 1.0 or flux_outlier > FLUX_MAX_OF_TOP:
                faults.append("seam clicks")
            ok &= not faults
            print(f"  {song + '.ogg':10s} {dur:6.2f} s {rate} Hz {ch} ch {size / 2 ** 20:4.2f} MiB  "
                  f"RMS {db(np.sqrt(np.mean(x ** 2))):6.2f} dBFS  {loudness[song]:6.2f} LUFS  "
                  f"peak {db(np.max(np.abs(x))):5.2f} dBFS  DC {np.mean(x):+.5f}")
            print(f"  {'':10s} 10 s windows {min(windows):6.2f} to {max(windows):6.2f} LUFS "
                  f"(spread {max(windows) - min(windows):4.2f} LU, farthest {stray:4.2f} LU from the song)")
            print(f"  {'':10s} seam: step {step_median:5.2f} x median ({step_outlier:4.2f} of 99.9 %), "
                  f"flux {flux_median:5.2f} x median ({flux_outlier:4.2f} of 99.9 %)"
                  f"{'' if not faults else '  <-- BAD: ' + ', '.join(faults)}")
            if spec_dir:
                subprocess.run(["sox", wav, "-n", "remix", "1,2", "spectrogram", "-x", "1200", "-y", "400",
                                "-z", "90", "-t", song, "-o", os.path.join(spec_dir, "song-" + song + ".png")],
                               check=True)
    spread = max(loudness.values()) - min(loudness.values())
    print(f"  loudness spread {spread:.2f} LU")
    return ok and spread <= 1.5


def main():
    args = sys.argv[1:]
    spec_dir = None
    if args[:1] == ["--spectrograms"] and len(args) >= 2:
        spec_dir = args[1]
        args = args[2:]
        os.makedirs(spec_dir, exist_ok=True)
    if args:
        ok = check_songs(spec_dir, args)
    else:
        ok = check_effects(spec_dir)
        ok = check_songs(spec_dir, [os.path.join(TOP, "data", "music", song + ".ogg") for song in SONGS]) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
