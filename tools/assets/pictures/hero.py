"""The hero: a young bard in an emerald jacket and a yellow scarf who fights
with a tuning-fork blade.  All frames are 64 high; stand, run and jump frames
are 40 wide, strike frames 72 wide with the body in the left 40 pixels and the
blade reaching forward (the game mirrors every frame when the hero faces left).
"""
import math
from pix import Canvas, INK, MASK, mix, shade

SKIN = (244, 196, 150)
SKIN_D = (204, 142, 104)
HAIR = (92, 52, 40)
HAIR_L = (150, 92, 62)
JACKET = (38, 168, 112)
JACKET_L = (112, 222, 158)
JACKET_D = (22, 110, 82)
SCARF = (252, 212, 64)
SCARF_D = (208, 146, 28)
PANTS = (78, 100, 178)
PANTS_D = (48, 60, 120)
BOOT = (118, 64, 42)
BOOT_D = (78, 40, 30)
BLADE = (222, 232, 244)
BLADE_L = (255, 255, 255)
BLADE_D = (130, 150, 178)
GUARD = (236, 178, 52)
GRIP = (84, 46, 36)
TRAIL = (176, 246, 255)
TRAIL_L = (255, 255, 255)
TRAIL_D = (70, 190, 230)

THIGH, SHIN, UPPER_ARM, FOREARM = 11, 12, 9, 8


def vec(angle, length):
    """Offset of a limb of `length` at `angle` degrees from straight down,
    positive angles pointing forward (to the right)."""
    a = math.radians(angle)
    return (math.sin(a) * length, math.cos(a) * length)


def add(p, v):
    return (p[0] + v[0], p[1] + v[1])


def draw_leg(c, hip, thigh, shin, near):
    knee = add(hip, vec(thigh, THIGH))
    ankle = add(knee, vec(shin, SHIN))
    pants = PANTS if near else PANTS_D
    c.limb([hip, knee, ankle], pants, 6, edge=PANTS_D if near else None)
    # boot: a short block pointing forward along the foot
    boot = BOOT if near else BOOT_D
    fa = shin + 90           # foot roughly perpendicular to the shin
    toe = add(ankle, vec(fa, 5))
    c.limb([add(ankle, (-1, -2)), ankle, toe], boot, 5)
    return ankle, toe


def draw_arm(c, shoulder, upper, fore, near):
    elbow = add(shoulder, vec(upper, UPPER_ARM))
    hand = add(elbow, vec(fore, FOREARM))
    sleeve = JACKET if near else JACKET_D
    c.limb([shoulder, elbow], sleeve, 5, edge=JACKET_D if near else None)
    c.limb([elbow, hand], sleeve, 4, edge=JACKET_D if near else None)
    return hand


def draw_hand(c, hand, near):
    c.disc(hand[0], hand[1], 1.6, SKIN if near else SKIN_D)


def blade_points(hand, angle, length):
    """Blade from the hand; `angle` in screen degrees (0 right, 90 down)."""
    a = math.radians(angle)
    d = (math.cos(a), math.sin(a))
    n = (-d[1], d[0])
    return d, n


def draw_sword(c, hand, angle, length=24):
    a = math.radians(angle)
    d = (math.cos(a), math.sin(a))
    n = (-d[1], d[0])
    pommel = (hand[0] - d[0] * 4, hand[1] - d[1] * 4)
    c.line(pommel, hand, GRIP, 2)
    c.disc(pommel[0], pommel[1], 1.2, GUARD)
    g = (hand[0] + d[0] * 2, hand[1] + d[1] * 2)
    c.line((g[0] + n[0] * 3.5, g[1] + n[1] * 3.5), (g[0] - n[0] * 3.5, g[1] - n[1] * 3.5), GUARD, 2)
    base = (g[0] + d[0] * 1, g[1] + d[1] * 1)
    split = (g[0] + d[0] * (length - 6), g[1] + d[1] * (length - 6))
    c.line(base, split, BLADE, 3)
    c.line((base[0] + n[0], base[1] + n[1]), (split[0] + n[0], split[1] + n[1]), BLADE_L, 1)
    # the two prongs of the tuning fork
    for s in (-1.5, 1.5):
        p0 = (split[0] + n[0] * s, split[1] + n[1] * s)
        p1 = (p0[0] + d[0] * 6, p0[1] + d[1] * 6)
        c.line(p0, p1, BLADE_L if s < 0 else BLADE, 1)
    return (g[0] + d[0] * length, g[1] + d[1] * length)


