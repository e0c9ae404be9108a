#!/usr/bin/env python3
"""Draws the game's art into assets/art as SVG.

The game rasterises these files with SDL_image's built-in SVG reader, which knows
paths, basic shapes, strokes, opacity and linear/radial gradients, but no text,
clip paths, masks, filters or <use>. So every clipped shape (water inside a piece,
liquid inside a glass) is computed here as its own path.

Run from anywhere: python3 tools/art/make_art.py
"""

import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art")

# name: (main, dark, pale, light)
COLOURS = {
    "yellow": ("#FFC928", "#B87400", "#FFF5CC", "#FFE477"),
    "pink": ("#FF5FA8", "#B0105A", "#FFE3F0", "#FF9CCB"),
    "blue": ("#2F9BFF", "#0B4FA8", "#DDF0FF", "#7CC4FF"),
    "green": ("#3DCC5A", "#17722C", "#DDF8E2", "#8AE89C"),
    "purple": ("#A466FF", "#4E22A6", "#EFE4FF", "#C9A3FF"),
}
ORDER = ["yellow", "pink", "blue", "green", "purple"]

# Water line (y in a 100 x 100 piece) for the three stages: low, half, full.
STAGES = {1: 74.0, 2: 48.0, 3: 18.0}

files = {}


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def put(name, text):
    files[name] = text


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def stop(o, c, a):
    op = "" if a is None else f' stop-opacity="{a}"'
    return f'<stop offset="{o}" stop-color="{c}"{op}/>'


def pc(v):
    return f"{v * 100:g}%"


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(stop(o, c, a) for o, c, a in stops)
    # Percentages: the SVG reader takes bare numbers as pixels, not box fractions.
    return (f'<linearGradient id="{id_}" x1="{pc(x1)}" y1="{pc(y1)}" x2="{pc(x2)}" y2="{pc(y2)}">{s}'
            '</linearGradient>')


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join(stop(o, c, a) for o, c, a in stops)
    fxy = "" if fx is None else f' fx="{pc(fx)}" fy="{pc(fy)}"'
    return f'<radialGradient id="{id_}" cx="{pc(cx)}" cy="{pc(cy)}" r="{pc(r)}"{fxy}>{s}</radialGradient>'


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(ca, cb))


def poly(points):
    return "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points) + " Z"


# ---------------------------------------------------------------- symbols

def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sym_star(cx, cy, s):
    return poly(star_points(cx, cy, s, s * 0.45))


def sym_heart(cx, cy, s):
    # Two lobes and a point; s is the half width.
    x, y = cx, cy
    return (f"M{f(x)} {f(y + s * 0.95)} "
            f"C{f(x - s * 0.25)} {f(y + s * 0.7)} {f(x - s * 1.05)} {f(y + s * 0.2)} {f(x - s)} {f(y - s * 0.3)} "
            f"C{f(x - s * 0.95)} {f(y - s * 0.85)} {f(x - s * 0.2)} {f(y - s * 1.0)} {f(x)} {f(y - s * 0.45)} "
            f"C{f(x + s * 0.2)} {f(y - s * 1.0)} {f(x + s * 0.95)} {f(y - s * 0.85)} {f(x + s)} {f(y - s * 0.3)} "
            f"C{f(x + s * 1.05)} {f(y + s * 0.2)} {f(x + s * 0.25)} {f(y + s * 0.7)} {f(x)} {f(y + s * 0.95)} Z")


def sym_drop(cx, cy, s):
    x, y = cx, cy + s * 0.25
    r = s * 0.68
    return (f"M{f(x)} {f(y - s * 1.2)} "
            f"C{f(x + s * 0.25)} {f(y - s * 0.75)} {f(x + r)} {f(y - r * 0.55)} {f(x + r)} {f(y)} "
            f"A{f(r)} {f(r)} 0 0 1 {f(x - r)} {f(y)} "
            f"C{f(x - r)} {f(y - r * 0.55)} {f(x - s * 0.25)} {f(y - s * 0.75)} {f(x)} {f(y - s * 1.2)} Z")


def sym_leaf(cx, cy, s):
    # A leaf tilted 45 degrees, tip up right.
    a = (cx - s * 0.8, cy + s * 0.8)
    b = (cx + s * 0.8, cy - s * 0.8)
    return (f"M{f(a[0])} {f(a[1])} "
            f"C{f(cx - s * 1.1)} {f(cy - s * 0.4)} {f(cx - s * 0.2)} {f(cy - s * 1.1)} {f(b[0])} {f(b[1])} "
            f"C{f(cx + s * 1.1)} {f(cy + s * 0.2)} {f(cx + s * 0.4)} {f(cy + s * 1.1)} {f(a[0])} {f(a[1])} Z")


def leaf_vein(cx, cy, s):
    return (f"M{f(cx - s * 0.55)} {f(cy + s * 0.55)} L{f(cx + s * 0.55)} {f(cy - s * 0.55)}")


def sym_diamond(cx, cy, s):
    return poly([(cx, cy - s * 1.05), (cx + s * 0.8, cy - s * 0.3), (cx, cy + s * 1.05),
                 (cx - s * 0.8, cy - s * 0.3)])


def diamond_facets(cx, cy, s):
    return (f"M{f(cx - s * 0.8)} {f(cy - s * 0.3)} L{f(cx + s * 0.8)} {f(cy - s * 0.3)} "
            f"M{f(cx - s * 0.35)} {f(cy - s * 0.3)} L{f(cx)} {f(cy + s * 1.0)} L{f(cx + s * 0.35)} {f(cy - s * 0.3)}")


