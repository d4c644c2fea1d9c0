"""Theme backgrounds, 1024x768.  Painted at half size in flat colour bands with
ordered dithering, then doubled with nearest-neighbour scaling so they share
the chunky pixel look of the sprites.  They stay dark and low in contrast so
tiles, hazards and enemies in front read clearly."""
import math
import random
import numpy as np
from PIL import Image, ImageDraw

W, H = 512, 384          # painted size; the files are twice that

BAYER4 = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0


def banded_gradient(stops, steps=10):
    """A vertical gradient through colour stops [(y fraction, colour)...],
    quantised to `steps` bands per stretch and dithered between bands."""
    img = np.zeros((H, W, 3), dtype=np.float64)
    ys = np.arange(H) / (H - 1)
    for y in range(H):
        t = ys[y]
        for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
            if y0 <= t <= y1:
                f = (t - y0) / (y1 - y0) if y1 > y0 else 0
                q = f * steps
                lo = math.floor(q)
                frac = q - lo
                row_mask = frac > BAYER4[y % 4][np.arange(W) % 4]
                fa = np.where(row_mask, (lo + 1) / steps, lo / steps)
                fa = np.clip(fa, 0, 1)
                c0a, c1a = np.array(c0, float), np.array(c1, float)
                img[y] = c0a[None, :] + (c1a - c0a)[None, :] * fa[:, None]
                break
    return Image.fromarray(img.astype(np.uint8), "RGB")


def dither_blend(base, overlay_mask, colour, strength):
    """Mixes `colour` into `base` where overlay_mask is set, by an ordered
    dither pattern of density `strength` (0..1) instead of smooth blending."""
    a = np.array(base)
    m = np.array(overlay_mask) > 0
    yy, xx = np.mgrid[0:a.shape[0], 0:a.shape[1]]
    pattern = BAYER4[yy % 4, xx % 4] < strength
    sel = m & pattern
    a[sel] = colour
    return Image.fromarray(a, "RGB")


def glow_blend(base, mask, colour, alpha):
    """Mixes `colour` into `base` by `alpha` where mask is set: a soft, flat
    wash for light cones and halos."""
    a = np.array(base).astype(np.float64)
    m = np.array(mask) > 0
    a[m] = a[m] * (1 - alpha) + np.array(colour, float) * alpha
    return Image.fromarray(a.astype(np.uint8), "RGB")


def stars(draw, rng, n, colours, y_max):
    for _ in range(n):
        x, y = rng.randrange(W), rng.randrange(int(y_max))
        draw.point((x, y), fill=rng.choice(colours))


def finish(img):
    return img.resize((W * 2, H * 2), Image.NEAREST)