def draw_trail(c, centre, radius, a_from, a_to, width=4):
    """A swoosh behind the blade: a crescent along the circle the blade tip
    follows, thin where the swing started and `width` thick at the blade
    (a_to), white on its outer edge and cyan inside."""
    cx, cy = centre
    span = a_to - a_from
    steps = int(abs(span) * radius / 40.0) + 8
    for i in range(steps + 1):
        f = i / float(steps)
        a = math.radians(a_from + span * f)
        w = 1 + (width - 1) * f
        ca, sa = math.cos(a), math.sin(a)
        r = radius
        while r > radius - w:
            col = TRAIL_L if r > radius - 1.2 else (TRAIL if r > radius - w + 1 else TRAIL_D)
            c.px(cx + ca * r, cy + sa * r, col)
            r -= 0.5


HEAD = [
    "......h..h....",
    "...h.hhhhh.h..",
    "...hhhHHhhhh..",
    "..hhhHHhhhhhh.",
    ".hhhhhhhhhhhhh",
    "hhhhhhhhhhhhhh",
    ".hhhhhhhhshhsh",
    "hhhhhhhsssbbss",
    ".hhhhhssssswes",
    "..hhSSsssssees",
    "..hhSSssssssss",
    "...hSsssssssS.",
    "....SSssssmsS.",
    ".....SSSsssS..",
    ".......SSSS...",
]
HEAD_COLOURS = {"h": HAIR, "H": HAIR_L, "s": SKIN, "S": SKIN_D, "e": INK,
                "w": (255, 255, 255), "b": HAIR, "m": SKIN_D}
HEAD_BLINK = {"e": SKIN, "w": INK}


def stamp(c, rows, colours, x0, y0):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in colours and colours[ch] is not None:
                c.px(x0 + x, y0 + y, colours[ch])


def draw_head(c, neck, tilt=0, blink=False):
    cols = dict(HEAD_COLOURS)
    if blink:
        cols.update(HEAD_BLINK)
    x0 = int(round(neck[0])) - 7 + tilt
    y0 = int(round(neck[1])) - 14
    stamp(c, HEAD, cols, x0, y0)
    return (x0 + 7, y0 + 8)


def draw_scarf(c, neck, flow, phase):
    """The scarf knot at the neck and its tail streaming behind (to the left)."""
    x, y = neck
    pts = [(x + 3, y - 1), (x - 4, y - 1)]
    for i in range(1, 4):
        pts.append((x - 4 - 5 * i, y - 1 + flow * i + (1 if (i + phase) % 2 else -1)))
    c.limb(pts[1:], SCARF_D, 3)
    c.limb(pts[:2], SCARF, 4)


def draw_torso(c, hip, shoulder):
    hx, hy = hip
    sx, sy = shoulder
    c.poly([(sx - 6, sy - 1), (sx + 5, sy - 1), (sx + 6, sy + 3), (hx + 6, hy + 2),
            (hx + 5, hy + 5), (hx - 6, hy + 5), (hx - 6, hy + 2), (sx - 6, sy + 4)], JACKET)
    # shirt opening and belt
    c.line((sx + 3, sy + 1), (hx + 4, hy - 1), (236, 236, 220), 1)
    c.line((hx - 5, hy + 1), (hx + 5, hy + 1), JACKET_D, 1)


def figure(c, pose):
    """Draws the whole hero.  pose keys: hip, lean, near_leg, far_leg, near_arm,
    far_arm (pairs of absolute angles), sword (screen angle or None),
    trail (centre offset, radius, a0, a1) or None, scarf (flow, phase)."""
    hip = pose["hip"]
    lean = pose.get("lean", 0)
    shoulder = add(hip, (math.sin(math.radians(lean)) * 14, -math.cos(math.radians(lean)) * 14))
    neck = add(shoulder, (0.5, -2))
    far_sh = add(shoulder, (-2, 1))
    near_sh = add(shoulder, (0, 1))

    if pose.get("trail"):
        radius, a0, a1, width = pose["trail"]
        draw_trail(c, near_sh, radius, a0, a1, width)
    draw_scarf(c, neck, *pose.get("scarf", (1, 0)))
    fh = draw_arm(c, far_sh, *pose["far_arm"], near=False)
    draw_hand(c, fh, False)
    draw_leg(c, add(hip, (-1, 0)), *pose["far_leg"], near=False)
    draw_leg(c, add(hip, (1, 0)), *pose["near_leg"], near=True)
    draw_torso(c, hip, shoulder)
    c.limb([add(neck, (-4, 0)), add(neck, (3, 0))], SCARF, 3)
    draw_head(c, neck, pose.get("tilt", 0), pose.get("blink", False))
    hand = draw_arm(c, near_sh, *pose["near_arm"], near=True)
    if pose.get("sword") is not None:
        draw_sword(c, hand, pose["sword"], pose.get("blade", 22))
    draw_hand(c, hand, True)