SYMBOLS = {"yellow": sym_star, "pink": sym_heart, "blue": sym_drop, "green": sym_leaf, "purple": sym_diamond}


def symbol(colour, cx, cy, s, fill="#FFFFFF", stroke=None, sw=3.0):
    main, dark, pale, light = COLOURS[colour]
    stroke = stroke or dark
    out = (f'<path d="{SYMBOLS[colour](cx, cy, s)}" fill="{fill}" stroke="{stroke}" '
           f'stroke-width="{f(sw)}" stroke-linejoin="round"/>')
    if colour == "green":
        out += (f'<path d="{leaf_vein(cx, cy, s)}" fill="none" stroke="{stroke}" '
                f'stroke-width="{f(sw * 0.7)}" stroke-linecap="round"/>')
    if colour == "purple":
        out += (f'<path d="{diamond_facets(cx, cy, s)}" fill="none" stroke="{stroke}" '
                f'stroke-width="{f(sw * 0.6)}" stroke-linejoin="round" stroke-opacity="0.7"/>')
    return out


# ---------------------------------------------------------------- water helpers

def wave_segment(cx, cy, r, y_line, amp=2.2, waves=3):
    """Path of the part of a circle below y_line with a gentle wavy top edge."""
    dy = y_line - cy
    if dy <= -r:
        return f'M{f(cx - r)} {f(cy)} A{f(r)} {f(r)} 0 1 0 {f(cx + r)} {f(cy)} A{f(r)} {f(r)} 0 1 0 {f(cx - r)} {f(cy)} Z'
    half = math.sqrt(max(r * r - dy * dy, 0.0))
    x0, x1 = cx - half, cx + half
    parts = [f"M{f(x0)} {f(y_line)}"]
    n = waves * 2
    step = (x1 - x0) / n
    for i in range(n):
        xa = x0 + step * (i + 0.5)
        xb = x0 + step * (i + 1)
        ya = y_line + (-amp if i % 2 == 0 else amp)
        parts.append(f"Q{f(xa)} {f(ya)} {f(xb)} {f(y_line)}")
    large = 1 if y_line < cy else 0
    parts.append(f"A{f(r)} {f(r)} 0 {large} 1 {f(x0)} {f(y_line)} Z")
    return " ".join(parts)


def shine(cx, cy, r):
    # Curved highlight top left.
    a0, a1 = math.radians(200), math.radians(255)
    ro, ri = r * 0.82, r * 0.68
    p = lambda rr, a: (cx + rr * math.cos(a), cy + rr * math.sin(a))
    o0, o1, i1, i0 = p(ro, a0), p(ro, a1), p(ri, a1), p(ri, a0)
    return (f'<path d="M{f(o0[0])} {f(o0[1])} A{f(ro)} {f(ro)} 0 0 1 {f(o1[0])} {f(o1[1])} '
            f'L{f(i1[0])} {f(i1[1])} A{f(ri)} {f(ri)} 0 0 0 {f(i0[0])} {f(i0[1])} Z" '
            f'fill="#FFFFFF" fill-opacity="0.75"/>')


def bubble_dots(points, colour="#FFFFFF", op=0.8):
    return "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{colour}" fill-opacity="{op}"/>'
                   for x, y, r in points)


# ---------------------------------------------------------------- pieces

def piece_base(colour, y_line, extra="", sym=True, sym_size=17, full_dots=False):
    main, dark, pale, light = COLOURS[colour]
    defs = (rad("shell", [(0, "#FFFFFF", None), (0.35, pale, None), (0.75, mix(pale, light, 0.6), None), (1, light, None)], 0.4, 0.35, 0.62)
            + lin("water", [(0, light, None), (0.3, main, None), (0.85, main, None), (1, mix(main, dark, 0.45), None)]))
    cx = cy = 50
    r = 43
    body = f'<circle cx="50" cy="52" r="45" fill="#000000" fill-opacity="0.18"/>'
    body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#shell)"/>'
    body += f'<path d="{wave_segment(cx, cy, r, y_line)}" fill="url(#water)"/>'
    # Water surface glint.
    dy = y_line - cy
    if abs(dy) < r - 4:
        half = math.sqrt(r * r - dy * dy)
        body += (f'<path d="M{f(cx - half + 6)} {f(y_line + 4)} Q{f(cx)} {f(y_line + 1)} {f(cx + half - 6)} {f(y_line + 4)}" '
                 f'fill="none" stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="2.5" stroke-linecap="round"/>')
    if full_dots:
        body += bubble_dots([(30, 70, 3.2), (68, 66, 2.4), (58, 80, 2.0), (40, 34, 2.0)], op=0.7)
    body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{dark}" stroke-width="4.5"/>'
    body += extra
    if sym:
        body += symbol(colour, 50, 50, sym_size)
    body += shine(cx, cy, r)
    return svg(100, 100, body, defs)


def arrow_h(cx, cy, length, colour):
    # A horizontal white band with arrow heads both ends.
    _, dark, _, _ = COLOURS[colour]
    l = length / 2
    pts = [(cx - l, cy), (cx - l + 12, cy - 11), (cx - l + 12, cy - 5), (cx + l - 12, cy - 5),
           (cx + l - 12, cy - 11), (cx + l, cy), (cx + l - 12, cy + 11), (cx + l - 12, cy + 5),
           (cx - l + 12, cy + 5), (cx - l + 12, cy + 11)]
    return f'<path d="{poly(pts)}" fill="#FFFFFF" stroke="{dark}" stroke-width="2.5" stroke-linejoin="round"/>'


def rotate(body, deg, cx=50, cy=50):
    return f'<g transform="rotate({deg} {cx} {cy})">{body}</g>'


