"""Measures the committed sounds and songs ("listening by analysis").

Usage: check.py [--spectrograms DIR]
For every effect: format, length, peak and RMS. For every song (decoded from
the Ogg file with oggdec, as the game hears it): length, RMS over both
channels, integrated loudness (ITU-R BS.1770 K-weighting with its gates, in
LUFS), peak, DC offset and the loop seam: the jump from the last sample to the
first, against the song's own sample-to-sample steps. Exits non-zero when a
song is outside 30-120 s, when the songs' loudness differs by more than 1.5 LU,
or when a seam jumps more than the song's 99.9th-percentile step.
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


def check_songs(spec_dir):
    print("Songs (data/music, decoded with oggdec):")
    ok = True
    loudness = {}
    with tempfile.TemporaryDirectory() as tmp:
        for song in SONGS:
            path = os.path.join(TOP, "data", "music", song + ".ogg")
            wav = os.path.join(tmp, song + ".wav")
            subprocess.run(["oggdec", "--quiet", "-b", "16", "-o", wav, path], check=True)
            rate, ch, _, x = read_wav(wav)
            dur = x.shape[1] / rate
            steps = np.abs(np.diff(x, axis=1))
            typical = np.percentile(steps, 99.9)
            seam = np.max(np.abs(x[:, 0] - x[:, -1]))
            loudness[song] = loudness_lufs(x, rate)
            size = os.path.getsize(path)
            good = rate == 44100 and ch == 2 and 30 <= dur <= 120 and seam <= typical and size < 2 * 2 ** 20
            ok &= good
            print(f"  {song + '.ogg':10s} {dur:6.2f} s {rate} Hz {ch} ch {size / 2 ** 20:4.2f} MiB  "
                  f"RMS {db(np.sqrt(np.mean(x ** 2))):6.2f} dBFS  {loudness[song]:6.2f} LUFS  "
                  f"peak {db(np.max(np.abs(x))):5.2f} dBFS  DC {np.mean(x):+.5f}  "
                  f"seam {seam:.4f} (99.9 % step {typical:.4f}){'' if good else '  <-- BAD'}")
            if spec_dir:
                subprocess.run(["sox", wav, "-n", "remix", "1,2", "spectrogram", "-x", "1200", "-y", "400",
                                "-z", "90", "-t", song, "-o", os.path.join(spec_dir, "song-" + song + ".png")],
                               check=True)
    spread = max(loudness.values()) - min(loudness.values())
    print(f"  loudness spread {spread:.2f} LU")
    return ok and spread <= 1.5


def main():
    spec_dir = None
    if len(sys.argv) == 3 and sys.argv[1] == "--spectrograms":
        spec_dir = sys.argv[2]
        os.makedirs(spec_dir, exist_ok=True)
    ok = check_effects(spec_dir)
    ok = check_songs(spec_dir) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
