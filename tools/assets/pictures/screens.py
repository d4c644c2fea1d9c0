"""The four 1024x768 screens: title, credits, level select and victory.
Text is set in DejaVu Sans Bold (fonts-dejavu-core) without anti-aliasing at a
small size and then enlarged by whole pixels, so it looks like the sprites."""
import math
import random
from PIL import Image, ImageDraw, ImageFont
import numpy as np

from pix import INK, MASK
import backgrounds
import hero
import enemies
import tiles

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
SANS = FONT_DIR + "DejaVuSans-Bold.ttf"
SERIF = FONT_DIR + "DejaVuSerif-Bold.ttf"


def text_mask(text, size, font=SANS):
    f = ImageFont.truetype(font, size)
    x0, y0, x1, y1 = f.getbbox(text)
    m = Image.new("L", (x1 - x0 + 4, y1 - y0 + 4), 0)
    d = ImageDraw.Draw(m)
    d.fontmode = "1"
    d.text((2 - x0, 2 - y0), text, font=f, fill=255)
    return m


def pixel_text(text, size, scale, top, bottom=None, outline=INK, shadow=(0, 0, 0), font=SANS):
    """RGBA picture of a text line: a no-anti-alias rendering, coloured with a
    banded vertical gradient, given a 1-pixel outline and a drop shadow, then
    enlarged by `scale`."""
    m = np.array(text_mask(text, size, font)) > 0
    h, w = m.shape
    pad = 2
    H, W = h + pad * 2 + 1, w + pad * 2 + 1
    body = np.zeros((H, W), bool)
    body[pad:pad + h, pad:pad + w] = m
    ring = np.zeros_like(body)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            ring |= np.roll(np.roll(body, dy, 0), dx, 1)
    shadow_m = np.roll(np.roll(ring, 1, 0), 1, 1)
    out = np.zeros((H, W, 4), np.uint8)
    if shadow is not None:
        out[shadow_m] = list(shadow) + [255]
    out[ring] = list(outline) + [255]
    bottom = bottom or top
    rows = np.where(body.any(axis=1))[0]
    r0, r1 = rows.min(), rows.max()
    for y in range(H):
        t = 0 if r1 == r0 else min(1, max(0, (y - r0) / (r1 - r0)))
        t = round(t * 3) / 3.0                 # four flat bands
        col = [int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
        out[y][body[y]] = col + [255]
    im = Image.fromarray(out, "RGBA")
    return im.resize((W * scale, H * scale), Image.NEAREST)


def put(img, piece, x, y, anchor="center"):
    if anchor == "center":
        x -= piece.width // 2
    elif anchor == "right":
        x -= piece.width
    img.paste(piece, (int(x), int(y)), piece)


def sprite(canvas, scale):
    """A game sprite as an RGBA picture, mask colour transparent, enlarged."""
    im = canvas.im.convert("RGBA")
    a = np.array(im)
    mask = (a[:, :, 0] == 255) & (a[:, :, 1] == 0) & (a[:, :, 2] == 255)
    a[mask, 3] = 0
    im = Image.fromarray(a, "RGBA")
    return im.resize((im.width * scale, im.height * scale), Image.NEAREST)


def darken(img, f):
    a = np.array(img).astype(np.float64) * f
    return Image.fromarray(a.astype(np.uint8), "RGB")


def tile_strip(sheet, cols, rows=1, scale=1):
    layout = ["#" * cols for _ in range(rows)]
    lvl = tiles.draw_level(sheet, [("." * (cols + 2))] + ["." + r + "." for r in layout] + ["." * (cols + 2)])
    c = lvl.im.crop((16, 16, 16 + cols * 16, 16 + rows * 16))
    return c.resize((c.width * scale, c.height * scale), Image.NEAREST)


THEME_KEYS = ("r", "c", "t")


def three_theme_backdrop(bgs):
    """Diagonal bands of the three theme backgrounds, darkened."""
    img = Image.new("RGB", (1024, 768))
    a = [np.array(b) for b in bgs]
    yy, xx = np.mgrid[0:768, 0:1024]
    band = ((xx + (768 - yy) * 0.6) / (1024 + 768 * 0.6) * 3).astype(int).clip(0, 2)
    out = np.zeros((768, 1024, 3), np.uint8)
    for k in range(3):
        out[band == k] = a[k][band == k]
    img = Image.fromarray(out, "RGB")
    d = ImageDraw.Draw(img)
    for k in (1, 2):
        # bright seams between the themes
        x_top = k / 3 * (1024 + 768 * 0.6) - 768 * 0.6
        x_bot = k / 3 * (1024 + 768 * 0.6)
        d.line([(x_top, 0), (x_bot, 768)], fill=(250, 220, 120), width=4)
        d.line([(x_top - 4, 0), (x_bot - 4, 768)], fill=INK, width=2)
    return img


def title(bgs, sheets):
    img = darken(three_theme_backdrop(bgs), 0.85)
    d = ImageDraw.Draw(img)
    # a floor of tiles in the three themes
    for k, key in enumerate(THEME_KEYS):
        strip = tile_strip(dict(sheets)["tileset-%s.pcx" % key], 11, 2, 2)
        img.paste(strip, (k * 352 - 16, 768 - strip.height))
    hero_big = sprite(hero.stand(), 5)
    put(img, hero_big, 512, 768 - 64 - hero_big.height)
    for (name, idx, scale, x) in (("valkerie", 0, 3, 150), ("oboist", 3, 3, 880)):
        pass
    valk = [c for d_, n, c in enemies.all_groups() if n == "v_walk1.pcx"][0]
    obo = [c for d_, n, c in enemies.all_groups() if n == "o_walk1.pcx"][0]
    fish = [c for d_, n, c in enemies.all_groups() if n == "fish01.pcx"][0]
    spit = [c for d_, n, c in enemies.all_groups() if n == "spitfire1.pcx"][0]
    put(img, sprite(valk, 3).transpose(Image.FLIP_LEFT_RIGHT), 170, 768 - 64 - 192)
    put(img, sprite(obo, 3), 860, 768 - 64 - 192)
    put(img, sprite(fish, 3), 800, 300)
    put(img, sprite(spit, 3), 250, 330)
    logo = pixel_text("Brasselwick", 34, 4, (255, 236, 140), (236, 110, 40))
    put(img, logo, 512, 60)
    sub = pixel_text("rock  -  classical  -  trance", 12, 3, (200, 230, 255), (150, 170, 255))
    put(img, sub, 512, 60 + logo.height + 6)
    enter = pixel_text("Press Enter", 18, 3, (255, 255, 255), (120, 240, 255))
    put(img, enter, 512, 292)
    f1 = pixel_text("F1: Credits and controls", 12, 2, (230, 230, 230), (190, 190, 210))
    put(img, f1, 1000, 24, anchor="right")
    f2 = pixel_text("F2: Options", 12, 2, (230, 230, 230), (190, 190, 210))
    put(img, f2, 1000 - f1.width - 28, 24, anchor="right")
    return img


CREDITS = [
    ("h", "Credits"),
    ("s", "Made by the Brasselwick team"),
    ("l", "Design, programming, pictures, sound, music"),
    ("l", "and levels: all made by our own tools"),
    ("g", ""),
    ("s", "Tools used"),
    ("l", "C++17, CMake, GoogleTest, Allegro 4, JPGalleg"),
    ("l", "Ogg Vorbis, Python with Pillow and NumPy"),
    ("l", "DejaVu fonts (Bitstream Vera licence)"),
    ("g", ""),
    ("s", "Controls"),
]
# The game writes the keys in force below the "Controls" heading, from here
# down to the return line (app/TitleScreen.cpp, CONTROLS_TOP).
CONTROLS_TOP = 474


def credits(bgs):
    img = darken(bgs[1], 0.55)
    d = ImageDraw.Draw(img)
    d.rectangle([150, 50, 874, 718], fill=(14, 16, 40), outline=(240, 196, 80), width=4)
    d.rectangle([158, 58, 866, 710], outline=(90, 80, 60), width=2)
    y = 66
    for kind, text in CREDITS:
        if kind == "h":
            t = pixel_text(text, 22, 3, (255, 236, 140), (236, 150, 40))
            put(img, t, 512, y)
            y += t.height + 4
        elif kind == "s":
            t = pixel_text(text, 14, 2, (140, 230, 255), (90, 160, 255))
            put(img, t, 512, y)
            y += t.height + 2
        elif kind == "l":
            t = pixel_text(text, 11, 2, (236, 236, 236), (200, 200, 216))
            put(img, t, 512, y)
            y += t.height - 4
        else:
            y += 4
    assert y <= CONTROLS_TOP, "the credits run into the controls table"
    ret = pixel_text("Enter, Space or a click to return", 12, 2, (255, 255, 255), (255, 214, 120))
    put(img, ret, 512, 718 - ret.height - 18)
    # the hero and a valkyrie beside the panel
    put(img, sprite(hero.stand(), 3), 75, 768 - 40 - 192)
    valk = [c for d_, n, c in enemies.all_groups() if n == "va_attack1.pcx"][0]
    put(img, sprite(valk, 3), 949, 768 - 40 - 192)
    return img


LEVELS = [("Rock 1", "r"), ("Rock 2", "r"), ("Classical 1", "c"),
          ("Classical 2", "c"), ("Trance 1", "t"), ("Trance 2", "t")]
THEME_TEXT = {
    "r": ((255, 200, 110), (236, 80, 40)),
    "c": ((255, 248, 226), (240, 196, 80)),
    "t": ((140, 250, 255), (250, 90, 230)),
}
THEME_FONT = {"r": SANS, "c": SERIF, "t": SANS}


def level_select(bgs, sheets):
    img = Image.new("RGB", (1024, 768))
    bg_by_key = dict(zip(THEME_KEYS, bgs))
    group = dict(((d_ + "/" + n), c) for d_, n, c in enemies.all_groups())
    mascots = {
        "Rock 1": "spitfire/spitfire1.pcx", "Rock 2": "valkerie/v_walk1.pcx",
        "Classical 1": "oboist/o_walk1.pcx", "Classical 2": "monsterhealth/monster01.pcx",
        "Trance 1": "fish/fish01.pcx", "Trance 2": "DiscoBall/disco_ball.pcx",
    }
    for i, (name, key) in enumerate(LEVELS):
        y0 = i * 128
        band = bg_by_key[key].crop((0, 300 + (i % 2) * 128, 1024, 300 + (i % 2) * 128 + 128))
        band = darken(band, 0.8)
        img.paste(band, (0, y0))
        d = ImageDraw.Draw(img)
        strip = tile_strip(dict(sheets)["tileset-%s.pcx" % key], 64, 1, 1)
        img.paste(strip, (0, y0 + 128 - 16))
        # a number badge and the level name in the theme's colours
        top, bottom = THEME_TEXT[key]
        badge = pixel_text(str(i + 1), 22, 3, top, bottom, font=THEME_FONT[key])
        put(img, badge, 70, y0 + 14)
        label = pixel_text(name, 22, 3, top, bottom, font=THEME_FONT[key])
        put(img, label, 140, y0 + 12, anchor="left")
        m = sprite(group[mascots[name]], 2)
        put(img, m, 860, y0 + 112 - m.height)
        d.line([(0, y0), (1024, y0)], fill=INK, width=2)
        d.line([(0, y0 + 2), (1024, y0 + 2)], fill=top, width=1)
    hint = pixel_text("Click a level - Esc to quit", 10, 2, (255, 255, 255), (220, 220, 220))
    put(img, hint, 1010, 8, anchor="right")
    return img


def victory(bgs):
    rng = random.Random(404)
    img = darken(three_theme_backdrop(bgs), 0.6)
    # spotlight on the hero
    m = Image.new("L", (1024, 768), 0)
    ImageDraw.Draw(m).polygon([(472, 0), (552, 0), (700, 700), (324, 700)], fill=255)
    img = backgrounds.glow_blend(img, m, (255, 236, 170), 0.18)
    d = ImageDraw.Draw(img)
    for _ in range(220):
        x, y = rng.randrange(1024), rng.randrange(768)
        c = rng.choice([(255, 90, 220), (90, 240, 255), (255, 236, 90), (250, 120, 40), (255, 255, 255)])
        s = rng.choice((2, 4, 4, 6))
        d.rectangle([x, y, x + s, y + s // 2 + 1], fill=c)
    d.rectangle([300, 700, 724, 720], fill=(240, 196, 80), outline=INK, width=3)
    champ = sprite(hero.victory_pose(), 5)
    put(img, champ, 512, 700 - champ.height + 5)
    t = pixel_text("Level complete!", 22, 4, (255, 240, 150), (240, 120, 40))
    put(img, t, 512, 40)
    return img


def all_screens(bgs, sheets):
    return [("titlescreen.jpg", title(bgs, sheets)), ("creds.jpg", credits(bgs)),
            ("level-select.jpg", level_select(bgs, sheets)), ("victory.jpg", victory(bgs))]