def make_pieces():
    for c in ORDER:
        for stage, y in STAGES.items():
            put(f"piece_{c}_{stage}", piece_base(c, y, full_dots=(stage == 3)))
        main, dark, pale, light = COLOURS[c]
        stripes_h = (f'<rect x="9" y="41" width="82" height="18" fill="{dark}" fill-opacity="0.35"/>'
                     + arrow_h(50, 50, 84, c))
        put(f"piece_{c}_row", piece_base(c, 18, stripes_h + symbol(c, 50, 50, 11, sw=2.5), sym=False))
        stripes_v = rotate(f'<rect x="9" y="41" width="82" height="18" fill="{dark}" fill-opacity="0.35"/>'
                           + arrow_h(50, 50, 84, c), 90)
        put(f"piece_{c}_column", piece_base(c, 18, stripes_v + symbol(c, 50, 50, 11, sw=2.5), sym=False))
    make_rainbow()


def make_rainbow():
    cx = cy = 50
    r = 43
    body = '<circle cx="50" cy="52" r="45" fill="#000000" fill-opacity="0.18"/>'
    n = len(ORDER)
    for i, c in enumerate(ORDER):
        a0 = math.radians(-90 + i * 360 / n)
        a1 = math.radians(-90 + (i + 1) * 360 / n)
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
        p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        body += (f'<path d="M{cx} {cy} L{f(p0[0])} {f(p0[1])} A{r} {r} 0 0 1 {f(p1[0])} {f(p1[1])} Z" '
                 f'fill="{COLOURS[c][0]}"/>')
    defs = rad("glow", [(0, "#FFFFFF", 1), (0.55, "#FFFFFF", 0.85), (1, "#FFFFFF", 0)])
    body += '<circle cx="50" cy="50" r="30" fill="url(#glow)"/>'
    body += f'<path d="{sym_star(50, 50, 20)}" fill="#FFFFFF" stroke="#FF8A00" stroke-width="3" stroke-linejoin="round"/>'
    body += '<circle cx="50" cy="50" r="43" fill="none" stroke="#5A3FB0" stroke-width="4.5"/>'
    body += shine(cx, cy, r)
    put("piece_rainbow", svg(100, 100, body, defs))


def make_bubble():
    defs = (rad("ice", [(0, "#FFFFFF", None), (0.55, "#E4F6FF", None), (1, "#9ED8F5", None)], 0.38, 0.32, 0.7)
            + lin("frost", [(0, "#FFFFFF", 0.0), (1, "#BFE9FF", 0.8)]))
    body = '<circle cx="50" cy="53" r="45" fill="#00324F" fill-opacity="0.18"/>'
    body += '<circle cx="50" cy="50" r="43" fill="url(#ice)"/>'
    body += '<path d="M12 62 Q50 78 88 62 A43 43 0 0 1 12 62 Z" fill="url(#frost)"/>'
    cracks = ("M50 50 L36 30 L30 18 M36 30 L22 34 M50 50 L70 36 L82 30 M70 36 L72 22 "
              "M50 50 L56 72 L52 86 M56 72 L70 78 M50 50 L28 60 L16 58")
    body += f'<path d="{cracks}" fill="none" stroke="#6FBEE8" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>'
    body += f'<path d="{poly(star_points(50, 50, 9, 4, 6))}" fill="#FFFFFF" stroke="#6FBEE8" stroke-width="2"/>'
    body += '<circle cx="50" cy="50" r="43" fill="none" stroke="#4FA6D8" stroke-width="4"/>'
    body += shine(50, 50, 43)
    body += bubble_dots([(72, 64, 3), (64, 76, 2), (30, 70, 2.4)], op=0.9)
    put("bubble", svg(100, 100, body, defs))


# ---------------------------------------------------------------- seashells

