"""The seven enemy kinds and the shot.  Humanoids are posed with the same
skeleton as the hero; the valkyrie and the oboeist are drawn facing right and
then mirrored, because the game expects their pictures to face left."""
import math
from pix import Canvas, INK, MASK, mix, shade
from hero import vec, add, stamp

# ---------------------------------------------------------------- valkyrie
V_STEEL = (196, 206, 222)
V_STEEL_L = (246, 250, 255)
V_STEEL_D = (112, 122, 150)
V_RED = (196, 34, 52)
V_RED_D = (124, 18, 40)
V_RED_L = (240, 86, 92)
V_GOLD = (246, 196, 60)
V_GOLD_D = (186, 124, 30)
V_SKIN = (250, 208, 172)
V_SKIN_D = (210, 150, 120)
V_WING = (255, 255, 255)
V_WING_D = (176, 196, 226)
V_SHAFT = (128, 78, 46)

VALK_HEAD = [
    "W...............",
    "WW..............",
    "wWW....nnnn.....",
    ".wWW.nSSSSSSn...",
    ".wwWWSSsssSSSn..",
    "..wWWSSSSSSSSSn.",
    "...wWnnnnnnnnnnn",
    "...yyyffffffnff.",
    "..yyyyfffffffnf.",
    "..yyYyfffffefff.",
    "..yyyyffffffffnf",
    "..yYyyffffffff..",
    "..yyyyfffffmff..",
    "..yyyy.fffffff..",
    "..yYy....fff....",
    "..yyy...........",
    "..yyy...........",
    "...y............",
]
VALK_COLOURS = {"W": V_WING, "w": V_WING_D, "S": V_STEEL, "s": V_STEEL_L, "n": V_STEEL_D,
                "y": V_GOLD, "Y": V_GOLD_D, "f": V_SKIN, "e": INK, "m": V_RED_D}
VALK_SING = {"m": INK}


