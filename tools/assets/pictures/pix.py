"""Small pixel-art toolkit shared by every picture generator.

Everything is drawn with PIL's ImageDraw, which never anti-aliases, on the
magenta mask colour that Allegro's draw_sprite leaves transparent.  Sprites
are finished with a 1-pixel near-black outline and saved as 8-bit palettised
PCX (mask colour at palette index 0), 24-bit BMP with the classic 40-byte
header, or baseline JPEG.
"""
import math
from PIL import Image, ImageDraw

MASK = (255, 0, 255)
INK = (22, 14, 30)          # the near-black outline colour of every sprite


def mix(a, b, t):
    """Linear blend of two colours, t=0 gives a, t=1 gives b."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, f):
    """Darken (f<1) or lighten (f>1) a colour, clamped to 0..255."""
    if f <= 1:
        return tuple(int(v * f) for v in c)
    return tuple(min(255, int(v + (255 - v) * (f - 1))) for v in c)


class Canvas:
    """An RGB picture with drawing helpers that snap to whole pixels."""

    def __init__(self, w, h, fill=MASK):
        self.w, self.h = w, h
        self.im = Image.new("RGB", (w, h), fill)
        self.d = ImageDraw.Draw(self.im)

    # --- primitives -----------------------------------------------------
    def px(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.im.putpixel((x, y), c)

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.im.getpixel((x, y))
        return MASK

    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle, corners inclusive."""
        self.d.rectangle([int(x0), int(y0), int(x1), int(y1)], fill=c)

    def frame(self, x0, y0, x1, y1, c):
        self.d.rectangle([int(x0), int(y0), int(x1), int(y1)], outline=c)

    def poly(self, pts, c, outline=None):
        pts = [(int(round(x)), int(round(y))) for x, y in pts]
        self.d.polygon(pts, fill=c, outline=outline)

    def ellipse(self, x0, y0, x1, y1, c, outline=None):
        self.d.ellipse([int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))],
                       fill=c, outline=outline)

    def disc(self, cx, cy, r, c):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, c)

    def line(self, a, b, c, w=1):
        a = (int(round(a[0])), int(round(a[1])))
        b = (int(round(b[0])), int(round(b[1])))
        if w <= 1:
            self.d.line([a, b], fill=c, width=1)
        else:
            self.d.line([a, b], fill=c, width=int(w), joint="curve")
            # round caps so joints of thick limbs never show gaps
            r = (w - 1) / 2.0
            for p in (a, b):
                self.ellipse(p[0] - r, p[1] - r, p[0] + r, p[1] + r, c)

    def limb(self, pts, c, w, edge=None):
        """A chain of thick segments; with `edge`, a 1-pixel border around it."""
        if edge is not None:
            for a, b in zip(pts, pts[1:]):
                self.line(a, b, edge, w + 2)
        for a, b in zip(pts, pts[1:]):
            self.line(a, b, c, w)

    def arc(self, cx, cy, r, a0, a1, c, w=1):
        """Arc of radius r from angle a0 to a1 (degrees, 0 = right, 90 = down)."""
        self.d.arc([cx - r, cy - r, cx + r, cy + r], a0, a1, fill=c, width=w)

    def paste(self, other, x, y):
        """Copies another canvas on top, skipping its mask pixels."""
        for yy in range(other.h):
            for xx in range(other.w):
                c = other.im.getpixel((xx, yy))
                if c != MASK:
                    self.px(x + xx, y + yy, c)

    # --- finishing passes -----------------------------------------------
    def rim(self, color, hi=None, lo=None):
        """Light from the upper left: pixels of `color` on the region's upper or
        left border get `hi`, on its lower or right border get `lo`."""
        src = self.im.copy()
        g = src.load()
        out = self.im.load()
        for y in range(self.h):
            for x in range(self.w):
                if g[x, y] != color:
                    continue
                def other(xx, yy):
                    if not (0 <= xx < self.w and 0 <= yy < self.h):
                        return True
                    return g[xx, yy] != color
                if lo is not None and (other(x + 1, y) or other(x, y + 1)):
                    out[x, y] = lo
                elif hi is not None and (other(x - 1, y) or other(x, y - 1)):
                    out[x, y] = hi

    def outline(self, c=INK, diagonal=False):
        """Puts a 1-pixel outline of colour c around everything that is not mask."""
        src = self.im.copy()
        g = src.load()
        out = self.im.load()
        nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nb += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if g[x, y] != MASK:
                    continue
                for dx, dy in nb:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h and g[xx, yy] != MASK and g[xx, yy] != c:
                        out[x, y] = c
                        break

    def recolor(self, old, new):
        px = self.im.load()
        for y in range(self.h):
            for x in range(self.w):
                if px[x, y] == old:
                    px[x, y] = new

    def flipped(self):
        c = Canvas(self.w, self.h)
        c.im = self.im.transpose(Image.FLIP_LEFT_RIGHT)
        c.d = ImageDraw.Draw(c.im)
        return c

    def scaled(self, k):
        return self.im.resize((self.w * k, self.h * k), Image.NEAREST)


# --- file writers ----------------------------------------------------------

def to_palette(im):
    """8-bit palettised copy of an RGB picture, mask colour at index 0."""
    colours = sorted(set(im.getdata()))
    if MASK in colours:
        colours.remove(MASK)
    colours = [MASK] + colours
    if len(colours) > 256:
        raise ValueError("picture has %d colours, more than a palette holds" % len(colours))
    index = {c: i for i, c in enumerate(colours)}
    p = Image.new("P", im.size)
    p.putdata([index[c] for c in im.getdata()])
    flat = []
    for c in colours:
        flat.extend(c)
    flat.extend([0] * (768 - len(flat)))
    p.putpalette(flat)
    return p


def save_pcx(im, path):
    if isinstance(im, Canvas):
        im = im.im
    to_palette(im).save(path, format="PCX")


def save_pcx24(im, path):
    if isinstance(im, Canvas):
        im = im.im
    im.convert("RGB").save(path, format="PCX")


def save_bmp(im, path):
    if isinstance(im, Canvas):
        im = im.im
    im.convert("RGB").save(path, format="BMP")


def save_jpg(im, path, quality=92):
    if isinstance(im, Canvas):
        im = im.im
    im.convert("RGB").save(path, format="JPEG", quality=quality, optimize=False,
                           progressive=False, subsampling=0)


def contact_sheet(items, scale=3, cols=8, bg=(70, 70, 80), pad=6):
    """Lays out (name, PIL image) pairs on a grey grid, scaled up for viewing."""
    cells = [(n, i.resize((i.width * scale, i.height * scale), Image.NEAREST)) for n, i in items]
    cw = max(i.width for _, i in cells) + pad
    ch = max(i.height for _, i in cells) + pad
    rows = (len(cells) + cols - 1) // cols
    sheet = Image.new("RGB", (cw * min(cols, len(cells)) + pad, ch * rows + pad), bg)
    for k, (_, i) in enumerate(cells):
        x = pad + (k % cols) * cw
        y = pad + (k // cols) * ch
        sheet.paste(i, (x, y))
    return sheet