def make_seashells():
    # Starfish: fat five-armed star with dots.
    defs = rad("sf", [(0, "#FFD08A", None), (0.6, "#FF9A3C", None), (1, "#E8631A", None)])
    pts = star_points(50, 53, 44, 20)
    body = f'<path d="{poly(star_points(50, 56, 44, 20))}" fill="#000000" fill-opacity="0.18" stroke="#000000" stroke-opacity="0.18" stroke-width="8" stroke-linejoin="round"/>'
    body += f'<path d="{poly(pts)}" fill="url(#sf)" stroke="#B5420C" stroke-width="7" stroke-linejoin="round"/>'
    body += f'<path d="{poly(pts)}" fill="url(#sf)"/>'
    dots = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        for rr in (12, 24):
            dots.append((50 + rr * math.cos(a), 53 + rr * math.sin(a), 3.0 if rr == 12 else 2.4))
    body += bubble_dots(dots, "#FFF1DC", 0.95)
    body += '<circle cx="50" cy="53" r="5" fill="#FFF1DC"/>'
    put("seashell_starfish", svg(100, 100, body, defs))

    # Scallop: fan of ribs over a hinge.
    defs = lin("sc", [(0, "#FFE1EC", None), (1, "#FF8FB2", None)])
    cx, cy, r = 50, 80, 62
    fan = []
    n = 7
    a_start, a_end = 200, 340
    outline = [(cx, cy)]
    for i in range(n * 2 + 1):
        a = math.radians(a_start + (a_end - a_start) * i / (n * 2))
        rr = r if i % 2 == 1 else r * 0.9
        outline.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    body = f'<path d="{poly([(x, y + 3) for x, y in outline])}" fill="#000000" fill-opacity="0.18"/>'
    path = f"M{cx} {cy} "
    pts = outline[1:]
    path += f"L{f(pts[0][0])} {f(pts[0][1])} "
    for i in range(1, len(pts) - 1, 2):
        path += f"Q{f(pts[i][0])} {f(pts[i][1] - 6)} {f(pts[i + 1][0])} {f(pts[i + 1][1])} "
    path += "Z"
    body += f'<path d="{path}" fill="url(#sc)" stroke="#C2456E" stroke-width="4" stroke-linejoin="round"/>'
    for i in range(0, n * 2 + 1, 2):
        a = math.radians(a_start + (a_end - a_start) * i / (n * 2))
        x2, y2 = cx + r * 0.85 * math.cos(a), cy + r * 0.85 * math.sin(a)
        fan.append(f"M{cx} {cy} L{f(x2)} {f(y2)}")
    body += f'<path d="{" ".join(fan)}" stroke="#D85C85" stroke-width="2.5" stroke-linecap="round" fill="none"/>'
    body += poly_hinge()
    put("seashell_scallop", svg(100, 100, body, defs))

    # Conch: spiral cone with points.
    defs = lin("co", [(0, "#FFF3D6", None), (1, "#F2B36B", None)], 0, 0, 1, 1)
    outline = ("M18 70 C12 52 22 30 44 22 L52 10 L58 22 L70 16 L70 30 L84 30 "
               "C90 46 84 62 70 72 L88 86 C70 90 40 88 18 70 Z")
    body = f'<path d="{outline}" transform="translate(0 3)" fill="#000000" fill-opacity="0.18"/>'
    body += f'<path d="{outline}" fill="url(#co)" stroke="#A8612A" stroke-width="4" stroke-linejoin="round"/>'
    body += ('<path d="M28 64 C26 48 40 38 54 42 C64 46 64 58 54 60 C46 62 44 52 52 52" fill="none" '
             'stroke="#B8733A" stroke-width="3.5" stroke-linecap="round"/>')
    body += '<path d="M60 72 C70 66 76 58 78 44" fill="none" stroke="#E38B6B" stroke-width="5" stroke-linecap="round"/>'
    body += '<path d="M30 76 C44 82 64 84 80 84" fill="none" stroke="#FFC2A8" stroke-width="4" stroke-linecap="round"/>'
    put("seashell_conch", svg(100, 100, body, defs))


def poly_hinge():
    return ('<path d="M36 80 L64 80 L60 92 L40 92 Z" fill="#FF9FBE" stroke="#C2456E" stroke-width="3.5" '
            'stroke-linejoin="round"/>')


# ---------------------------------------------------------------- glasses

def make_glasses():
    top_y, bot_y = 14.0, 104.0
    tl, tr, bl, br = 10.0, 80.0, 20.0, 70.0

    def x_at(y, left):
        t = (y - top_y) / (bot_y - top_y)
        return (tl + (bl - tl) * t) if left else (tr + (br - tr) * t)

    for c in ORDER:
        main, dark, pale, light = COLOURS[c]
        for k, pct in enumerate((0, 25, 50, 75, 100)):
            defs = (lin("liq", [(0, light, None), (0.3, main, None), (1, mix(main, dark, 0.4), None)])
                    + lin("gl", [(0, "#FFFFFF", 0.55), (0.5, "#E6F7FF", 0.25), (1, "#FFFFFF", 0.55)], 0, 0, 1, 0))
            body = f'<ellipse cx="45" cy="110" rx="30" ry="5" fill="#000000" fill-opacity="0.2"/>'
            body += f'<path d="{poly([(tl, top_y), (tr, top_y), (br, bot_y), (bl, bot_y)])}" fill="url(#gl)"/>'
            inset = 4.0
            if pct > 0:
                y_line = bot_y - inset - (bot_y - top_y - inset - 6) * pct / 100.0
                pts = [(x_at(y_line, True) + inset, y_line), (x_at(y_line, False) - inset, y_line),
                       (x_at(bot_y - inset, False) - inset, bot_y - inset),
                       (x_at(bot_y - inset, True) + inset, bot_y - inset)]
                body += f'<path d="{poly(pts)}" fill="url(#liq)"/>'
                body += (f'<path d="M{f(pts[0][0])} {f(y_line)} L{f(pts[1][0])} {f(y_line)}" stroke="{light}" '
                         f'stroke-width="3" stroke-linecap="round"/>')
                if pct == 100:
                    body += bubble_dots([(30, 40, 2.6), (58, 56, 2.0), (40, 80, 2.2), (60, 88, 1.6)], op=0.75)
            body += (f'<path d="{poly([(tl, top_y), (tr, top_y), (br, bot_y), (bl, bot_y)])}" fill="none" '
                     f'stroke="#3C6E91" stroke-width="4" stroke-linejoin="round"/>')
            body += '<path d="M18 24 L24 90" stroke="#FFFFFF" stroke-opacity="0.8" stroke-width="4" stroke-linecap="round"/>'
            # Colour badge: the same symbol as the colour's pieces.
            body += f'<circle cx="45" cy="4" r="0" fill="none"/>'
            body += (f'<circle cx="67" cy="24" r="13" fill="{main}" stroke="{dark}" stroke-width="3"/>'
                     + symbol(c, 67, 24, 7.5, sw=2))
            put(f"glass_{c}_{k}", svg(90, 116, body, defs))


# ---------------------------------------------------------------- board

