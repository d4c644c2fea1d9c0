"""Tile sheets for the autotiling: 40x16, ten 4x4 pieces across, four down.

Each sheet is cut from renders of whole 16x16 cells: the interior texture is
the same everywhere (pieces 0-3, 10-13, 20-23, 30-33 form one seamless 16x16
block), and a border of a few pixels appears on each side whose neighbour is
not a tile.  Every piece comes from the position the game draws it at, so a
tile alone, in a row, in a column and inside a block all join up.

All pieces are fully opaque: the game never clears the cell under a tile, so
a transparent pixel would show whatever an actor left there on an earlier
frame.
"""
from pix import Canvas, INK, MASK, mix, shade

# piece numbers by cell position (row, column) for each border situation
INTERIOR = [[0, 1, 2, 3], [10, 11, 12, 13], [20, 21, 22, 23], [30, 31, 32, 33]]
EDGE_PIECES = {  # side -> ((row, col, piece), ...)
    "top": ((0, 1, 8), (0, 2, 18)),
    "bottom": ((3, 1, 19), (3, 2, 9)),
    "left": ((1, 0, 39), (2, 0, 29)),
    "right": ((1, 3, 28), (2, 3, 38)),
}
# corner -> (row, col, side, vertical, pieces for: inner, all, only side, only vertical, neither)
CORNERS = {
    "tl": (0, 0, "left", "top", (7, 0, 4, 5, 6)),
    "tr": (0, 3, "right", "top", (17, 3, 14, 15, 16)),
    "bl": (3, 0, "left", "bottom", (37, 30, 34, 35, 36)),
    "br": (3, 3, "right", "bottom", (27, 33, 24, 25, 26)),
}


def pieces_for(is_tile, c, r):
    """The 16 piece numbers the game draws for the tile at column c, row r
    (rows count upward); is_tile(c, r) says whether a cell counts as a tile."""
    p = [row[:] for row in INTERIOR]
    L, R = is_tile(c - 1, r), is_tile(c + 1, r)
    U, D = is_tile(c, r + 1), is_tile(c, r - 1)
    if not L:
        p[1][0], p[2][0] = 39, 29
    if not R:
        p[1][3], p[2][3] = 28, 38
    if not U:
        p[0][1], p[0][2] = 8, 18
    if not D:
        p[3][1], p[3][2] = 19, 9
    for name, (row, col, _, _, table) in CORNERS.items():
        dx = -1 if name[1] == "l" else 1
        dy = 1 if name[0] == "t" else -1
        side = is_tile(c + dx, r)
        vert = is_tile(c, r + dy)
        diag = is_tile(c + dx, r + dy)
        if side and vert:
            p[row][col] = table[1] if diag else table[0]
        elif side:
            p[row][col] = table[2]
        elif vert:
            p[row][col] = table[3]
        else:
            p[row][col] = table[4]
    return [k for row in p for k in row]


class Theme:
    """Colours and texture of one theme's tiles.  Subclasses give interior(x, y)
    and the border profiles."""
    outline = INK

    def interior(self, x, y):
        raise NotImplementedError

    def top(self, d, x):          # d = distance from the top edge, 0..2
        raise NotImplementedError

    def bottom(self, d, x):
        raise NotImplementedError

    def side(self, d, y, left):   # d = distance from the left/right edge
        raise NotImplementedError

    def outer_corner(self, dx, dy):
        """Colour for the pixels of an outer corner, dx/dy distance from it
        (None keeps what the two borders give)."""
        return None


