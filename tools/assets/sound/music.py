"""Render the game's songs as seamless 44100 Hz stereo loops (16-bit WAV).

Usage: music.py OUTDIR [song ...]   songs: r t c title lf (default: all)
Each song is built as an exact loop, then mastered to one common loudness:
-14 LUFS integrated (ITU-R BS.1770 K-weighted, gated), peaks limited to -1 dBFS."""

import os
import sys
import time

import numpy as np

from dsp import loudness_lufs, master_loop, rms_db, write_wav

TARGET_LUFS = -14.0

SONGS = {
    "r": "song_rock",
    "t": "song_trance",
    "c": "song_classical",
    "title": "song_title",
    "lf": "song_victory",
}


def main():
    outdir = sys.argv[1]
    names = sys.argv[2:] or list(SONGS)
    os.makedirs(outdir, exist_ok=True)
    for name in names:
        began = time.time()
        module = __import__(SONGS[name])
        x = master_loop(module.build(), TARGET_LUFS)
        write_wav(os.path.join(outdir, name + ".wav"), x)
        peak = 20 * np.log10(np.max(np.abs(x)))
        print(f"{name}: {x.shape[1] / 44100:.2f} s, RMS {rms_db(x):.2f} dBFS, {loudness_lufs(x):.2f} LUFS, "
              f"peak {peak:.2f} dBFS, seam step {np.max(np.abs(x[:, 0] - x[:, -1])):.4f} "
              f"({time.time() - began:.0f} s to render)")


if __name__ == "__main__":
    main()