def finish(c):
    c.rim(JACKET, hi=JACKET_L, lo=JACKET_D)
    c.outline(INK)
    return c


def ground(pose, w, h=64):
    """Renders a pose, then moves it so the lowest solid pixel sits on the
    bottom row (the hero's feet are the bottom of its box)."""
    probe = Canvas(w, h + 40)
    p = dict(pose)
    p["hip"] = (pose["hip"][0], pose["hip"][1] + 20)
    figure(probe, p)
    lowest = 0
    px = probe.im.load()
    for y in range(probe.h):
        for x in range(probe.w):
            if px[x, y] != MASK:
                lowest = y
    shift = (h - 2) - lowest + pose.get("lift", 0)
    c = Canvas(w, h)
    p["hip"] = (pose["hip"][0], pose["hip"][1] + 20 + shift)
    figure(c, p)
    return finish(c)


STAND = dict(hip=(18, 37), lean=2, near_leg=(8, -2), far_leg=(-8, 0),
             near_arm=(20, 70), far_arm=(-12, 10), sword=-72, scarf=(1, 0))

RUN = [
    dict(near_leg=(38, 8), far_leg=(-32, -70), near_arm=(-35, 20), far_arm=(40, 110), bob=0),
    dict(near_leg=(18, -4), far_leg=(-18, -95), near_arm=(-15, 40), far_arm=(25, 95), bob=1),
    dict(near_leg=(-6, -24), far_leg=(24, -40), near_arm=(10, 70), far_arm=(-5, 50), bob=0),
    dict(near_leg=(-32, -70), far_leg=(38, 8), near_arm=(40, 110), far_arm=(-35, 20), bob=0),
    dict(near_leg=(-18, -95), far_leg=(18, -4), near_arm=(25, 95), far_arm=(-15, 40), bob=1),
    dict(near_leg=(24, -40), far_leg=(-6, -24), near_arm=(-5, 50), far_arm=(10, 70), bob=0),
]


def stand():
    return ground(STAND, 40)


def run_frames():
    out = []
    for i, f in enumerate(RUN):
        pose = dict(hip=(18, 37), lean=12, near_leg=f["near_leg"], far_leg=f["far_leg"],
                    near_arm=f["near_arm"], far_arm=f["far_arm"], sword=-30 + f["near_arm"][0] * 0.4,
                    scarf=(0, i), lift=-f["bob"])
        out.append(ground(pose, 40))
    return out


def jump_frames():
    # rising: knee up, free arm reaching up, blade trailing low behind
    up = dict(hip=(20, 37), lean=8, near_leg=(75, -5), far_leg=(-15, -45),
              near_arm=(-50, -20), far_arm=(150, 170), sword=125, blade=16, scarf=(4, 0), lift=0)
    # falling: legs reaching for the floor, arms out for balance
    down = dict(hip=(19, 37), lean=-2, near_leg=(25, 0), far_leg=(-20, -25),
                near_arm=(110, 140), far_arm=(-110, -140), sword=-20, blade=14, scarf=(-3, 1), lift=0)
    return [ground(up, 40), ground(down, 40)]


STRIKE_W = 72


def strike(pose):
    return ground(pose, STRIKE_W)