def cell_pixels(theme, edges, corners):
    """Renders one cell.  edges: set of exposed sides.  corners: dict corner ->
    'inner' | 'outer' | 'top'|'bottom'|'left'|'right' | None telling which
    border runs through the corner piece."""
    img = [[theme.interior(x, y) for x in range(16)] for y in range(16)]

    def put_border(x, y, sides):
        best = None
        for s in sides:
            if s == "top":
                d, col = y, theme.top(y, x) if y < 3 else None
            elif s == "bottom":
                d, col = 15 - y, theme.bottom(15 - y, x) if y > 12 else None
            elif s == "left":
                d, col = x, theme.side(x, y, True) if x < 3 else None
            else:
                d, col = 15 - x, theme.side(15 - x, y, False) if x > 12 else None
            if col is not None and (best is None or d < best[0]):
                best = (d, col)
        if best:
            img[y][x] = best[1]

    def piece_sides(row, col):
        sides = set()
        for s, lst in EDGE_PIECES.items():
            for r0, c0, _ in lst:
                if (r0, c0) == (row, col) and s in edges:
                    sides.add(s)
        for name, (r0, c0, sname, vname, _) in CORNERS.items():
            if (r0, c0) != (row, col):
                continue
            kind = corners.get(name)
            if kind == "outer":
                sides |= {sname, vname}
            elif kind in ("top", "bottom", "left", "right"):
                sides.add(kind)
        return sides

    for row in range(4):
        for col in range(4):
            sides = piece_sides(row, col)
            for y in range(row * 4, row * 4 + 4):
                for x in range(col * 4, col * 4 + 4):
                    put_border(x, y, sides)
    # corner details
    for name, (r0, c0, sname, vname, _) in CORNERS.items():
        kind = corners.get(name)
        fx = 0 if name[1] == "l" else 15
        fy = 0 if name[0] == "t" else 15
        sx = 1 if fx == 0 else -1
        sy = 1 if fy == 0 else -1
        if kind == "outer":
            for dy in range(4):
                for dx in range(4):
                    col = theme.outer_corner(dx, dy)
                    if col is not None:
                        img[fy + sy * dy][fx + sx * dx] = col
        elif kind == "inner":
            # the borders of the two neighbours meet here in a concave corner
            img[fy][fx] = theme.outline
            vert_d1 = theme.top(1, fx) if vname == "top" else theme.bottom(1, fx)
            side_d1 = theme.side(1, fy, sname == "left")
            img[fy + sy][fx] = vert_d1
            img[fy][fx + sx] = side_d1
    return img


def render_cell(theme, L, R, U, D, UL, UR, DL, DR):
    edges = {s for s, present in (("left", L), ("right", R), ("top", U), ("bottom", D)) if not present}
    corners = {}
    for name, side, vert, diag in (("tl", L, U, UL), ("tr", R, U, UR), ("bl", L, D, DL), ("br", R, D, DR)):
        sname = "left" if name[1] == "l" else "right"
        vname = "top" if name[0] == "t" else "bottom"
        if side and vert:
            corners[name] = None if diag else "inner"
        elif side:
            corners[name] = vname      # the top/bottom border runs through
        elif vert:
            corners[name] = sname      # the side border runs through
        else:
            corners[name] = "outer"
    return cell_pixels(theme, edges, corners)