def valkyrie_pose(c, pose):
    hip = pose["hip"]
    lean = pose.get("lean", 0)
    sh = add(hip, (math.sin(math.radians(lean)) * 15, -math.cos(math.radians(lean)) * 15))
    # cape streaming behind
    cx, cy = sh
    flow = pose.get("cape", 0)
    c.poly([(cx - 4, cy - 1), (cx - 1, cy + 2), (hip[0] - 2, hip[1] + 10),
            (hip[0] - 10 - flow, hip[1] + 14), (hip[0] - 14 - flow, hip[1] + 8),
            (cx - 10 - flow // 2, cy + 10)], V_RED_D)
    # far arm with the round shield
    far_sh = add(sh, (-1, 2))
    elbow = add(far_sh, vec(pose["far_arm"][0], 8))
    hand = add(elbow, vec(pose["far_arm"][1], 8))
    c.limb([far_sh, elbow, hand], V_STEEL_D, 4)
    # legs: armoured greaves
    for side, (thigh, shin) in (("far", pose["far_leg"]), ("near", pose["near_leg"])):
        h = add(hip, (-1 if side == "far" else 1, 0))
        knee = add(h, vec(thigh, 11))
        ankle = add(knee, vec(shin, 12))
        col = V_STEEL_D if side == "far" else V_STEEL
        c.limb([h, knee], V_SKIN_D if side == "far" else V_SKIN, 5)
        c.limb([knee, ankle], col, 6, edge=None if side == "far" else V_STEEL_D)
        toe = add(ankle, vec(shin + 90, 5))
        c.limb([ankle, toe], V_GOLD_D if side == "far" else V_GOLD, 4)
    # pleated skirt
    hx, hy = hip
    c.poly([(hx - 6, hy - 3), (hx + 6, hy - 3), (hx + 9 + pose.get("skirt", 0), hy + 9),
            (hx - 9 + pose.get("skirt", 0), hy + 9)], V_RED)
    for k in (-4, 0, 4):
        c.line((hx + k, hy - 1), (hx + k * 1.5 + pose.get("skirt", 0), hy + 8), V_RED_D, 1)
    # breastplate
    sx, sy = sh
    c.poly([(sx - 6, sy - 1), (sx + 5, sy - 1), (sx + 7, sy + 5), (hx + 5, hy - 2),
            (hx - 6, hy - 2), (sx - 7, sy + 5)], V_STEEL)
    c.line((sx - 5, sy + 7), (sx + 6, sy + 7), V_STEEL_D, 1)
    c.line((hx - 6, hy - 3), (hx + 5, hy - 3), V_GOLD, 1)
    c.rect(sx + 2, sy + 2, sx + 4, sy + 4, V_STEEL_L)
    c.line((sx + 1, sy + 1), (hx + 1, hy - 4), V_STEEL_D, 1)
    # the round shield on the far arm, seen edge-on in front of the chest
    if pose.get("shield", True):
        shx, shy = hand
        c.ellipse(shx - 4, shy - 8, shx + 3, shy + 7, V_GOLD_D)
        c.ellipse(shx - 3, shy - 7, shx + 2, shy + 6, V_RED)
        c.rect(shx - 1, shy - 1, shx, shy, V_GOLD)
    # head
    stamp(c, VALK_HEAD, dict(VALK_COLOURS, **(VALK_SING if pose.get("sing") else {})),
          int(round(sx)) - 7, int(round(sy)) - 17)
    # near arm and spear
    near_sh = add(sh, (1, 1))
    elbow = add(near_sh, vec(pose["near_arm"][0], 8))
    hand = add(elbow, vec(pose["near_arm"][1], 8))
    sa = math.radians(pose["spear"])
    d = (math.cos(sa), math.sin(sa))
    butt = (hand[0] - d[0] * 18, hand[1] - d[1] * 18)
    tip = (hand[0] + d[0] * pose.get("reach", 17), hand[1] + d[1] * pose.get("reach", 17))
    c.line(butt, tip, V_SHAFT, 2)
    n = (-d[1], d[0])
    head_base = tip
    point = (tip[0] + d[0] * 7, tip[1] + d[1] * 7)
    c.poly([(head_base[0] + n[0] * 3, head_base[1] + n[1] * 3), point,
            (head_base[0] - n[0] * 3, head_base[1] - n[1] * 3)], V_STEEL_L)
    c.line(head_base, point, V_STEEL, 1)
    c.line((tip[0] - d[0] + n[0] * 3, tip[1] - d[1] + n[1] * 3),
           (tip[0] - d[0] - n[0] * 3, tip[1] - d[1] - n[1] * 3), V_GOLD, 1)
    c.limb([near_sh, elbow], V_STEEL, 4, edge=V_STEEL_D)
    c.limb([elbow, hand], V_SKIN, 3)
    c.disc(hand[0], hand[1], 1.5, V_SKIN)
    if pose.get("waves"):
        for r in pose["waves"]:
            c.arc(sx + 8, sy - 9, r, -50, 50, V_WING, 1)


def grounded(draw, pose, w, h):
    """Renders a pose so that the lowest solid pixel sits on the bottom row."""
    probe = Canvas(w, h + 40)
    p = dict(pose)
    p["hip"] = (pose["hip"][0], pose["hip"][1] + 20)
    draw(probe, p)
    px = probe.im.load()
    lowest = max(y for y in range(probe.h) for x in range(probe.w) if px[x, y] != MASK)
    shift = (h - 2) - lowest - pose.get("bob", 0)
    c = Canvas(w, h)
    p["hip"] = (pose["hip"][0], pose["hip"][1] + 20 + shift)
    draw(c, p)
    return c


def valkyrie():
    base = dict(hip=(24, 40), lean=4, spear=-95, near_arm=(30, 100), far_arm=(40, 100))
    walk = [
        dict(near_leg=(26, 4), far_leg=(-22, -30), cape=0, skirt=1),
        dict(near_leg=(0, -10), far_leg=(4, -24), cape=3, skirt=0, bob=1, spear=-92),
        dict(near_leg=(-22, -30), far_leg=(26, 4), cape=5, skirt=-1),
    ]
    attack = [
        dict(near_leg=(10, 0), far_leg=(-14, -4), lean=-4, spear=-140, near_arm=(-60, 60), sing=False, cape=2),
        dict(near_leg=(24, 6), far_leg=(-20, -8), lean=8, spear=-10, near_arm=(70, 80), sing=True,
             waves=[6], cape=4, reach=22),
        dict(near_leg=(24, 6), far_leg=(-20, -8), lean=10, spear=-5, near_arm=(80, 85), sing=True,
             waves=[6, 10, 14], cape=6, reach=22),
    ]
    out = []
    for i, f in enumerate(walk):
        c = grounded(valkyrie_pose, {**base, **f}, 48, 64)
        out.append(("v_walk%d.pcx" % (i + 1), finish(c, V_STEEL, V_STEEL_L, V_STEEL_D).flipped()))
    for i, f in enumerate(attack):
        c = grounded(valkyrie_pose, {**base, **f}, 48, 64)
        out.append(("va_attack%d.pcx" % (i + 1), finish(c, V_STEEL, V_STEEL_L, V_STEEL_D).flipped()))
    return out


def finish(c, rim_colour=None, rim_hi=None, rim_lo=None):
    if rim_colour:
        c.rim(rim_colour, hi=rim_hi, lo=rim_lo)
    c.outline(INK)
    return c


# ---------------------------------------------------------------- oboeist
O_COAT = (112, 52, 150)
O_COAT_L = (164, 100, 204)
O_COAT_D = (70, 30, 100)
O_SHIRT = (244, 244, 236)
O_SKIN = (236, 186, 156)
O_SKIN_D = (196, 136, 112)
O_HAIR = (190, 190, 200)
O_TROUS = (52, 48, 70)
O_TROUS_L = (86, 80, 110)
O_OBOE = (34, 26, 30)
O_KEY = (220, 226, 236)
O_NOTE = (255, 236, 120)

OBOE_HEAD = [
    "....ssssss....",
    "...sssswssss..",
    "..sssswsssss..",
    ".hhSsssssssss.",
    ".hhSssssssssss",
    ".hhSSssskkkkss",
    "..hSSsssklwkss",
    "..SSSssskkkkss",
    "...SSssssssssc",
    "...SSSssssss..",
    "....SSSsssmm..",
    ".....SSSsss...",
]
OBOE_COLOURS = {"s": O_SKIN, "S": O_SKIN_D, "h": O_HAIR, "k": INK, "l": (170, 220, 255),
                "w": (252, 222, 196), "m": O_SKIN_D, "c": O_SKIN}
OBOE_PUFF = {"c": (250, 150, 140), "m": O_SKIN_D}


def note(c, x, y, col):
    """A small quaver: a 3x2 head and a stem with a flag."""
    c.rect(x, y + 4, x + 2, y + 5, col)
    c.line((x + 2, y), (x + 2, y + 4), col, 1)
    c.px(x + 3, y + 1, col)
    c.px(x + 4, y + 2, col)


def oboeist_pose(c, pose):
    hip = pose["hip"]
    lean = pose.get("lean", 0)
    sh = add(hip, (math.sin(math.radians(lean)) * 16, -math.cos(math.radians(lean)) * 16))
    hx, hy = hip
    sx, sy = sh
    tails = pose.get("tails", 0)
    # coat tails behind
    c.poly([(hx - 5, hy - 4), (hx - 1, hy), (hx - 6 - tails, hy + 13), (hx - 9 - tails, hy + 12)], O_COAT_D)
    for side, (thigh, shin) in (("far", pose["far_leg"]), ("near", pose["near_leg"])):
        h = add(hip, (-1 if side == "far" else 1, 0))
        knee = add(h, vec(thigh, 12))
        ankle = add(knee, vec(shin, 12))
        col = O_TROUS if side == "far" else O_TROUS_L
        c.limb([h, knee, ankle], col, 4, edge=None if side == "far" else O_TROUS)
        toe = add(ankle, vec(shin + 90, 5))
        c.limb([add(ankle, (-1, 0)), toe], (20, 18, 24), 3)
        c.px(toe[0] - 1, toe[1] - 1, (120, 120, 140))
    far = add(sh, (-1, 2))
    # body: tailcoat over a white shirt front
    c.poly([(sx - 5, sy - 1), (sx + 4, sy - 1), (sx + 5, sy + 4), (hx + 4, hy),
            (hx - 4, hy), (sx - 6, sy + 4)], O_COAT)
    c.poly([(sx + 1, sy), (sx + 4, sy), (hx + 3, hy - 2), (hx + 1, hy - 2)], O_SHIRT)
    c.rect(sx + 1, sy, sx + 4, sy + 1, INK)          # bow tie
    c.px(sx + 2, sy + 1, (200, 40, 60))
    stamp(c, OBOE_HEAD, dict(OBOE_COLOURS, **(OBOE_PUFF if pose.get("puff") else {})),
          int(round(sx)) - 6, int(round(sy)) - 13)
    # the oboe from the mouth, angled by the pose
    mouth = (sx + 7, sy - 4)
    a = math.radians(pose["oboe"])
    d = (math.cos(a), math.sin(a))
    end = (mouth[0] + d[0] * 19, mouth[1] + d[1] * 19)
    c.line(mouth, end, O_OBOE, 2)
    for k in (5, 9, 13):
        c.px(mouth[0] + d[0] * k, mouth[1] + d[1] * k - 1, O_KEY)
    n = (-d[1], d[0])
    c.poly([(end[0] + n[0] * 1, end[1] + n[1] * 1), (end[0] + d[0] * 3 + n[0] * 3, end[1] + d[1] * 3 + n[1] * 3),
            (end[0] + d[0] * 3 - n[0] * 3, end[1] + d[1] * 3 - n[1] * 3), (end[0] - n[0], end[1] - n[1])], O_OBOE)
    # both arms reach for the oboe
    for k, (shoulder, col) in enumerate(((far, O_COAT_D), (add(sh, (1, 1)), O_COAT))):
        grip = (mouth[0] + d[0] * (7 + 6 * k), mouth[1] + d[1] * (7 + 6 * k))
        elbow = (shoulder[0] + (grip[0] - shoulder[0]) * 0.3 - 1, max(shoulder[1], grip[1]) + 4)
        c.limb([shoulder, elbow, grip], col, 3, edge=None if k == 0 else O_COAT_D)
        c.disc(grip[0], grip[1], 1.2, O_SKIN)
    for nx, ny in pose.get("notes", []):
        note(c, nx, ny, O_NOTE)


def oboeist():
    base = dict(hip=(17, 40), lean=-2, oboe=60)
    walk = [
        dict(near_leg=(24, 2), far_leg=(-20, -30), tails=1),
        dict(near_leg=(2, -8), far_leg=(6, -22), tails=3, bob=1, oboe=64),
        dict(near_leg=(-20, -30), far_leg=(24, 2), tails=2, oboe=58),
    ]
    attack = [
        dict(near_leg=(8, 0), far_leg=(-10, -6), lean=-8, oboe=40, puff=True),
        dict(near_leg=(12, 2), far_leg=(-12, -6), lean=0, oboe=12, puff=True, notes=[(33, 16)]),
        dict(near_leg=(14, 2), far_leg=(-14, -6), lean=4, oboe=6, puff=True, notes=[(31, 8), (35, 19)]),
    ]
    out = []
    for i, f in enumerate(attack):
        c = grounded(oboeist_pose, {**base, **f}, 40, 64)
        out.append(("o_attack%d.pcx" % (i + 1), finish(c, O_COAT, O_COAT_L, O_COAT_D).flipped()))
    for i, f in enumerate(walk):
        c = grounded(oboeist_pose, {**base, **f}, 40, 64)
        out.append(("o_walk%d.pcx" % (i + 1), finish(c, O_COAT, O_COAT_L, O_COAT_D).flipped()))
    return out


# ---------------------------------------------------------------- spitfire
F_RED = (214, 44, 30)
F_ORANGE = (250, 132, 28)
F_YELLOW = (255, 226, 86)
F_CORE = (255, 252, 214)
F_FOOT = (120, 24, 28)


def flame(c, cx, base_y, r, tongues, col):
    """A flame blob: a round bottom with tongues licking up and back."""
    c.disc(cx, base_y - r, r, col)
    for dx, h, lean in tongues:
        x0 = cx + dx
        c.poly([(x0 - r * 0.45, base_y - r), (x0 + r * 0.45, base_y - r), (x0 - lean, base_y - r - h)], col)


def spitfire():
    out = []
    variants = [
        dict(t=[(-5, 14, 6), (1, 19, 7), (6, 11, 4)], feet=(0, 0), mouth=0),
        dict(t=[(-6, 17, 8), (0, 14, 5), (6, 15, 7)], feet=(1, -1), mouth=1),
        dict(t=[(-4, 12, 5), (2, 21, 9), (7, 13, 5)], feet=(-1, 1), mouth=2),
    ]
    for i, v in enumerate(variants):
        c = Canvas(40, 40)
        cx, base = 19, 37
        # feet
        for k, fx in enumerate((cx - 6, cx + 4)):
            c.rect(fx + v["feet"][k], base - 1, fx + 4 + v["feet"][k], base + 2, F_FOOT)
        flame(c, cx, base, 12, v["t"], F_RED)
        flame(c, cx + 1, base - 1, 9, [(dx * 0.7, h * 0.7, l * 0.7) for dx, h, l in v["t"]], F_ORANGE)
        flame(c, cx + 2, base - 3, 6, [(dx * 0.4, h * 0.45, l * 0.5) for dx, h, l in v["t"]], F_YELLOW)
        c.disc(cx + 3, base - 8, 3, F_CORE)
        # angry eyes looking right, and a fanged grin
        for ex in (cx + 1, cx + 7):
            c.rect(ex, base - 16, ex + 2, base - 13, (255, 255, 255))
            c.rect(ex + 1, base - 15, ex + 2, base - 13, INK)
        c.line((cx, base - 18), (cx + 3, base - 17), INK, 1)
        c.line((cx + 7, base - 17), (cx + 10, base - 18), INK, 1)
        m = v["mouth"]
        c.rect(cx + 2, base - 10, cx + 9, base - 8 + m, (120, 20, 24))
        c.px(cx + 3, base - 10, (255, 255, 255))
        c.px(cx + 8, base - 10, (255, 255, 255))
        c.outline(INK)
        out.append(("spitfire%d.pcx" % (i + 1), c))
    return out


# ---------------------------------------------------------------- sparkler
def sparkler():
    c = Canvas(32, 48)
    cx, cy = 15.5, 12
    # the burning head throws sparks in every direction (left-right symmetric)
    rays = [(0, 11), (30, 10), (60, 9), (90, 7), (120, 9), (150, 10),
            (15, 8), (45, 11), (75, 8), (105, 8), (135, 11), (165, 8)]
    for ang, ln in rays:
        for s in (1, -1):
            a = math.radians(-90 + s * ang)
            for r in range(6, 6 + ln):
                col = (255, 255, 255) if r < 9 else ((255, 230, 110) if r < 12 else (255, 150, 50))
                if r % 3 == 2 and r > 9:
                    continue
                c.px(cx + math.cos(a) * r, cy + math.sin(a) * r, col)
    # stick and its little tripod
    c.rect(14, 18, 17, 40, (150, 156, 170))
    c.rect(14, 18, 14, 40, (206, 212, 224))
    c.rect(17, 18, 17, 40, (96, 100, 118))
    c.poly([(15, 38), (7, 46), (10, 46), (15, 42), (16, 42), (21, 46), (24, 46), (16, 38)], (110, 114, 132))
    # glowing ball with an angry face
    c.disc(cx, cy, 6.5, (255, 176, 40))
    c.disc(cx, cy, 5, (255, 236, 130))
    c.disc(cx - 1, cy - 1, 2.5, (255, 255, 236))
    c.rect(12, 11, 13, 13, INK)
    c.rect(18, 11, 19, 13, INK)
    c.line((11, 9), (13, 10), INK, 1)
    c.line((18, 10), (20, 9), INK, 1)
    c.rect(14, 15, 17, 15, (180, 60, 20))
    c.outline(INK)
    return [("sparkler.pcx", c)]


# ---------------------------------------------------------------- fish
FI_BODY = (40, 120, 230)
FI_LIGHT = (120, 200, 255)
FI_DARK = (24, 64, 156)
FI_BELLY = (220, 240, 255)
FI_FIN = (255, 196, 40)
FI_FIN_D = (220, 130, 20)


def fish():
    out = []
    for i in range(2):
        c = Canvas(48, 32)
        up = 1 if i == 0 else -1
        # tail fin, flapping
        c.poly([(12, 16), (1, 7 - 3 * up), (4, 16), (1, 25 - 3 * up)], FI_FIN)
        c.line((3, 9 - 3 * up), (10, 16), FI_FIN_D, 1)
        c.line((3, 23 - 3 * up), (10, 16), FI_FIN_D, 1)
        # dorsal fin
        c.poly([(18, 8), (24, 1 + i), (32, 3 + i), (34, 8)], FI_FIN)
        # body
        c.ellipse(8, 6, 44, 27, FI_BODY)
        c.poly([(14, 20), (42, 19), (38, 26), (20, 27)], FI_BELLY)
        c.ellipse(10, 7, 30, 14, FI_LIGHT)
        c.ellipse(12, 8, 40, 17, FI_BODY)
        # stripes
        for x in (20, 26):
            c.line((x, 8), (x - 2, 19), FI_DARK, 1)
        # jaw with teeth, mouth open wider on the second frame
        jaw = 2 + i * 2
        c.poly([(36, 18), (47, 17), (46, 19 + jaw), (37, 22 + jaw)], (150, 20, 50))
        c.poly([(36, 17), (47, 15), (47, 17), (36, 18)], FI_BODY)
        for tx in (39, 42, 45):
            c.px(tx, 17, (255, 255, 255))
            c.px(tx - 1, 20 + jaw - 1, (255, 255, 255))
        # yellow eye
        c.disc(37, 12, 3, (255, 230, 60))
        c.rect(38, 11, 39, 13, INK)
        c.line((34, 8), (40, 9), FI_DARK, 1)
        # pectoral fin
        c.poly([(24, 19), (30, 19), (22 - i * 2, 24 + i * 2)], FI_FIN)
        c.outline(INK)
        out.append(("fish0%d.pcx" % (i + 1), c))
    return out


# ---------------------------------------------------------------- health monster
HM_FUR = (236, 96, 164)
HM_FUR_L = (255, 170, 210)
HM_FUR_D = (168, 46, 110)


def monster():
    out = []
    steps = [(0, 3), (3, 0), (0, -3), (-3, 0)]
    for i, (a, b) in enumerate(steps):
        c = Canvas(48, 40)
        bob = 1 if i % 2 else 0
        # stubby legs: back pair darker
        for k, (lx, off) in enumerate(((14, a), (30, b))):
            c.rect(lx + off - 1, 30, lx + off + 4, 38, HM_FUR_D)
            c.rect(lx - off + 3, 30, lx - off + 8, 38, HM_FUR)
            c.rect(lx - off + 3, 37, lx - off + 9, 38, (250, 230, 240))
        # furry body: ragged ellipse
        cy = 18 + bob
        c.ellipse(5, cy - 14, 43, cy + 14, HM_FUR)
        for ang in range(0, 360, 20):
            r = 15 + (ang // 20 % 2) * 2
            x = 24 + math.cos(math.radians(ang)) * r * 1.25
            y = cy + math.sin(math.radians(ang)) * r * 0.95
            c.disc(x, y, 2, HM_FUR)
        c.ellipse(10, cy - 11, 30, cy - 2, HM_FUR_L)
        c.ellipse(12, cy - 9, 40, cy + 10, HM_FUR)
        # little horns
        c.poly([(16, cy - 13), (14, cy - 19 - bob), (20, cy - 14)], (255, 240, 200))
        c.poly([(27, cy - 14), (29, cy - 20 - bob), (32, cy - 13)], (255, 240, 200))
        # one big eye
        c.disc(32, cy - 4, 5, (255, 255, 255))
        c.disc(34, cy - 4, 2.5, INK)
        c.px(33, cy - 6, (255, 255, 255))
        # open mouth with fangs
        c.poly([(24, cy + 3), (44, cy + 1), (42, cy + 8 + (i % 2)), (28, cy + 9)], (110, 20, 50))
        for tx in (28, 33, 38):
            c.poly([(tx, cy + 3), (tx + 3, cy + 3), (tx + 1, cy + 6)], (255, 255, 255))
        c.outline(INK)
        out.append(("monster0%d.pcx" % (i + 1), c))
    return out


# ---------------------------------------------------------------- disco ball
FACETS = [(250, 250, 255), (200, 206, 222), (150, 158, 184), (104, 110, 140)]
GLINTS = [(90, 240, 255), (255, 90, 220), (255, 236, 90)]


def disco_ball_at(c, cx, cy, r, spin=0):
    c.disc(cx, cy, r, FACETS[2])
    for y in range(int(cy - r), int(cy + r) + 1):
        for x in range(int(cx - r), int(cx + r) + 1):
            dx, dy = x - cx, y - cy
            if dx * dx + dy * dy > r * r:
                continue
            # facets in a 3-pixel grid, lit from the upper left
            gx, gy = (x + spin) // 3, y // 3
            if x % 3 == 0 or y % 3 == 0:
                col = FACETS[3]
            else:
                light = -(dx + dy) / (2 * r) + 0.15 * ((gx * 7 + gy * 3) % 3 - 1)
                col = FACETS[0] if light > 0.3 else FACETS[1] if light > -0.1 else FACETS[2]
                if (gx * 5 + gy * 11) % 13 == 0:
                    col = GLINTS[(gx + gy) % 3]
            c.px(x, y, col)
    c.disc(cx - r * 0.4, cy - r * 0.4, 1.5, (255, 255, 255))


def disco_ball():
    c = Canvas(32, 32)
    c.rect(15, 0, 16, 4, (180, 180, 190))
    c.rect(13, 4, 18, 6, (110, 110, 130))
    disco_ball_at(c, 15.5, 18.5, 12)
    c.outline(INK)
    return c


def explosion(k):
    """Phase k (0..6) of the ball's burst, growing out of the ball that sits at
    the bottom left of the 96x96 frame."""
    c = Canvas(96, 96)
    t = k / 6.0
    cx = 16 + (48 - 16) * min(1.0, t * 1.6)
    cy = 80 - (80 - 48) * min(1.0, t * 1.6)
    radii = [14, 22, 32, 40, 45, 47, 47]
    r = radii[k]
    fade = max(0.0, (k - 3) / 3.0)
    # rays in the three glint colours
    for i in range(16):
        a = math.radians(i * 22.5 + k * 7)
        col = GLINTS[i % 3]
        ln = r * (1.0 if i % 2 == 0 else 0.7)
        inner = r * fade * 0.8
        for s in range(int(inner), int(ln)):
            x, y = cx + math.cos(a) * s, cy + math.sin(a) * s
            if (s + i) % 5 == 4 and k > 3:
                continue
            c.px(x, y, col)
            if s < ln * 0.6 and k < 4:
                c.px(x + 1, y, col)
    # hot core, then a ring of disco colours spreading as the burst spends itself
    if k < 4:
        c.disc(cx, cy, r * 0.45, (255, 236, 120))
        c.disc(cx, cy, r * 0.3, (255, 255, 255))
    else:
        ring = r * (0.55 + 0.1 * (k - 4))
        for j, col in enumerate(((255, 90, 220), (255, 255, 255), (90, 240, 255))):
            rr = ring + j
            for step in range(0, 360, 2):
                if k == 6 and (step // 10) % 3 == 2:
                    continue
                a = math.radians(step)
                c.px(cx + math.cos(a) * rr, cy + math.sin(a) * rr, col)
        # twinkling sparkles left inside the ring
        for i in range(14 - 3 * (k - 4)):
            a = math.radians(i * 137.5 + k * 20)
            s = r * (0.2 + 0.6 * ((i * 5) % 7) / 6.0)
            x, y = int(cx + math.cos(a) * s), int(cy + math.sin(a) * s)
            col = GLINTS[i % 3]
            c.px(x, y, (255, 255, 255))
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.px(x + dx, y + dy, col)
    # mirror shards flying outward
    for i in range(10):
        a = math.radians(i * 36 + 18)
        s = r * (0.5 + 0.5 * ((i * 7) % 5) / 4.0)
        x, y = cx + math.cos(a) * s, cy + math.sin(a) * s
        c.rect(x - 1, y - 1, x + 1, y + 1, FACETS[i % 2])
    if k == 0:
        disco_ball_at(c, 15.5, 80.5, 12)
        # white cracks and a star of light bursting through the facets
        for (x0, y0, x1, y1) in ((15, 80, 8, 72), (15, 80, 24, 74), (15, 80, 12, 90), (15, 80, 22, 88)):
            c.line((x0, y0), (x1, y1), (255, 255, 255), 1)
        for ang in range(0, 360, 45):
            a = math.radians(ang)
            for s in range(14, 22 if ang % 90 == 0 else 18):
                c.px(15.5 + math.cos(a) * s, 80.5 + math.sin(a) * s, (255, 250, 200))
        c.disc(15.5, 80.5, 3, (255, 255, 255))
    c.outline(INK)
    return c


def disco():
    out = [("disco_ball.pcx", disco_ball())]
    out += [("disco_ball_explo%d.pcx" % (k + 1), explosion(k)) for k in range(7)]
    return out


# ---------------------------------------------------------------- shot
def shot():
    c = Canvas(16, 8)
    c.ellipse(0, 1, 15, 6, (200, 60, 230))
    c.ellipse(2, 2, 13, 5, (110, 230, 255))
    c.rect(5, 3, 10, 4, (255, 255, 255))
    c.outline(INK)
    return [("kill.pcx", c)]


def all_groups():
    """(directory under data, file name, canvas) for every enemy picture."""
    out = []
    out += [("valkerie", n, c) for n, c in valkyrie()]
    out += [("oboist", n, c) for n, c in oboeist()]
    out += [("spitfire", n, c) for n, c in spitfire()]
    out += [("", n, c) for n, c in sparkler()]
    out += [("fish", n, c) for n, c in fish()]
    out += [("monsterhealth", n, c) for n, c in monster()]
    out += [("DiscoBall", n, c) for n, c in disco()]
    out += [("", n, c) for n, c in shot()]
    return out


def all_frames():
    return [(d + "/" + n, c) for d, n, c in all_groups()]