# --------------------------------------------------------------------- rock
def rock():
    rng = random.Random(101)
    img = banded_gradient([(0.0, (14, 8, 12)), (0.55, (44, 14, 18)), (0.8, (78, 24, 22)), (1.0, (40, 14, 16))], 8)
    d = ImageDraw.Draw(img)
    # light cones from the lighting truss
    for x0, spread, col, st in ((90, 70, (140, 60, 30), 0.10), (256, 90, (150, 90, 40), 0.08), (420, 70, (140, 50, 40), 0.10)):
        m = Image.new("L", (W, H), 0)
        ImageDraw.Draw(m).polygon([(x0 - 4, 22), (x0 + 4, 22), (x0 + spread, 300), (x0 - spread, 300)], fill=255)
        img = glow_blend(img, m, col, st)
        m = Image.new("L", (W, H), 0)
        ImageDraw.Draw(m).polygon([(x0 - 2, 22), (x0 + 2, 22), (x0 + spread // 3, 300), (x0 - spread // 3, 300)], fill=255)
        img = glow_blend(img, m, col, st)
    d = ImageDraw.Draw(img)
    # a far-off lightning bolt
    pts = [(330, 40), (318, 70), (328, 72), (310, 110), (322, 112), (300, 150)]
    d.line(pts, fill=(110, 52, 34), width=2)
    d.line(pts, fill=(150, 80, 46), width=1)
    # truss and lamps
    d.rectangle([0, 16, W, 21], fill=(30, 22, 26))
    for x in range(0, W, 8):
        d.line([(x, 16), (x + 8, 21)], fill=(46, 34, 38))
    for x0 in (90, 256, 420):
        d.rectangle([x0 - 5, 22, x0 + 5, 30], fill=(36, 28, 30))
        d.rectangle([x0 - 3, 29, x0 + 3, 31], fill=(200, 120, 60))
    # wall of amplifier stacks along the bottom
    x = -10
    while x < W:
        w = rng.choice((48, 56, 64))
        stack = rng.choice((2, 3, 3, 4))
        top = H - 20 - stack * 26
        for k in range(stack):
            y0 = top + k * 26
            d.rectangle([x, y0, x + w - 2, y0 + 24], fill=(26, 18, 20), outline=(12, 8, 10))
            d.rectangle([x + 3, y0 + 4, x + w - 5, y0 + 21], fill=(34, 22, 24))
            for gy in range(y0 + 5, y0 + 21, 2):
                d.line([(x + 4, gy), (x + w - 6, gy)], fill=(40, 26, 28))
            d.line([(x + 1, y0 + 1), (x + w - 3, y0 + 1)], fill=(90, 36, 28))
            d.rectangle([x + w // 2 - 4, y0 + 1, x + w // 2 + 3, y0 + 2], fill=(120, 100, 80))
        x += w + rng.choice((0, 6, 14))
    # a drum kit and two guitars on stands, as dark silhouettes with a red rim
    sil, rim = (18, 10, 12), (84, 26, 22)
    kx, ky = 300, H - 20
    d.ellipse([kx - 24, ky - 46, kx + 24, ky + 2], fill=sil, outline=rim)
    d.ellipse([kx - 10, ky - 32, kx + 10, ky - 12], outline=rim)
    for tx, ty, tr in ((kx - 22, ky - 54, 9), (kx + 20, ky - 56, 10)):
        d.ellipse([tx - tr, ty - tr // 2, tx + tr, ty + tr], fill=sil, outline=rim)
    for cx, cy in ((kx - 44, ky - 78), (kx + 46, ky - 84)):
        d.line([(cx, cy), (cx, ky)], fill=rim)
        d.ellipse([cx - 16, cy - 3, cx + 16, cy + 2], fill=sil, outline=rim)

    def guitar(gx, gy, angle):
        a = math.radians(angle)
        ca, sa = math.cos(a), math.sin(a)

        def rot(px, py):
            return (gx + px * ca - py * sa, gy + px * sa + py * ca)
        body = [rot(x, y) for x, y in ((-11, 0), (-13, -8), (-8, -14), (-4, -12), (-6, -20), (0, -24),
                                           (6, -20), (4, -12), (9, -14), (13, -8), (11, 0), (0, 4))]
        d.polygon(body, fill=sil, outline=rim)
        d.polygon([rot(-2, -24), rot(2, -24), rot(2, -58), rot(-2, -58)], fill=sil, outline=rim)
        d.polygon([rot(-3, -58), rot(4, -58), rot(5, -68), rot(-2, -66)], fill=sil, outline=rim)
        d.line([rot(0, 4), rot(-8, 14)], fill=rim)
        d.line([rot(0, 4), rot(8, 14)], fill=rim)
    guitar(190, H - 34, -8)
    guitar(440, H - 34, 10)
    # stage floor
    d.rectangle([0, H - 20, W, H], fill=(22, 14, 16))
    d.line([(0, H - 20), (W, H - 20)], fill=(70, 26, 22))
    for x in range(0, W, 32):
        d.line([(x, H - 19), (x - 12, H)], fill=(28, 18, 20))
    stars(d, rng, 60, [(60, 30, 30), (80, 40, 30)], 200)
    return finish(img)


# ---------------------------------------------------------------- classical
def classical():
    rng = random.Random(202)
    img = banded_gradient([(0.0, (8, 10, 30)), (0.5, (20, 28, 70)), (0.78, (30, 40, 92)), (1.0, (14, 18, 46))], 8)
    d = ImageDraw.Draw(img)
    # faint music staves across the vault
    for sy in (48, 118):
        for k in range(5):
            d.line([(0, sy + k * 4), (W, sy + k * 4 + 6)], fill=(34, 44, 96))
        for nx in range(20, W, 46):
            ny = sy + rng.choice((0, 2, 4, 6, 8, 10, 12)) + nx * 6 // W
            d.ellipse([nx, ny - 1, nx + 4, ny + 2], fill=(44, 56, 116))
            d.line([(nx + 4, ny), (nx + 4, ny - 11)], fill=(44, 56, 116))
    # colonnade: a wall with tall arched windows between the columns
    col_w, span = 22, 96
    base_y, top_y = H - 34, 150
    d.rectangle([0, top_y, W, base_y], fill=(16, 22, 54))
    for x0 in range(-30, W + span, span):
        wx0, wx1 = x0 + col_w + 14, x0 + span - 14
        wy0, wy1 = top_y + 52, base_y - 26
        r = (wx1 - wx0) // 2
        d.rectangle([wx0 - 2, wy0 - 2, wx1 + 2, wy1 + 2], fill=(40, 50, 96))
        d.pieslice([wx0 - 2, wy0 - r - 2, wx1 + 2, wy0 + r + 2], 180, 360, fill=(40, 50, 96))
        d.rectangle([wx0, wy0, wx1, wy1], fill=(26, 36, 82))
        d.pieslice([wx0, wy0 - r, wx1, wy0 + r], 180, 360, fill=(26, 36, 82))
        # moonlit panes: a lighter wash in the upper half, lead lines across
        d.rectangle([wx0 + 2, wy0 - r // 2, wx1 - 2, wy0 + 30], fill=(32, 44, 94))
        cxw = (wx0 + wx1) // 2
        d.line([(cxw, wy0 - r), (cxw, wy1)], fill=(20, 26, 62))
        for yy in range(wy0, wy1, 18):
            d.line([(wx0, yy), (wx1, yy)], fill=(20, 26, 62))
    for x0 in range(-30, W + span, span):
        d.rectangle([x0, top_y, x0 + col_w, base_y], fill=(46, 56, 104))
        for fx in range(x0 + 4, x0 + col_w - 2, 5):
            d.line([(fx, top_y + 10), (fx, base_y - 8)], fill=(38, 46, 90))
        d.line([(x0 + 1, top_y + 8), (x0 + 1, base_y - 6)], fill=(60, 72, 124))
        d.rectangle([x0 - 5, top_y - 2, x0 + col_w + 5, top_y + 8], fill=(56, 66, 116))
        d.line([(x0 - 5, top_y - 2), (x0 + col_w + 5, top_y - 2)], fill=(74, 86, 136))
        d.rectangle([x0 - 6, base_y - 8, x0 + col_w + 6, base_y], fill=(56, 66, 116))
    d.rectangle([0, top_y - 14, W, top_y - 3], fill=(40, 50, 98))
    d.line([(0, top_y - 14), (W, top_y - 14)], fill=(64, 76, 128))
    for x in range(0, W, 12):
        d.rectangle([x + 2, top_y - 11, x + 7, top_y - 6], fill=(48, 58, 108))
    # chandeliers: gold tiers with candle points and a soft halo
    for cx in (128, 384):
        glow = Image.new("L", (W, H), 0)
        ImageDraw.Draw(glow).ellipse([cx - 64, 6, cx + 64, 104], fill=255)
        img = glow_blend(img, glow, (70, 70, 110), 0.10)
        glow = Image.new("L", (W, H), 0)
        ImageDraw.Draw(glow).ellipse([cx - 40, 22, cx + 40, 82], fill=255)
        img = glow_blend(img, glow, (90, 84, 110), 0.10)
        d = ImageDraw.Draw(img)
        d.line([(cx, 0), (cx, 34)], fill=(90, 78, 56))
        d.ellipse([cx - 4, 32, cx + 4, 40], fill=(150, 120, 60))
        d.arc([cx - 30, 34, cx + 30, 62], 0, 180, fill=(150, 122, 60))
        d.arc([cx - 18, 44, cx + 18, 66], 0, 180, fill=(130, 104, 54))
        d.line([(cx, 40), (cx, 64)], fill=(130, 104, 54))
        d.ellipse([cx - 3, 63, cx + 3, 69], fill=(150, 120, 60))
        for k in range(-3, 4):
            x = cx + k * 9
            y = 48 + (3 - abs(k)) * 2
            d.line([(x, y), (x, y - 4)], fill=(200, 190, 170))
            d.point((x, y - 6), fill=(255, 220, 130))
            d.point((x, y - 5), fill=(230, 160, 70))
    # floor
    d.rectangle([0, H - 34, W, H], fill=(16, 20, 50))
    for x in range(0, W, 24):
        d.line([(x, H - 34), (x + (x - W // 2) // 6, H)], fill=(24, 30, 68))
    d.line([(0, H - 34), (W, H - 34)], fill=(70, 80, 130))
    return finish(img)


# ------------------------------------------------------------------ trance
def trance():
    rng = random.Random(303)
    img = banded_gradient([(0.0, (6, 4, 24)), (0.45, (22, 10, 52)), (0.64, (54, 14, 72)), (0.65, (10, 6, 30)), (1.0, (16, 8, 44))], 8)
    d = ImageDraw.Draw(img)
    stars(d, rng, 140, [(60, 60, 110), (90, 70, 140), (60, 120, 160)], 220)
    horizon = int(H * 0.645)
    # striped sun sinking behind the horizon
    sun = Image.new("L", (W, H), 0)
    sd = ImageDraw.Draw(sun)
    sd.ellipse([W // 2 - 70, horizon - 100, W // 2 + 70, horizon + 40], fill=255)
    for k in range(7):
        y = horizon - 50 + k * 8
        sd.rectangle([0, y, W, y + 2 + k // 2], fill=0)
    sd.rectangle([0, horizon, W, H], fill=0)
    img = dither_blend(img, sun, (90, 26, 96), 0.5)
    d = ImageDraw.Draw(img)
    # equaliser bars along the horizon
    x = 4
    while x < W:
        h = int(18 + 50 * abs(math.sin(x * 0.043) * math.cos(x * 0.011)) + rng.randrange(12))
        for y in range(horizon - h, horizon, 4):
            d.rectangle([x, y, x + 9, y + 2], fill=(20, 40, 72) if y > horizon - 40 else (32, 24, 74))
        x += 13
    # perspective grid floor
    vx = W // 2
    for k in range(-16, 17):
        d.line([(vx + k * 4, horizon), (vx + k * 64, H)], fill=(56, 18, 72))
    y, step = horizon + 2, 3
    while y < H:
        d.line([(0, y), (W, y)], fill=(56, 18, 72))
        y += step
        step = int(step * 1.35) + 1
    d.line([(0, horizon), (W, horizon)], fill=(150, 50, 160))
    # faint laser beams
    for (x0, y0, x1, y1, col) in ((0, H, 300, 0, (30, 70, 100)), (W, H, 200, 0, (70, 26, 90)), (60, H, 460, 20, (40, 40, 100))):
        d.line([(x0, y0), (x1, y1)], fill=col)
    return finish(img)


def all_backgrounds():
    return [("bg-r.jpg", rock()), ("bg-c.jpg", classical()), ("bg-t.jpg", trance())]