def build_sheet(theme):
    """Cuts the 40 pieces out of renders of the situations that use them."""
    sheet = Canvas(40, 16)
    done = {}

    def take(cell, row, col, k):
        for y in range(4):
            for x in range(4):
                sheet.px((k % 10) * 4 + x, (k // 10) * 4 + y, cell[row * 4 + y][col * 4 + x])
        done[k] = True

    full = render_cell(theme, True, True, True, True, True, True, True, True)
    for row in range(4):
        for col in range(4):
            take(full, row, col, INTERIOR[row][col])
    alone = render_cell(theme, *([False] * 8))
    for side, lst in EDGE_PIECES.items():
        for row, col, k in lst:
            take(alone, row, col, k)
    for name, (row, col, sname, vname, table) in CORNERS.items():
        for case, k in zip(("inner", "all", "side", "vert", "neither"), table):
            side = case in ("inner", "all", "side")
            vert = case in ("inner", "all", "vert")
            diag = case == "all"
            nb = dict(L=True, R=True, U=True, D=True, UL=True, UR=True, DL=True, DR=True)
            nb["L" if sname == "left" else "R"] = side
            nb["U" if vname == "top" else "D"] = vert
            nb[("U" if vname == "top" else "D") + ("L" if sname == "left" else "R")] = diag
            cell = render_cell(theme, **nb)
            take(cell, row, col, k)
    assert len(done) == 40, sorted(done)
    return sheet


# ------------------------------------------------------------------ themes
class Rock(Theme):
    """Amp cabinets: black tolex rim with orange-hot piping on top, a woven
    grille cloth inside, silver corner protectors."""
    outline = (16, 10, 12)

    def interior(self, x, y):
        # basket weave: 4x4 squares alternately of horizontal and vertical strands
        horizontal = (x // 4 + y // 4) % 2 == 0
        along, across = (x, y) if horizontal else (y, x)
        if across % 4 == 3:
            return (70, 56, 52)
        if across % 4 == 0:
            return (150, 128, 110)
        return (118, 98, 86) if along % 4 != 3 else (96, 78, 70)

    def top(self, d, x):
        return [self.outline, (246, 138, 46), (182, 48, 30)][d]

    def bottom(self, d, x):
        return [self.outline, (34, 26, 28), (52, 40, 42)][d]

    def side(self, d, y, left):
        # black tolex band down the cabinet's sides
        if left:
            return [self.outline, (84, 70, 72), (44, 34, 36)][d]
        return [self.outline, (34, 26, 28), (52, 40, 42)][d]

    def outer_corner(self, dx, dy):
        if dx + dy <= 2 and not (dx == 0 and dy == 0):
            return (214, 216, 224) if dx + dy == 1 else (150, 152, 164)
        return None


class Classical(Theme):
    """Ivory marble ashlar with a gilded top moulding."""
    outline = (26, 22, 44)

    def interior(self, x, y):
        row = y // 8
        xo = (x + (4 if row % 2 else 0)) % 8
        if y % 8 == 7 or xo == 7:
            return (190, 176, 146)
        if (x * 3 + y * 5) % 17 == 0 or (x - 2 * y) % 19 == 0:
            return (214, 204, 180)
        if y % 8 == 0 or xo == 0:
            return (250, 246, 232)
        return (236, 228, 204)

    def top(self, d, x):
        return [self.outline, (250, 212, 92), (196, 146, 46)][d]

    def bottom(self, d, x):
        return [self.outline, (150, 132, 104), None][d]

    def side(self, d, y, left):
        if left:
            return [self.outline, (255, 252, 240), None][d]
        return [self.outline, (170, 154, 124), None][d]

    def outer_corner(self, dx, dy):
        if dx == 1 and dy == 1:
            return (250, 212, 92)
        return None


class Trance(Theme):
    """Dark circuit panels with neon rims: cyan on top, magenta on the sides."""
    outline = (8, 4, 20)

    def interior(self, x, y):
        if x % 8 == 3 or y % 8 == 3:
            if (x % 8 == 3) and (y % 8 == 3):
                return (110, 220, 255)
            return (70, 44, 140)
        return (44, 26, 92) if (x // 8 + y // 8) % 2 == 0 else (36, 22, 80)

    def top(self, d, x):
        return [self.outline, (120, 250, 255), (40, 150, 230)][d]

    def bottom(self, d, x):
        return [self.outline, (150, 40, 170), None][d]

    def side(self, d, y, left):
        return [self.outline, (250, 90, 220) if left else (180, 50, 180), None][d]

    def outer_corner(self, dx, dy):
        if dx == 1 and dy == 1:
            return (255, 255, 255)
        return None


THEMES = {"r": Rock(), "c": Classical(), "t": Trance()}


def sheets():
    return [("tileset-%s.pcx" % k, build_sheet(t)) for k, t in THEMES.items()]


# -------------------------------------------------------------- the sample
SAMPLE_MAP = [
    "..................................",
    ".#....###.....#...................",
    "......###....###....#.............",
    ".###..###.....#.....#....#####....",
    "....................#....#...#....",
    "..#####.............#....#.#.#....",
    "..#...#...##.##..........#...#....",
    "..#####...##.##..........#####....",
    "..................................",
    "######....##########..############",
    "######....#........#..############",
    "##################################",
]


def draw_level(sheet, layout, scale=1, background=None):
    """Draws a small level with the game's own autotiling rule (cells outside
    the map count as tiles), for the sample picture."""
    rows = len(layout)
    cols = len(layout[0])
    c = Canvas(cols * 16, rows * 16, (40, 40, 52))
    if background is not None:
        c.im.paste(background.crop((0, 0, cols * 16, rows * 16)), (0, 0))

    def is_tile(cx, r):
        y = rows - 1 - r
        if cx < 0 or cx >= cols or y < 0 or y >= rows:
            return True
        return layout[y][cx] == "#"

    px = sheet.im.load()
    for y in range(rows):
        for x in range(cols):
            if layout[y][x] != "#":
                continue
            pieces = pieces_for(is_tile, x, rows - 1 - y)
            for i, k in enumerate(pieces):
                for yy in range(4):
                    for xx in range(4):
                        col = px[(k % 10) * 4 + xx, (k // 10) * 4 + yy]
                        if col != MASK:
                            c.px(x * 16 + (i % 4) * 4 + xx, y * 16 + (i // 4) * 4 + yy, col)
    return c