def make_board():
    defs = lin("tl", [(0, "#F2FBFF", 0.92), (1, "#D4EEFC", 0.92)])
    body = '<rect x="2" y="2" width="96" height="96" rx="12" fill="url(#tl)" stroke="#A9D7F2" stroke-width="2"/>'
    put("tile_background", svg(100, 100, body, defs))
    defs = lin("td", [(0, "#CDEBFB", 0.92), (1, "#AEDCF5", 0.92)])
    body = '<rect x="2" y="2" width="96" height="96" rx="12" fill="url(#td)" stroke="#93C9E8" stroke-width="2"/>'
    put("tile_background_alt", svg(100, 100, body, defs))
    # Exit: a downward arrow in a ring, where seashells leave the board.
    body = ('<circle cx="50" cy="50" r="40" fill="#3DCC5A" fill-opacity="0.25" stroke="#17722C" '
            'stroke-width="4" stroke-dasharray="10 6"/>')
    body += f'<path d="{poly([(38, 24), (62, 24), (62, 50), (76, 50), (50, 78), (24, 50), (38, 50)])}" fill="#3DCC5A" stroke="#17722C" stroke-width="3.5" stroke-linejoin="round"/>'
    put("cell_exit", svg(100, 100, body))
    # Frame around the board; drawn behind the tiles.
    body = ('<rect x="4" y="4" width="92" height="92" rx="8" fill="#1E5C8A" fill-opacity="0.35" '
            'stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="3"/>')
    put("board_frame", svg(100, 100, body))
    # Hint marker: a soft white glow.
    defs = rad("hg", [(0, "#FFFFFF", 0.0), (0.7, "#FFFFFF", 0.1), (0.85, "#FFFFFF", 0.9), (1, "#FFFFFF", 0)])
    put("hint_glow", svg(100, 100, '<circle cx="50" cy="50" r="50" fill="url(#hg)"/>', defs))


# ---------------------------------------------------------------- backgrounds

def bubbles_field(seed, w, h, n, rmin, rmax, op=0.35):
    # Deterministic scatter.
    out = ""
    x = seed
    for i in range(n):
        x = (x * 1103515245 + 12345) % (2 ** 31)
        px = x % w
        x = (x * 1103515245 + 12345) % (2 ** 31)
        py = x % h
        x = (x * 1103515245 + 12345) % (2 ** 31)
        r = rmin + (x % 1000) / 1000.0 * (rmax - rmin)
        out += (f'<circle cx="{px}" cy="{py}" r="{f(r)}" fill="#FFFFFF" fill-opacity="{op * 0.4:.2f}" '
                f'stroke="#FFFFFF" stroke-opacity="{op:.2f}" stroke-width="{f(max(2, r / 6))}"/>')
    return out


def wave_band(y, amp, period, w, colour, op, h=1920):
    d = f"M0 {y}"
    x = 0
    up = True
    while x < w:
        d += f" Q{x + period / 2} {y - amp if up else y + amp} {x + period} {y}"
        x += period
        up = not up
    d += f" L{w} {h} L0 {h} Z"
    return f'<path d="{d}" fill="{colour}" fill-opacity="{op}"/>'


def seaweed(x, base, height, colour, sway=30):
    d = (f"M{x} {base} C{x - sway} {base - height * 0.3} {x + sway} {base - height * 0.6} {x} {base - height} "
         f"C{x + sway * 0.6 + 14} {base - height * 0.6} {x - sway + 14} {base - height * 0.3} {x + 18} {base} Z")
    return f'<path d="{d}" fill="{colour}"/>'


def rays(w, n, op):
    out = ""
    for i in range(n):
        x = w * (i + 0.5) / n
        out += (f'<path d="M{f(x - 40)} 0 L{f(x + 40)} 0 L{f(x + 220)} 1920 L{f(x - 60)} 1920 Z" '
                f'fill="#FFFFFF" fill-opacity="{op}"/>')
    return out