def strike_a():
    base = dict(hip=(18, 37), near_leg=(28, 6), far_leg=(-20, -4), scarf=(1, 0))
    frames = [
        dict(lean=-8, near_arm=(-150, -120), far_arm=(-30, 10), sword=-165, blade=20),
        dict(lean=0, near_arm=(175, 160), far_arm=(-20, 20), sword=-60, blade=20,
             trail=(30, 200, 290, 4)),
        dict(lean=14, near_arm=(95, 90), far_arm=(-40, -20), sword=0, blade=28,
             trail=(47, 265, 360, 7)),
        dict(lean=18, near_arm=(70, 60), far_arm=(-50, -30), sword=35, blade=28,
             trail=(45, 300, 395, 6)),
        dict(lean=12, near_arm=(45, 45), far_arm=(-30, -10), sword=40, blade=24,
             trail=(40, 360, 400, 3)),
        dict(lean=8, near_arm=(60, 80), far_arm=(-20, 10), sword=-10, blade=24),
    ]
    return [strike({**base, **f}) for f in frames]


def strike_b():
    base = dict(hip=(18, 38), scarf=(1, 1))
    frames = [
        dict(lean=16, near_leg=(40, 0), far_leg=(-30, -10), near_arm=(-40, -30), far_arm=(20, 60), sword=130),
        dict(lean=14, near_leg=(36, 4), far_leg=(-26, -8), near_arm=(30, 40), far_arm=(-20, 10), sword=35, blade=26,
             trail=(40, 130, 35, 5)),
        dict(lean=6, near_leg=(30, 8), far_leg=(-24, -6), near_arm=(110, 110), far_arm=(-40, -10), sword=-30, blade=28,
             trail=(46, 60, -30, 7)),
        dict(lean=-2, near_leg=(24, 10), far_leg=(-20, -4), near_arm=(150, 150), far_arm=(-60, -30), sword=-60, blade=26,
             trail=(40, 10, -60, 5)),
        dict(lean=2, near_leg=(24, 6), far_leg=(-20, -2), near_arm=(140, 130), far_arm=(-30, 0), sword=-50, blade=24),
    ]
    return [strike({**base, **f}) for f in frames]


def strike_c():
    base = dict(hip=(18, 38), scarf=(1, 2))
    frames = [
        dict(lean=-6, near_leg=(20, 0), far_leg=(-24, -10), near_arm=(-60, 40), far_arm=(60, 90), sword=0),
        dict(lean=20, near_leg=(50, 10), far_leg=(-36, -30), near_arm=(90, 90), far_arm=(-50, -40), sword=0, blade=29),
        dict(lean=22, near_leg=(52, 12), far_leg=(-38, -32), near_arm=(92, 92), far_arm=(-60, -50), sword=0, blade=29,
             burst=True),
        dict(lean=10, near_leg=(30, 6), far_leg=(-22, -8), near_arm=(60, 75), far_arm=(-20, 10), sword=10, blade=24),
    ]
    out = []
    for f in frames:
        c = strike({**base, **f})
        if f.get("burst"):
            impact_star(c, 65, 21)
        elif f.get("blade") == 29:
            speed_lines(c)
        out.append(c)
    return out


def speed_lines(c):
    for y, x0, x1 in ((14, 40, 62), (28, 44, 66), (34, 36, 56)):
        for x in range(x0, x1):
            if c.get(x, y) == MASK:
                c.px(x, y, TRAIL if x % 6 else TRAIL_L)


def impact_star(c, cx, cy):
    for ang in range(0, 360, 45):
        a = math.radians(ang)
        ln = 6 if ang % 90 == 0 else 4
        for r in range(2, ln + 1):
            x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
            if c.get(int(round(x)), int(round(y))) in (MASK, INK):
                c.px(x, y, TRAIL_L if r < ln else TRAIL)


def victory_pose():
    """The hero holding the blade high, for the victory screen (not a game frame)."""
    pose = dict(hip=(26, 60), lean=-3, near_leg=(22, 4), far_leg=(-18, -2),
                near_arm=(120, 155), far_arm=(-40, -80), sword=-80, blade=24, scarf=(-1, 0), lift=0)
    return ground(pose, 56, 100)


def all_frames():
    """(file name, canvas) for every hero picture."""
    out = [("herostand.pcx", stand())]
    out += [("herorun%d.pcx" % (i + 1), f) for i, f in enumerate(run_frames())]
    j = jump_frames()
    out += [("herojump1.pcx", j[0]), ("herojump2.pcx", j[1])]
    out += [("heroswingA%d.pcx" % (i + 1), f) for i, f in enumerate(strike_a())]
    out += [("heroswingB%d.pcx" % (i + 1), f) for i, f in enumerate(strike_b())]
    out += [("heroswingC%d.pcx" % (i + 1), f) for i, f in enumerate(strike_c())]
    return out
