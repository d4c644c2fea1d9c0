"""Writes every picture of the game under data/, the desktop icon under
packaging/icons/, plus two small previews under
docs/pictures/ (a contact sheet of all sprites and a sample of the autotiled
tiles).  Deterministic: no clock, fixed random seeds, fixed palettes.

Usage: make_pictures.py REPO_ROOT
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import pix  # noqa: E402
import hero  # noqa: E402
import enemies  # noqa: E402
import blocks  # noqa: E402
import tiles  # noqa: E402
import backgrounds  # noqa: E402
import screens  # noqa: E402
import icons  # noqa: E402


def main(root):
    data = os.path.join(root, "data")
    docs = os.path.join(root, "docs", "pictures")
    written = []

    def out(rel):
        path = os.path.join(data, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        written.append(rel)
        return path

    hero_frames = hero.all_frames()
    for name, c in hero_frames:
        pix.save_pcx(c, out("player/" + name))
    enemy_frames = enemies.all_groups()
    for folder, name, c in enemy_frames:
        pix.save_pcx(c, out(os.path.join(folder, name)))
    block_frames = blocks.all_blocks()
    for name, c, kind in block_frames:
        (pix.save_bmp if kind == "bmp" else pix.save_pcx)(c, out(name))
    sheets = tiles.sheets()
    for name, c in sheets:
        pix.save_pcx(c, out(name))
    bgs = backgrounds.all_backgrounds()
    for name, im in bgs:
        pix.save_jpg(im, out(name))
    for name, im in screens.all_screens([b for _, b in bgs], sheets):
        pix.save_jpg(im, out(name))

    # previews for people, not read by the game
    os.makedirs(docs, exist_ok=True)
    items = [(n, c.im) for n, c in hero_frames]
    items += [(n, c.im) for _, n, c in enemy_frames]
    items += [(n, c.im) for n, c, _ in block_frames]
    pix.contact_sheet(items, scale=2, cols=12).save(os.path.join(docs, "sprites.png"), optimize=True)
    rows = []
    for (name, sheet), (_, bg) in zip(sheets, bgs):
        rows.append(tiles.draw_level(sheet, tiles.SAMPLE_MAP, background=bg.crop((0, 400, 1024, 768))).im)
    w = max(r.width for r in rows)
    sample = Image.new("RGB", (w, sum(r.height for r in rows)))
    y = 0
    for r in rows:
        sample.paste(r, (0, y))
        y += r.height
    sample = sample.resize((sample.width * 2, sample.height * 2), Image.NEAREST)
    sample.save(os.path.join(docs, "tiles-sample.png"), optimize=True)
    print("pictures: %d files written under %s" % (len(written), data))
    # the desktop icon that an installed game shows in the menus
    icon_dir = os.path.join(root, "packaging", "icons")
    print("icons: %d sizes written under %s" % (len(icons.write_icons(icon_dir)), icon_dir))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", ".."))