def make_backgrounds():
    W, H = 1080, 1920
    # Welcome: sky, sun, sea and sand.
    defs = (lin("sky", [(0, "#7FD6FF", None), (0.35, "#BDEBFF", None), (0.36, "#2FB4E8", None),
                        (0.7, "#1685C6", None), (1, "#0B5A9A", None)])
            + rad("sun", [(0, "#FFF7B0", 1), (0.6, "#FFE35A", 1), (1, "#FFE35A", 0)])
            + lin("sand", [(0, "#FFE7B0", None), (1, "#F2C680", None)]))
    body = f'<rect width="{W}" height="{H}" fill="url(#sky)"/>'
    body += '<circle cx="820" cy="260" r="170" fill="url(#sun)"/>'
    body += ('<path d="M120 300 q40 -60 100 -30 q40 -50 100 0 q50 0 40 40 l-240 0 q-40 0 0 -10 Z" '
             'fill="#FFFFFF" fill-opacity="0.9"/>')
    body += ('<path d="M560 180 q30 -40 80 -20 q30 -30 70 0 q40 0 30 30 l-180 0 Z" '
             'fill="#FFFFFF" fill-opacity="0.8"/>')
    body += wave_band(690, 18, 120, W, "#5FD0FF", 0.6)
    body += wave_band(720, 14, 90, W, "#2FB4E8", 1.0)
    body += rays(W, 5, 0.06)
    body += bubbles_field(7, W, 1500, 26, 8, 34)
    # The sand stays low: the screen's button labels sit just above it.
    body += f'<path d="M0 1800 Q270 1750 540 1790 T1080 1780 L1080 {H} L0 {H} Z" fill="url(#sand)"/>'
    body += seaweed(40, 1820, 330, "#2FBF71") + seaweed(95, 1820, 240, "#1F9D5A")
    body += seaweed(965, 1800, 360, "#2FBF71") + seaweed(1020, 1800, 250, "#1F9D5A")
    body += f'<path d="{poly(star_points(300, 1850, 40, 17))}" fill="#FF9A3C" stroke="#B5420C" stroke-width="6" stroke-linejoin="round"/>'
    body += '<ellipse cx="760" cy="1870" rx="56" ry="24" fill="#FFB3C9" stroke="#C2456E" stroke-width="5"/>'
    put("bg_welcome", svg(W, H, body, defs))

    # Map: deep sea with a gentle gradient, bubbles and rocks.
    defs = lin("deep", [(0, "#3CC6F0", None), (0.5, "#1B8FD0", None), (1, "#0D4F8F", None)])
    body = f'<rect width="{W}" height="{H}" fill="url(#deep)"/>'
    body += rays(W, 4, 0.05)
    body += bubbles_field(11, W, H, 40, 6, 28, 0.3)
    body += seaweed(40, H, 420, "#1E9E63") + seaweed(1010, H, 380, "#1E9E63")
    put("bg_map", svg(W, H, body, defs))

    # Level: calm water so the board reads on top.
    defs = lin("lv", [(0, "#58D2F7", None), (0.55, "#2A9FDB", None), (1, "#1A6FB2", None)])
    body = f'<rect width="{W}" height="{H}" fill="url(#lv)"/>'
    body += rays(W, 6, 0.05)
    body += bubbles_field(23, W, H, 22, 6, 22, 0.25)
    body += (f'<path d="M0 1800 Q270 1740 540 1790 T1080 1770 L1080 {H} L0 {H} Z" fill="#F2D398"/>')
    body += seaweed(60, 1810, 260, "#25B06A") + seaweed(1000, 1800, 280, "#25B06A")
    put("bg_level", svg(W, H, body, defs))

    # Title plate for the welcome screen (the title text is drawn over it): deep water so
    # a bright title reads on it.
    defs = lin("tp", [(0, "#2A8FE0", 0.95), (1, "#0B4A86", 0.95)])
    body = ('<rect x="10" y="10" width="880" height="300" rx="150" fill="url(#tp)" stroke="#FFFFFF" '
            'stroke-width="14"/>')
    body += '<rect x="90" y="34" width="720" height="60" rx="30" fill="#FFFFFF" fill-opacity="0.18"/>'
    body += bubble_dots([(120, 90, 18), (170, 60, 10), (780, 240, 16), (740, 270, 9)], "#BDE6FF", 0.6)
    put("title_plate", svg(900, 320, body, defs))


# ---------------------------------------------------------------- buttons

def round_button(name, icon, top, bottom, rim):
    defs = lin("bt", [(0, top, None), (1, bottom, None)])
    body = '<circle cx="60" cy="64" r="54" fill="#000000" fill-opacity="0.22"/>'
    body += f'<circle cx="60" cy="58" r="52" fill="url(#bt)" stroke="{rim}" stroke-width="6"/>'
    body += ('<path d="M22 44 A40 40 0 0 1 98 44 Q60 30 22 44 Z" fill="#FFFFFF" fill-opacity="0.35"/>')
    body += icon
    put(name, svg(120, 120, body, defs))


