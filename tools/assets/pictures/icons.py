"""The desktop icon: the hero mid-strike (his swing frame A3, as the game
draws it) on a rounded badge banded in the three themes' colours, rock red,
classical gold and trance cyan.  Drawn once at 256 x 256 with the sprite
enlarged by whole pixels, so it stays crisp pixel art; the smaller sizes are
that picture scaled down smoothly, as desktops expect of small icons.
"""
import os

from PIL import Image, ImageDraw

import hero
import pix

APP_ID = "org.brasselwick.Brasselwick"
SIZES = (16, 24, 32, 48, 64, 128, 256)
MASTER = 256
BANDS = ((178, 38, 46), (214, 168, 58), (38, 176, 204))


def badge():
    im = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    bands = Image.new("RGBA", (MASTER, MASTER))
    d = ImageDraw.Draw(bands)
    band = MASTER // len(BANDS)
    for i, colour in enumerate(BANDS):
        bottom = MASTER if i == len(BANDS) - 1 else (i + 1) * band
        d.rectangle((0, i * band, MASTER, bottom), fill=colour + (255,))
    mask = Image.new("L", (MASTER, MASTER), 0)
    ImageDraw.Draw(mask).rounded_rectangle((8, 8, MASTER - 9, MASTER - 9), radius=44, fill=255)
    im.paste(bands, (0, 0), mask)
    ImageDraw.Draw(im).rounded_rectangle((8, 8, MASTER - 9, MASTER - 9), radius=44,
                                         outline=pix.INK + (255,), width=6)
    return im


def hero_sprite(scale):
    frame = dict(hero.all_frames())["heroswingA3.pcx"].im.convert("RGBA")
    pixels = frame.load()
    for y in range(frame.height):
        for x in range(frame.width):
            if pixels[x, y][:3] == pix.MASK:
                pixels[x, y] = (0, 0, 0, 0)
    return frame.resize((frame.width * scale, frame.height * scale), Image.NEAREST)


def icon():
    im = badge()
    sprite = hero_sprite(3)
    im.alpha_composite(sprite, ((MASTER - sprite.width) // 2, (MASTER - sprite.height) // 2 + 4))
    return im


def write_icons(folder):
    """Writes NxN.png for every size into `folder`; returns the file names."""
    os.makedirs(folder, exist_ok=True)
    master = icon()
    names = []
    for size in SIZES:
        im = master if size == MASTER else master.resize((size, size), Image.LANCZOS)
        name = "%dx%d.png" % (size, size)
        im.save(os.path.join(folder, name), optimize=True)
        names.append(name)
    return names
