"""Signal building blocks for Brasselwick's sound effects and songs.

Everything here is plain numpy/scipy: band-limited oscillators, envelopes,
biquad filters (fixed or swept), a wrap-around mixing buffer and circular
effects (filters, reverb, echo) that treat a song as one endless loop, so the
last sample of a song joins its first sample exactly as the game replays it.
"""

import wave

import numpy as np
from scipy import signal
from scipy import ndimage

SR = 44100

NOTE_OFFSETS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_to_midi(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb2' -> 46."""
    letter = name[0].upper()
    rest = name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE_OFFSETS[letter] + shift


def midi_hz(m):
    return 440.0 * 2.0 ** ((np.asarray(m, dtype=float) - 69.0) / 12.0)


def seconds(n):
    return int(round(n * SR))


def time_axis(n, rate=SR):
    return np.arange(n) / rate


# ----------------------------------------------------------------- oscillators

def _as_array(freq, n):
    return np.broadcast_to(np.asarray(freq, dtype=float), (n,)).copy()


def phase(freq, n, phase0=0.0, rate=SR):
    """Running phase in cycles (0..1) for a constant or per-sample frequency."""
    dt = _as_array(freq, n) / rate
    return (phase0 + np.cumsum(dt) - dt) % 1.0, dt


def _polyblep(t, dt):
    out = np.zeros_like(t)
    m = t < dt
    x = t[m] / dt[m]
    out[m] = x + x - x * x - 1.0
    m = t > 1.0 - dt
    x = (t[m] - 1.0) / dt[m]
    out[m] = x * x + x + x + 1.0
    return out


def saw(freq, n, phase0=0.0, rate=SR):
    ph, dt = phase(freq, n, phase0, rate)
    return 2.0 * ph - 1.0 - _polyblep(ph, dt)


def square(freq, n, pw=0.5, phase0=0.0, rate=SR):
    ph, dt = phase(freq, n, phase0, rate)
    out = np.where(ph < pw, 1.0, -1.0)
    out += _polyblep(ph, dt)
    out -= _polyblep((ph + 1.0 - pw) % 1.0, dt)
    return out


def triangle(freq, n, phase0=0.0, rate=SR):
    ph, _ = phase(freq, n, phase0, rate)
    return 4.0 * np.abs(ph - 0.5) - 1.0


def sine(freq, n, phase0=0.0, rate=SR):
    ph, _ = phase(freq, n, phase0, rate)
    return np.sin(2.0 * np.pi * ph)


def noise(n, rng):
    return rng.uniform(-1.0, 1.0, n)


def vibrato(n, rate_hz, depth_semitones, delay=0.0, phase0=0.0):
    """Frequency multiplier with a vibrato that fades in after `delay` seconds."""
    t = time_axis(n)
    fade = np.clip((t - delay) / 0.25, 0.0, 1.0)
    return 2.0 ** (depth_semitones * fade * np.sin(2 * np.pi * (rate_hz * t + phase0)) / 12.0)


# ------------------------------------------------------------------ envelopes

def adsr(n, attack, decay, sustain, release, gate):
    """Attack/decay/sustain while the gate (seconds) is held, then release.

    n is the full length including the release tail."""
    t = time_axis(n)
    env = np.empty(n)
    a = max(attack, 1e-4)
    d = max(decay, 1e-4)
    held = np.where(t < a, t / a, sustain + (1.0 - sustain) * np.exp(-(t - a) / d))
    gate_s = min(int(gate * SR), n)
    env[:gate_s] = held[:gate_s]
    level = held[gate_s - 1] if gate_s > 0 else 0.0
    tail = t[gate_s:] - gate
    env[gate_s:] = level * np.exp(-tail / max(release, 1e-4) * 4.0)
    return env


def decay_env(n, tau, attack=0.0005):
    t = time_axis(n)
    return np.minimum(t / attack, 1.0) * np.exp(-t / tau)


def fade_edges(x, fade_in=0.001, fade_out=0.005):
    x = np.array(x, dtype=float)
    n = x.shape[-1]
    a = min(n // 2, max(1, int(fade_in * SR)))
    b = min(n // 2, max(1, int(fade_out * SR)))
    ramp_in = np.linspace(0.0, 1.0, a, endpoint=False)
    ramp_out = np.linspace(1.0, 0.0, b)
    x[..., :a] *= ramp_in
    x[..., n - b:] *= ramp_out
    return x


# -------------------------------------------------------------------- filters

def biquad(kind, fc, q=0.7071, gain_db=0.0, rate=SR):
    """RBJ cookbook biquad coefficients (b, a), normalised."""
    fc = min(max(fc, 10.0), rate * 0.45)
    w0 = 2.0 * np.pi * fc / rate
    cs = np.cos(w0)
    sn = np.sin(w0)
    alpha = sn / (2.0 * q)
    big_a = 10.0 ** (gain_db / 40.0)
    if kind == "lowpass":
        b = [(1 - cs) / 2, 1 - cs, (1 - cs) / 2]
        a = [1 + alpha, -2 * cs, 1 - alpha]
    elif kind == "highpass":
        b = [(1 + cs) / 2, -(1 + cs), (1 + cs) / 2]
        a = [1 + alpha, -2 * cs, 1 - alpha]
    elif kind == "bandpass":
        b = [alpha, 0.0, -alpha]
        a = [1 + alpha, -2 * cs, 1 - alpha]
    elif kind == "peak":
        b = [1 + alpha * big_a, -2 * cs, 1 - alpha * big_a]
        a = [1 + alpha / big_a, -2 * cs, 1 - alpha / big_a]
    elif kind == "lowshelf":
        sq = 2 * np.sqrt(big_a) * alpha
        b = [big_a * ((big_a + 1) - (big_a - 1) * cs + sq),
             2 * big_a * ((big_a - 1) - (big_a + 1) * cs),
             big_a * ((big_a + 1) - (big_a - 1) * cs - sq)]
        a = [(big_a + 1) + (big_a - 1) * cs + sq,
             -2 * ((big_a - 1) + (big_a + 1) * cs),
             (big_a + 1) + (big_a - 1) * cs - sq]
    elif kind == "highshelf":
        sq = 2 * np.sqrt(big_a) * alpha
        b = [big_a * ((big_a + 1) + (big_a - 1) * cs + sq),
             -2 * big_a * ((big_a - 1) + (big_a + 1) * cs),
             big_a * ((big_a + 1) + (big_a - 1) * cs - sq)]
        a = [(big_a + 1) - (big_a - 1) * cs + sq,
             2 * ((big_a - 1) - (big_a + 1) * cs),
             (big_a + 1) - (big_a - 1) * cs - sq]
    else:
        raise ValueError(kind)
    b = np.array(b) / a[0]
    a = np.array(a) / a[0]
    return b, a


def filt(x, kind, fc, q=0.7071, gain_db=0.0, rate=SR):
    b, a = biquad(kind, fc, q, gain_db, rate)
    return signal.lfilter(b, a, x, axis=-1)


def filt_sweep(x, kind, fc, q=0.7071, block=64, rate=SR):
    """Biquad whose cutoff follows the per-sample array fc (updated per block)."""
    x = np.asarray(x, dtype=float)
    n = len(x)
    fc = _as_array(fc, n)
    y = np.empty(n)
    zi = np.zeros(2)
    for s in range(0, n, block):
        e = min(n, s + block)
        b, a = biquad(kind, fc[s], q, 0.0, rate)
        y[s:e], zi = signal.lfilter(b, a, x[s:e], zi=zi)
    return y


def one_pole_lowpass(x, fc):
    p = np.exp(-2 * np.pi * fc / SR)
    return signal.lfilter([1 - p], [1, -p], x, axis=-1)


def soft_clip(x, drive=1.0, bias=0.0):
    return (np.tanh(drive * x + bias) - np.tanh(bias)) / np.tanh(drive + abs(bias))


# ------------------------------------------------------------- circular (loop)

def circ_response(n, b, a):
    """Frequency response of filter (b, a) on the rfft bins of a loop of n samples."""
    return np.fft.rfft(b, n) / np.fft.rfft(a, n)


def circ_filter(x, kind, fc, q=0.7071, gain_db=0.0):
    """Filter a whole loop as if it repeated forever (no start-up transient)."""
    n = x.shape[-1]
    b, a = biquad(kind, fc, q, gain_db)
    return np.fft.irfft(np.fft.rfft(x, axis=-1) * circ_response(n, b, a), n, axis=-1)


def circ_convolve(x, ir):
    """Circular convolution of a stereo loop (2, n) with a stereo impulse response."""
    n = x.shape[-1]
    return np.fft.irfft(np.fft.rfft(x, axis=-1) * np.fft.rfft(ir, n, axis=-1), n, axis=-1)


def reverb_ir(length, t60, seed, predelay=0.012, hf_t60=None, hf_split=2500.0):
    """Stereo impulse response: decaying noise whose highs die sooner than its lows,
    plus a handful of early reflections."""
    rng = np.random.default_rng(seed)
    n = seconds(length)
    t = time_axis(n)
    hf_t60 = hf_t60 or t60 * 0.45
    out = np.zeros((2, n))
    pre = seconds(predelay)
    for ch in range(2):
        nz = rng.standard_normal(n)
        low = filt(nz, "lowpass", hf_split)
        high = nz - low
        body = low * 10 ** (-3 * t / t60) + 0.7 * high * 10 ** (-3 * t / hf_t60)
        body *= np.minimum(t / 0.02, 1.0)
        ir = np.zeros(n)
        ir[pre:] = body[: n - pre]
        for _ in range(8):
            k = pre + int(rng.uniform(0.002, 0.045) * SR)
            if k < n:
                ir[k] += rng.uniform(-1.0, 1.0) * 6.0
        out[ch] = ir / np.sqrt(np.sum(ir ** 2))
    return out


def circ_reverb(x, ir, mix):
    return x + mix * circ_convolve(x, ir)


def circ_echo(x, delay_s, feedback, mix, damp_fc=3500.0, spread=1.5):
    """Feedback echo computed in the frequency domain, exact on a loop. The right
    channel's delay is `spread` times the left one's for width."""
    n = x.shape[-1]
    X = np.fft.rfft(x, axis=-1)
    w = 2 * np.pi * np.arange(X.shape[-1]) / n
    p = np.exp(-2 * np.pi * damp_fc / SR)
    lp = (1 - p) / (1 - p * np.exp(-1j * w))
    out = np.empty_like(x)
    for ch, d in enumerate((delay_s, delay_s * spread)):
        z = np.exp(-1j * w * seconds(d))
        h = z * lp / (1 - feedback * lp * z)
        out[ch] = np.fft.irfft(X[ch] * h, n)
    return x + mix * out


def remove_dc(x):
    """Drop the loop's DC and sub-bass rumble below ~25 Hz (exactly periodic)."""
    return circ_filter(x, "highpass", 25.0, 0.6)


def circ_limit(x, ceiling=0.89, window=0.004):
    """Look-ahead peak limiter on a loop: a max-filtered gain, smoothed, wraps around."""
    w = max(3, seconds(window)) | 1
    peak = np.max(np.abs(x), axis=0)
    need = np.minimum(1.0, ceiling / np.maximum(peak, 1e-9))
    gmin = ndimage.minimum_filter1d(need, w, mode="wrap")
    gain = ndimage.uniform_filter1d(gmin, w, mode="wrap")
    return x * gain


# ----------------------------------------------------------------- mixing

def pan_gains(pan):
    """Equal-power pan, -1 left .. +1 right."""
    ang = (pan + 1.0) * np.pi / 4.0
    return np.cos(ang), np.sin(ang)


def to_stereo(sig, pan=0.0):
    sig = np.asarray(sig, dtype=float)
    if sig.ndim == 2:
        return sig
    gl, gr = pan_gains(pan)
    return np.vstack((sig * gl, sig * gr))


class Loop:
    """A stereo loop of n samples with named buses; notes that run past the end
    wrap around to the start, exactly as the game hears them on replay."""

    def __init__(self, n):
        self.n = n
        self.buses = {}

    def bus(self, name):
        if name not in self.buses:
            self.buses[name] = np.zeros((2, self.n))
        return self.buses[name]

    def add(self, name, sig, start, pan=0.0, gain=1.0):
        buf = self.bus(name)
        sig = to_stereo(sig, pan) * gain
        m = sig.shape[1]
        start %= self.n
        pos = 0
        while pos < m:
            s = (start + pos) % self.n
            k = min(m - pos, self.n - s)
            buf[:, s:s + k] += sig[:, pos:pos + k]
            pos += k

    def mix(self, gains=None):
        gains = gains or {}
        out = np.zeros((2, self.n))
        for name, buf in self.buses.items():
            out += buf * gains.get(name, 1.0)
        return out


# ----------------------------------------------------------------- loudness

def rms_db(x):
    return 20 * np.log10(np.sqrt(np.mean(np.asarray(x) ** 2)) + 1e-12)


def loudness_lufs(x, rate=SR):
    """Integrated loudness after ITU-R BS.1770: K-weighting, 400 ms blocks with
    75 % overlap, absolute gate -70 LUFS, relative gate -10 LU."""
    b1, a1 = biquad("highshelf", 1681.974450955533, 0.7071752369554196, 3.999843853973347, rate)
    b2, a2 = biquad("highpass", 38.13547087602444, 0.5003270373238773, 0.0, rate)
    k = signal.lfilter(b2, a2, signal.lfilter(b1, a1, x, axis=-1), axis=-1)
    block = int(0.4 * rate)
    hop = block // 4
    sq = np.sum(k ** 2, axis=0)
    csum = np.concatenate(([0.0], np.cumsum(sq)))
    starts = np.arange(0, len(sq) - block + 1, hop)
    powers = (csum[starts + block] - csum[starts]) / block
    loud = -0.691 + 10 * np.log10(powers + 1e-20)
    gated = powers[loud > -70]
    rel = -0.691 + 10 * np.log10(np.mean(gated)) - 10
    gated = powers[(loud > -70) & (loud > rel)]
    return -0.691 + 10 * np.log10(np.mean(gated))


def master_loop(x, target_lufs=-14.0, ceiling=0.89):
    """DC-free, loudness-matched, peak-limited loop (exactly periodic)."""
    x = remove_dc(x)
    for _ in range(6):
        x = x * 10 ** ((target_lufs - loudness_lufs(x)) / 20)
        x = circ_limit(x, ceiling)
    return x


# ----------------------------------------------------------------- files

def write_wav(path, x, rate=SR):
    """16-bit PCM WAV with the plain 16-byte format chunk (Allegro 4 reads it)."""
    x = np.asarray(x, dtype=float)
    if x.ndim == 1:
        x = x[np.newaxis, :]
    pcm = np.clip(np.round(x.T * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(x.shape[0])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())