def icon_stroke(d, w=10):
    return (f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="{w}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def icon_fill(d):
    return f'<path d="{d}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>'


def speaker():
    return icon_fill("M30 48 L44 48 L62 32 L62 84 L44 68 L30 68 Z")


def make_buttons():
    green = ("#7CE67A", "#23A83A", "#137A26")
    orange = ("#FFC65C", "#FF8A1F", "#C25A00")
    blue = ("#7CD4FF", "#2790E0", "#0E5BA8")
    pink = ("#FF9CC8", "#F0408A", "#A8165A")
    red = ("#FF8C7A", "#E8453C", "#A81E18")
    purple = ("#C9A3FF", "#8A4EF0", "#4E22A6")

    round_button("btn_play", icon_fill("M47 34 L82 58 L47 82 Z"), *green)
    round_button("btn_replay", icon_stroke("M82 58 A22 22 0 1 1 74 40") + icon_fill("M66 28 L84 36 L72 50 Z"), *orange)
    round_button("btn_next", icon_stroke("M38 36 L60 58 L38 80") + icon_stroke("M60 36 L82 58 L60 80"), *green)
    round_button("btn_home", icon_fill("M60 30 L88 56 L80 56 L80 84 L66 84 L66 68 L54 68 L54 84 L40 84 L40 56 L32 56 Z"), *blue)
    round_button("btn_done", icon_stroke("M38 58 L54 74 L84 42", 12), *green)
    round_button("btn_pause", icon_fill("M44 38 L54 38 L54 78 L44 78 Z M66 38 L76 38 L76 78 L66 78 Z"), *blue)
    round_button("btn_close", icon_stroke("M42 40 L78 76 M78 40 L42 76", 12), *red)
    share = (icon_stroke("M44 58 L74 40 M44 58 L74 76", 7)
             + '<circle cx="44" cy="58" r="10" fill="#FFFFFF"/><circle cx="76" cy="39" r="10" fill="#FFFFFF"/>'
             + '<circle cx="76" cy="77" r="10" fill="#FFFFFF"/>')
    round_button("btn_share", share, *purple)
    round_button("btn_rate", f'<path d="{sym_star(60, 60, 28)}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>', *pink)
    round_button("btn_sound_on", speaker() + icon_stroke("M72 46 Q80 58 72 70", 6) + icon_stroke("M80 38 Q94 58 80 78", 6), *blue)
    round_button("btn_sound_off", speaker() + icon_stroke("M72 46 L90 70 M90 46 L72 70", 7), *blue)

    # Wide pill buttons for labelled actions; the label is drawn over them.
    for name, (top, bottom, rim) in (("btn_wide_green", green), ("btn_wide_orange", orange), ("btn_wide_blue", blue)):
        defs = lin("bw", [(0, top, None), (1, bottom, None)])
        body = '<rect x="8" y="16" width="384" height="128" rx="64" fill="#000000" fill-opacity="0.22"/>'
        body += f'<rect x="8" y="8" width="384" height="128" rx="64" fill="url(#bw)" stroke="{rim}" stroke-width="7"/>'
        body += '<rect x="40" y="18" width="320" height="40" rx="20" fill="#FFFFFF" fill-opacity="0.3"/>'
        put(name, svg(400, 150, body, defs))


# ---------------------------------------------------------------- stars, lock, map

def make_stars():
    body = (f'<path d="{sym_star(60, 64, 52)}" fill="#000000" fill-opacity="0.18"/>'
            f'<path d="{sym_star(60, 60, 52)}" fill="#FFFFFF" stroke="#C8C8C8" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="{sym_star(60, 60, 30)}" fill="#FFFFFF" fill-opacity="0.6"/>')
    # White: the game colours it yellow (lit) or leaves it white (not yet earned).
    put("star", svg(120, 120, body))
    defs = rad("sg", [(0, "#FFF8B0", None), (0.6, "#FFEB04", None), (1, "#F5B400", None)], 0.45, 0.4, 0.6)
    body = (f'<path d="{sym_star(60, 64, 52)}" fill="#000000" fill-opacity="0.18"/>'
            f'<path d="{sym_star(60, 60, 52)}" fill="url(#sg)" stroke="#C27A00" stroke-width="5" stroke-linejoin="round"/>')
    put("star_gold", svg(120, 120, body, defs))
    body = (f'<path d="{sym_star(60, 60, 50)}" fill="#3A6E96" fill-opacity="0.35" stroke="#FFFFFF" '
            f'stroke-opacity="0.8" stroke-width="5" stroke-linejoin="round"/>')
    put("star_empty", svg(120, 120, body))


def make_lock():
    defs = lin("lk", [(0, "#FFE27A", None), (1, "#E0A100", None)])
    body = ('<path d="M34 52 L34 38 A26 26 0 0 1 86 38 L86 52" fill="none" stroke="#8A8F99" stroke-width="12" '
            'stroke-linecap="round"/>')
    body += '<rect x="22" y="50" width="76" height="60" rx="12" fill="url(#lk)" stroke="#9A6A00" stroke-width="5"/>'
    body += '<circle cx="60" cy="74" r="8" fill="#6A4A00"/><rect x="56" y="76" width="8" height="18" rx="3" fill="#6A4A00"/>'
    put("lock", svg(120, 120, body, defs))


def make_map():
    # The level's round button: a big bubble with a gold rim; the number sits on it.
    defs = (rad("lv", [(0, "#FFFFFF", None), (0.5, "#9EE3FF", None), (1, "#2F9BFF", None)], 0.4, 0.35, 0.7)
            + lin("rim", [(0, "#FFE477", None), (1, "#F2A100", None)]))
    body = '<circle cx="100" cy="108" r="92" fill="#000000" fill-opacity="0.22"/>'
    body += '<circle cx="100" cy="100" r="90" fill="url(#rim)"/>'
    body += '<circle cx="100" cy="100" r="76" fill="url(#lv)" stroke="#0B4FA8" stroke-width="5"/>'
    body += shine(100, 100, 76)
    put("map_level", svg(200, 200, body, defs))
    # Four strips behind the items, used in turn.
    strips = [
        ("#FFE6B3", "#E9B86A", "coral"),
        ("#C9F2FF", "#8CCDE8", "shell"),
        ("#D9F7DA", "#94D69A", "weed"),
        ("#FFE0EC", "#E9A1BC", "rock"),
    ]
    for i, (fill, edge, deco) in enumerate(strips):
        body = f'<path d="M0 70 Q270 20 540 70 T1080 70 L1080 330 Q810 380 540 330 T0 330 Z" fill="{fill}" fill-opacity="0.35"/>'
        body += f'<path d="M0 70 Q270 20 540 70 T1080 70" fill="none" stroke="{edge}" stroke-opacity="0.7" stroke-width="8" stroke-dasharray="30 20"/>'
        if deco == "coral":
            body += ('<path d="M80 330 L90 240 L70 200 M90 240 L120 190 M90 260 L60 260" stroke="#FF7F6A" '
                     'stroke-width="16" stroke-linecap="round" fill="none"/>')
            body += ('<path d="M1000 330 L990 250 L1010 210 M990 270 L960 230" stroke="#FF9A7A" '
                     'stroke-width="14" stroke-linecap="round" fill="none"/>')
        elif deco == "shell":
            body += f'<path d="{poly(star_points(110, 260, 40, 17))}" fill="#FF9A3C" stroke="#B5420C" stroke-width="5" stroke-linejoin="round"/>'
            body += '<ellipse cx="970" cy="280" rx="50" ry="24" fill="#FFB3C9" stroke="#C2456E" stroke-width="5"/>'
        elif deco == "weed":
            body += seaweed(70, 340, 220, "#2FBF71") + seaweed(990, 340, 200, "#2FBF71")
        else:
            body += '<ellipse cx="90" cy="310" rx="80" ry="44" fill="#8E9AAF"/><ellipse cx="990" cy="318" rx="70" ry="36" fill="#9AA7BC"/>'
            body += bubble_dots([(150, 230, 10), (170, 190, 7), (930, 240, 9)], "#FFFFFF", 0.7)
        put(f"map_strip_{i}", svg(1080, 360, body))


# ---------------------------------------------------------------- panels and bars

def make_panels():
    defs = lin("pd", [(0, "#FFFFFF", None), (1, "#DDF2FF", None)])
    body = '<rect x="10" y="22" width="880" height="968" rx="60" fill="#000000" fill-opacity="0.25"/>'
    body += '<rect x="10" y="10" width="880" height="968" rx="60" fill="url(#pd)" stroke="#1B78C2" stroke-width="14"/>'
    body += '<rect x="50" y="40" width="800" height="60" rx="30" fill="#FFFFFF" fill-opacity="0.7"/>'
    put("panel_dialog", svg(900, 1000, body, defs))
    # Ribbon for a dialog's title.
    defs = lin("rb", [(0, "#FF9CC8", None), (1, "#F0408A", None)])
    body = '<path d="M10 40 L70 40 L50 80 L70 120 L10 120 Z M790 40 L730 40 L750 80 L730 120 L790 120 Z" fill="#A8165A"/>'
    body += '<rect x="60" y="20" width="680" height="110" rx="20" fill="url(#rb)" stroke="#A8165A" stroke-width="8"/>'
    put("ribbon", svg(800, 150, body, defs))
    # HUD plates: top bar and small boxes.
    defs = lin("hb", [(0, "#1B78C2", 0.92), (1, "#0E4F8A", 0.92)])
    body = '<rect x="6" y="6" width="1068" height="288" rx="48" fill="url(#hb)" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="8"/>'
    put("panel_hud", svg(1080, 300, body, defs))
    defs = lin("hx", [(0, "#FFFFFF", 0.95), (1, "#D4EEFC", 0.95)])
    body = '<rect x="6" y="6" width="288" height="188" rx="36" fill="url(#hx)" stroke="#1B78C2" stroke-width="8"/>'
    put("panel_box", svg(300, 200, body, defs))
    defs = lin("tg", [(0, "#FFFFFF", 0.9), (1, "#CDEBFB", 0.9)])
    body = '<rect x="6" y="6" width="588" height="188" rx="40" fill="url(#tg)" stroke="#2790E0" stroke-width="8"/>'
    put("panel_target", svg(600, 200, body, defs))
    # Dim layer behind dialogs: a flat dark square, stretched by the UI.
    put("dim", svg(16, 16, '<rect width="16" height="16" fill="#00203A" fill-opacity="0.6"/>'))
    put("white", svg(16, 16, '<rect width="16" height="16" fill="#FFFFFF"/>'))
    # Progress bar.
    body = ('<rect x="4" y="4" width="792" height="72" rx="36" fill="#0A3A66" fill-opacity="0.6" stroke="#FFFFFF" '
            'stroke-width="7"/>')
    put("progress_frame", svg(800, 80, body))
    defs = lin("pf", [(0, "#B8FF7A", None), (0.5, "#4CD964", None), (1, "#1E9E43", None)])
    body = '<rect x="0" y="0" width="800" height="64" rx="32" fill="url(#pf)"/>'
    body += '<rect x="24" y="8" width="752" height="16" rx="8" fill="#FFFFFF" fill-opacity="0.45"/>'
    put("progress_fill", svg(800, 64, body, defs))


# ---------------------------------------------------------------- particles

def make_particles():
    body = ""
    for i in range(8):
        a = math.radians(i * 45)
        x, y = 50 + 34 * math.cos(a), 50 + 34 * math.sin(a)
        body += f'<circle cx="{f(x)}" cy="{f(y)}" r="{7 if i % 2 == 0 else 5}" fill="#FFFFFF"/>'
    body += '<circle cx="50" cy="50" r="22" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-opacity="0.8"/>'
    put("effect_burst", svg(100, 100, body))
    # Upright streak (a column clear); the row clearer turns it.
    defs = (lin("ln", [(0, "#FFFFFF", 0), (0.12, "#E8FBFF", 0.9), (0.5, "#FFFFFF", 1), (0.88, "#E8FBFF", 0.9),
                       (1, "#FFFFFF", 0)])
            + lin("lx", [(0, "#7FDBFF", 0), (0.5, "#BDF0FF", 0.8), (1, "#7FDBFF", 0)], 0, 0, 1, 0))
    body = '<rect x="8" y="0" width="84" height="1200" rx="42" fill="url(#lx)"/>'
    body += '<rect x="34" y="0" width="32" height="1200" rx="16" fill="url(#ln)"/>'
    put("effect_line", svg(100, 1200, body, defs))
    body = f'<path d="{poly(star_points(50, 50, 48, 9, 4, -90))}" fill="#FFFFFF"/>'
    body += f'<path d="{poly(star_points(50, 50, 26, 6, 4, -45))}" fill="#FFFFFF" fill-opacity="0.7"/>'
    put("particle_colour_clear", svg(100, 100, body))
    put("particle_drop", svg(100, 100, f'<path d="{sym_drop(50, 50, 40)}" fill="#FFFFFF"/>'))
    defs = rad("pg", [(0, "#FFFFFF", 1), (0.4, "#FFFFFF", 0.6), (1, "#FFFFFF", 0)])
    put("particle_glow", svg(100, 100, '<circle cx="50" cy="50" r="50" fill="url(#pg)"/>', defs))


def main():
    make_pieces()
    make_bubble()
    make_seashells()
    make_glasses()
    make_board()
    make_backgrounds()
    make_buttons()
    make_stars()
    make_lock()
    make_map()
    make_panels()
    make_particles()
    os.makedirs(OUT, exist_ok=True)
    for name, text in sorted(files.items()):
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(text)
    if "-v" in sys.argv:
        print(f"{len(files)} files in {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
