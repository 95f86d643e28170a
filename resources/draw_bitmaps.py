#!/usr/bin/env python3
# Draws the TaveloGau panel bitmaps: the COM radio face, the small and large
# frequency knobs (two turning frames each), the power knob indicator, the
# channel selector pointer and the one-pixel placeholder of the slat gauge.
#
#   python3 resources/draw_bitmaps.py [FOLDER]
#
# regenerates every .bmp next to this script, or in FOLDER (standard library
# only, the output is byte-for-byte the same on every run) and then checks
# the files: sizes, depths, transparent corners, knob frames that differ,
# and no pointer-like mark on the small knob, which the selector wears. The suite draws them into a folder of its own and compares them
# with the committed files, which are what the build uses.
#
# Colour rules used by the gauges: pure black (0,0,0) is the transparent
# colour, so it only appears where a picture is meant to be see-through.
# Every visible pixel is kept at least 8 per channel, which also survives the
# 5-bit quantisation of the 16 bpp (X1R5G5B5) bitmaps.

import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

SS = 4                     # supersampling grid per pixel (SS x SS samples)
MIN_VISIBLE = 8            # lowest channel value of any visible pixel
LIGHT = (-0.6, -0.8)       # unit vector towards the light (top left)

PANEL = (38, 40, 44)
LCD = (176, 190, 160)
LABEL = (118, 122, 128)
TICK = (188, 192, 198)


# --------------------------------------------------------------------------
# Canvas and compositing
# --------------------------------------------------------------------------

class Canvas:
    """RGBA float canvas; shapes are painted with supersampled coverage."""

    def __init__(self, w, h, background=None):
        self.w, self.h = w, h
        if background is None:
            self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]
        else:
            r, g, b = background
            self.px = [[r, g, b, 1.0] for _ in range(w * h)]

    def blend(self, x, y, rgb, a):
        """Composite colour rgb with opacity a over pixel (x, y)."""
        if a <= 0.0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y * self.w + x]
        da = p[3] * (1.0 - a)
        oa = a + da
        for i in range(3):
            p[i] = (rgb[i] * a + p[i] * da) / oa
        p[3] = oa

    def paint(self, shape, colour, opacity=1.0):
        """Fill a shape; colour is an (r,g,b) tuple or a function of (x, y)."""
        bbox, inside = shape
        x0 = max(0, int(math.floor(bbox[0])))
        y0 = max(0, int(math.floor(bbox[1])))
        x1 = min(self.w, int(math.ceil(bbox[2])))
        y1 = min(self.h, int(math.ceil(bbox[3])))
        shaded = callable(colour)
        for py in range(y0, y1):
            for px in range(x0, x1):
                n = 0
                acc = [0.0, 0.0, 0.0]
                for sy in range(SS):
                    y = py + (sy + 0.5) / SS
                    for sx in range(SS):
                        x = px + (sx + 0.5) / SS
                        if inside(x, y):
                            c = colour(x, y) if shaded else colour
                            acc[0] += c[0]
                            acc[1] += c[1]
                            acc[2] += c[2]
                            n += 1
                if n:
                    self.blend(px, py, [v / n for v in acc],
                               opacity * n / (SS * SS))

    def pixels(self, matte, transparent):
        """Rows of (r,g,b) ints, top row first.

        Pixels less than half covered become pure black (transparent) when
        `transparent` is set; the rest are composited over `matte` (the
        colour the picture is shown on) and kept away from black.
        """
        rows = []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if transparent and a < 0.5:
                    row.append((0, 0, 0))
                    continue
                c = [v * a + m * (1.0 - a) for v, m in zip((r, g, b), matte)]
                row.append(tuple(min(255, max(MIN_VISIBLE, int(round(v))))
                                 for v in c))
            rows.append(row)
        return rows


# --------------------------------------------------------------------------
# Shapes: (bounding box, inside(x, y)) in pixel-edge coordinates
# --------------------------------------------------------------------------

def circle(cx, cy, r):
    r2 = r * r
    return ((cx - r, cy - r, cx + r, cy + r),
            lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r2)


def ring(cx, cy, r_in, r_out):
    a, b = r_in * r_in, r_out * r_out
    return ((cx - r_out, cy - r_out, cx + r_out, cy + r_out),
            lambda x, y: a <= (x - cx) ** 2 + (y - cy) ** 2 <= b)


def rect(x0, y0, x1, y1):
    return ((x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1)


def rounded_rect(x0, y0, x1, y1, rad):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        dx = max(x0 + rad - x, 0.0, x - (x1 - rad))
        dy = max(y0 + rad - y, 0.0, y - (y1 - rad))
        return dx * dx + dy * dy <= rad * rad
    return ((x0, y0, x1, y1), inside)


def segment(xa, ya, xb, yb, width):
    """A line of the given width with round ends."""
    half = width / 2.0
    vx, vy = xb - xa, yb - ya
    length2 = vx * vx + vy * vy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - xa) * vx + (y - ya) * vy) / length2))
        dx, dy = x - (xa + t * vx), y - (ya + t * vy)
        return dx * dx + dy * dy <= half * half
    return ((min(xa, xb) - half, min(ya, yb) - half,
             max(xa, xb) + half, max(ya, yb) + half), inside)


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and \
                    x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return ((min(xs), min(ys), max(xs), max(ys)), inside)


# --------------------------------------------------------------------------
# Colour and geometry helpers
# --------------------------------------------------------------------------

def polar(cx, cy, angle, r):
    """Point at `angle` degrees clockwise from straight up, distance r."""
    a = math.radians(angle)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def bearing(dx, dy):
    """Angle of (dx, dy) in degrees clockwise from straight up."""
    return math.degrees(math.atan2(dx, -dy))


def scale(rgb, k):
    return tuple(v * k for v in rgb)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(u + (v - u) * t for u, v in zip(a, b))


def lit(cx, cy, r):
    """-1..1: how much point (x, y) faces the light, relative to a centre."""
    return lambda x, y: ((x - cx) * LIGHT[0] + (y - cy) * LIGHT[1]) / r


def vertical(y0, y1, top, bottom):
    return lambda x, y: mix(top, bottom, (y - y0) / (y1 - y0))


def bevel_ring(c, cx, cy, r_in, r_out, raised, dark=(20, 21, 24),
               light=(78, 80, 86)):
    """A thin ring lit from the top left: raised rims catch the light on the
    light side, recesses on the far side."""
    side = lit(cx, cy, r_out)

    def colour(x, y):
        t = 0.5 + 0.5 * side(x, y)
        return mix(dark, light, t if raised else 1.0 - t)
    c.paint(ring(cx, cy, r_in, r_out), colour)


FONT = {
    '0': ("111", "101", "101", "101", "111"),
    '1': ("010", "110", "010", "010", "111"),
    '2': ("111", "001", "111", "100", "111"),
    '3': ("111", "001", "011", "001", "111"),
    '4': ("101", "101", "111", "001", "001"),
    'C': ("011", "100", "100", "100", "011"),
    'M': ("101", "111", "111", "101", "101"),
    'O': ("010", "101", "101", "101", "010"),
    'P': ("110", "101", "110", "100", "100"),
    'R': ("110", "101", "110", "101", "101"),
    'S': ("011", "100", "010", "001", "110"),
    'T': ("111", "010", "010", "010", "010"),
    'W': ("101", "101", "111", "111", "101"),
}


def text_width(text):
    return 4 * len(text) - 1


def draw_text(c, x, y, text, rgb):
    """Crisp 3x5 pixel lettering with its top left corner at (x, y)."""
    for k, ch in enumerate(text):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == '1':
                    c.blend(x + 4 * k + col, y + row, rgb, 1.0)


def draw_text_centred(c, cx, cy, text, rgb):
    draw_text(c, int(round(cx - text_width(text) / 2.0)),
              int(round(cy - 2.5)), text, rgb)


# --------------------------------------------------------------------------
# Knobs
# --------------------------------------------------------------------------

METAL = (186, 188, 194)


def knob_skirt(c, cx, cy, r_out, r_in, grooves, rotation):
    """Ridged metal skirt between r_in and r_out; the ridges follow
    `rotation`, so frames drawn at different angles are seen to turn."""
    pitch = 360.0 / grooves
    side = lit(cx, cy, r_out)

    def colour(x, y):
        dx, dy = x - cx, y - cy
        phase = math.radians((bearing(dx, dy) - rotation) * 360.0 / pitch)
        r = math.hypot(dx, dy)
        edge = (r - r_in) / (r_out - r_in)
        k = 0.60 + 0.24 * side(x, y) + 0.20 * math.cos(phase)
        k *= 1.0 - 0.22 * edge * edge
        return scale(METAL, k)
    c.paint(circle(cx, cy, r_out), colour)
    # dark outer edge separating the knob from the panel
    c.paint(ring(cx, cy, r_out - 0.9, r_out), (36, 37, 40))


def knob_cap(c, cx, cy, r):
    """Raised, conically brushed metal top."""
    side = lit(cx, cy, r)
    light_angle = bearing(*LIGHT)

    def colour(x, y):
        dx, dy = x - cx, y - cy
        cone = math.cos(math.radians(2.0 * (bearing(dx, dy) - light_angle)))
        grain = 0.025 * math.sin(math.hypot(dx, dy) * 4.0)
        return scale(METAL, 0.70 + 0.14 * side(x, y) + 0.10 * cone + grain)
    c.paint(circle(cx, cy, r), colour)
    bevel_ring(c, cx, cy, r - 0.8, r + 0.6, raised=True,
               dark=(70, 71, 75), light=(228, 230, 234))


def index_line(c, cx, cy, angle, r0, r1):
    """White index mark in a dark engraved groove."""
    xa, ya = polar(cx, cy, angle, r0)
    xb, yb = polar(cx, cy, angle, r1)
    c.paint(segment(xa, ya, xb, yb, 2.6), (40, 41, 44))
    c.paint(segment(xa, ya, xb, yb, 1.3), (246, 246, 240))


SMALL_KNOB_CENTRE = 14.5
SMALL_KNOB_CAP_RADIUS = 9.2


def small_knob(rotation):
    """29 x 29 small inner knob, which the selector wears too. It has no
    index mark: on the selector the needle is the pointer, and a mark of the
    knob's own would read as a second one. The ridges of its skirt turn with
    `rotation`, so the two frames still differ."""
    c = Canvas(29, 29)
    cx = cy = SMALL_KNOB_CENTRE
    knob_skirt(c, cx, cy, 14.3, 9.6, grooves=12, rotation=rotation)
    knob_cap(c, cx, cy, SMALL_KNOB_CAP_RADIUS)
    return c.pixels(matte=PANEL, transparent=True)


def large_knob(rotation):
    """42 x 42 large outer knob; its centre is covered by the small knob."""
    c = Canvas(42, 42)
    cx = cy = 21.0
    knob_skirt(c, cx, cy, 20.7, 15.0, grooves=20, rotation=rotation)
    # shaft well under the small knob
    well = lit(cx, cy, 15.0)
    c.paint(circle(cx, cy, 15.0),
            lambda x, y: scale((66, 68, 74), 0.9 - 0.1 * well(x, y)))
    bevel_ring(c, cx, cy, 14.6, 15.6, raised=False,
               dark=(30, 31, 34), light=(150, 152, 158))
    index_line(c, cx, cy, rotation, 16.2, 19.4)
    return c.pixels(matte=PANEL, transparent=True)


# --------------------------------------------------------------------------
# The bitmaps
# --------------------------------------------------------------------------

def screw(c, cx, cy, slot_angle):
    c.paint(circle(cx, cy, 4.2), (22, 23, 26))
    head = lit(cx, cy, 3.4)
    c.paint(circle(cx, cy, 3.4),
            lambda x, y: scale((120, 122, 128), 0.75 + 0.35 * head(x, y)))
    xa, ya = polar(cx, cy, slot_angle, 2.6)
    xb, yb = polar(cx, cy, slot_angle + 180.0, 2.6)
    c.paint(segment(xa, ya, xb, yb, 1.1), (34, 35, 38))


def radio_face():
    """175 x 175 COM radio panel."""
    w = h = 175
    c = Canvas(w, h, PANEL)

    # panel: faint vertical shading and a raised border
    c.paint(rect(0, 0, w, h), vertical(0, h, (43, 45, 50), (34, 36, 40)))
    c.paint(rect(0, 0, w, 1), (70, 72, 78))
    c.paint(rect(0, 0, 1, h), (62, 64, 70))
    c.paint(rect(0, h - 1, w, h), (18, 19, 21))
    c.paint(rect(w - 1, 0, w, h), (20, 21, 23))
    for (x, y), a in zip(((8, 8), (167, 8), (8, 167), (167, 167)),
                         (30.0, 75.0, 120.0, 160.0)):
        screw(c, x, y, a)

    # LCD window (text is drawn at 30,70 size 115 x 26) in a recessed bezel
    c.paint(rounded_rect(25, 65, 150, 101, 4), (62, 64, 70))      # lit lip
    c.paint(rounded_rect(25, 65, 149, 100, 4), (18, 19, 21))      # shadow
    c.paint(rounded_rect(26, 66, 149, 100, 3.5), (26, 27, 30))
    c.paint(rect(29, 69, 146, 97), (14, 15, 17))
    c.paint(rect(30, 70, 145, 96), LCD)
    draw_text(c, 27, 58, "COM", LABEL)

    # power knob: plate at 42,14 (30 x 27) with the indicator slot at x=44
    c.paint(rounded_rect(40, 12, 74, 43, 4), (20, 21, 24))
    c.paint(rounded_rect(41, 13, 73, 42, 3.5),
            vertical(13, 42, (92, 94, 100), (58, 60, 65)))
    c.paint(rect(42, 13, 72, 14), (120, 122, 128))
    c.paint(rounded_rect(43, 13, 57, 43, 3), (12, 13, 15))
    c.paint(rounded_rect(43.5, 13.5, 56.5, 42.5, 2.6), (22, 23, 26))
    c.paint(rect(49.5, 16, 50.5, 40), (34, 35, 39))               # track
    for y in range(17, 40, 3):                                    # grip
        c.paint(rect(60, y, 70, y + 1), (40, 41, 45))
        c.paint(rect(60, y + 1, 70, y + 2), (112, 114, 120))
    draw_text_centred(c, 57, 48, "PWR", LABEL)

    # store button at 113,15 (24 x 24)
    c.paint(rounded_rect(111, 13, 139, 41, 5), (16, 17, 19))
    c.paint(rounded_rect(113, 15, 137, 39, 4),
            vertical(15, 39, (128, 130, 136), (70, 72, 78)))
    c.paint(rounded_rect(115, 17, 135, 37, 3),
            vertical(17, 37, (176, 178, 184), (128, 130, 136)))
    c.paint(rounded_rect(115, 17, 135, 18.2, 1), (214, 216, 220))
    draw_text_centred(c, 125, 46, "STO", LABEL)

    # frequency knobs at 96,118 (42 x 42): recess around the outer knob
    c.paint(circle(117, 139, 23.0), (24, 25, 28))
    bevel_ring(c, 117, 139, 22.6, 24.0, raised=False)

    # channel selector at 27,119 (29 x 29), pointer pivot at 42,134
    c.paint(circle(41.5, 133.5, 16.2), (24, 25, 28))
    bevel_ring(c, 41.5, 133.5, 15.8, 17.2, raised=False)
    pivot = (42.5, 134.5)                 # centre of pixel 42,134
    for channel, angle in enumerate((90.0, 63.0, 30.0, 0.0, -34.0)):
        xa, ya = polar(pivot[0], pivot[1], angle, 19.5)
        xb, yb = polar(pivot[0], pivot[1], angle, 24.0)
        c.paint(segment(xa, ya, xb, yb, 1.6), TICK)
        tx, ty = polar(pivot[0], pivot[1], angle, 29.5)
        draw_text_centred(c, tx, ty, str(channel), LABEL)

    return c.pixels(matte=PANEL, transparent=False)


def power_indicator():
    """12 x 12 bright mark sliding in the power knob slot."""
    c = Canvas(12, 12)
    c.paint(rounded_rect(0, 0, 12, 12, 3.5), (110, 48, 12))
    c.paint(rounded_rect(1, 1, 11, 11, 2.8),
            vertical(1, 11, (255, 188, 80), (232, 108, 20)))
    c.paint(rounded_rect(2.5, 2, 9.5, 4.5, 1.2), (255, 236, 190), 0.7)
    return c.pixels(matte=(22, 23, 26), transparent=True)


def selector_pointer():
    """20 x 20 needle pointing straight up from the pivot pixel (10,10)."""
    c = Canvas(20, 20)
    cx = cy = 10.5                         # centre of pixel 10,10
    c.paint(polygon([(cx, 0.3), (cx + 3.0, 12.0), (cx - 3.0, 12.0)]),
            (48, 48, 52))
    c.paint(circle(cx, cy, 3.6), (48, 48, 52))
    c.paint(polygon([(cx, 1.2), (cx + 2.1, 11.5), (cx - 2.1, 11.5)]),
            lambda x, y: (255, 250, 226) if x < cx else (214, 210, 186))
    hub = lit(cx, cy, 2.8)
    c.paint(circle(cx, cy, 2.8),
            lambda x, y: scale((232, 230, 214), 0.86 + 0.14 * hub(x, y)))
    c.paint(circle(cx, cy, 1.0), (96, 96, 100))
    return c.pixels(matte=(90, 92, 96), transparent=True)


def slats_placeholder():
    """1 x 1 stand-in for the invisible slat gauge."""
    return [[(0x20, 0x20, 0x20)]]


# id, file, bits per pixel, drawing function
BITMAPS = [
    (131, "radio_face.bmp", 24, radio_face),
    (132, "knob_small_0.bmp", 16, lambda: small_knob(0.0)),
    (133, "knob_small_1.bmp", 16, lambda: small_knob(45.0)),
    (134, "knob_large_0.bmp", 16, lambda: large_knob(0.0)),
    (135, "knob_large_1.bmp", 16, lambda: large_knob(45.0)),
    (140, "power_indicator.bmp", 16, power_indicator),
    (141, "slats_placeholder.bmp", 24, slats_placeholder),
    (65535, "selector_pointer.bmp", 24, selector_pointer),
]

SIZES = {131: (175, 175), 132: (29, 29), 133: (29, 29), 134: (42, 42),
         135: (42, 42), 140: (12, 12), 141: (1, 1), 65535: (20, 20)}

# pictures whose corners must be transparent
KEYED_CORNERS = {132, 133, 134, 135, 65535}

# the small knob: no mark on its cap that reads as a pointer
UNMARKED_KNOBS = {132, 133}
MARK_STEP_DEG = 5          # the cap is looked at along a ray every 5 degrees
MARK_NEIGHBOURS_DEG = 20   # each ray against the rays this far to each side
MAX_RAY_CONTRAST = 16      # brighter or darker than them by more is a mark
# the two frames of a knob: at least this share of pixels differ
MIN_FRAME_DIFFERENCE = 0.10
FRAME_PAIRS = ((132, 133), (134, 135))


# --------------------------------------------------------------------------
# BMP files
# --------------------------------------------------------------------------

def encode_bmp(rows, bpp):
    """Uncompressed (BI_RGB) bottom-up Windows bitmap, 24 or 16 (5-5-5) bpp."""
    h, w = len(rows), len(rows[0])
    stride = (w * bpp // 8 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            if bpp == 24:
                line += bytes((b, g, r))
            else:
                line += struct.pack('<H', (r >> 3) << 10 | (g >> 3) << 5 |
                                    (b >> 3))
        data += line + bytes(stride - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bpp, 0, len(data),
                       2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(data), 0, 0,
                         14 + len(info))
    return header + info + bytes(data)


def decode_bmp(blob):
    """(width, height, bpp, rows of (r,g,b)) of a file written above; 16 bpp
    colours are returned as their 5-bit channel values."""
    magic, size, _, _, offset = struct.unpack_from('<2sIHHI', blob, 0)
    (hsize, w, h, planes, bpp, comp, _, _, _, _, _) = \
        struct.unpack_from('<IiiHHIIiiII', blob, 14)
    assert magic == b'BM' and size == len(blob), "bad file header"
    assert hsize == 40 and planes == 1 and comp == 0 and h > 0, "bad info"
    stride = (w * bpp // 8 + 3) & ~3
    assert offset + stride * h == len(blob), "bad pixel data size"
    rows = []
    for y in range(h):
        base = offset + (h - 1 - y) * stride
        row = []
        for x in range(w):
            if bpp == 24:
                b, g, r = blob[base + 3 * x: base + 3 * x + 3]
            else:
                v, = struct.unpack_from('<H', blob, base + 2 * x)
                r, g, b = v >> 10 & 31, v >> 5 & 31, v & 31
            row.append((r, g, b))
        rows.append(row)
    return w, h, bpp, rows


def luminance(rgb, bpp):
    """0..255, from 8-bit or 5-bit channels."""
    k = 255.0 / 31.0 if bpp == 16 else 1.0
    r, g, b = (v * k for v in rgb)
    return 0.299 * r + 0.587 * g + 0.114 * b


def ray_mean(rows, bpp, angle, r0, r1):
    """Mean luminance of the pixels along a ray from the small knob's
    centre, `angle` degrees clockwise from straight up, from r0 to r1."""
    values = []
    r = r0
    while r <= r1:
        x, y = polar(SMALL_KNOB_CENTRE, SMALL_KNOB_CENTRE, angle, r)
        values.append(luminance(rows[int(y)][int(x)], bpp))
        r += 0.5
    return sum(values) / len(values)


def strongest_ray_contrast(rows, bpp):
    """How far the most striking ray over the cap stands out from the rays
    beside it: a pointer-like mark is a ray unlike its neighbours, light
    and shading change smoothly from ray to ray."""
    rays = {a: ray_mean(rows, bpp, a, 2.0, SMALL_KNOB_CAP_RADIUS - 1.0)
            for a in range(0, 360, MARK_STEP_DEG)}
    worst = 0.0
    for a, mean in rays.items():
        side = [rays[(a + d) % 360] for d in (-MARK_NEIGHBOURS_DEG,
                                               MARK_NEIGHBOURS_DEG)]
        worst = max(worst, abs(mean - sum(side) / 2.0))
    return worst


def check(path, ident, bpp):
    with open(path, 'rb') as f:
        w, h, got_bpp, rows = decode_bmp(f.read())
    name = os.path.basename(path)
    assert (w, h) == SIZES[ident], "%s: size %dx%d" % (name, w, h)
    assert got_bpp == bpp, "%s: %d bpp" % (name, got_bpp)
    black = sum(p == (0, 0, 0) for row in rows for p in row)
    if ident in KEYED_CORNERS:
        corners = (rows[0][0], rows[0][-1], rows[-1][0], rows[-1][-1])
        assert all(p == (0, 0, 0) for p in corners), name + ": corners"
        assert rows[h // 2][w // 2] != (0, 0, 0), name + ": centre"
    elif ident != 140:
        assert black == 0, "%s: %d black pixels" % (name, black)
    assert black < w * h, name + ": nothing visible"
    if ident in UNMARKED_KNOBS:
        contrast = strongest_ray_contrast(rows, bpp)
        assert contrast <= MAX_RAY_CONTRAST, \
            "%s: a mark on the cap that reads as a pointer (a ray %.0f " \
            "brighter or darker than its neighbours)" % (name, contrast)
    return rows


def check_frames_differ(folder):
    """The frames of each knob differ, so a turning knob is seen to turn."""
    files = {ident: name for ident, name, _, _ in BITMAPS}
    for first, second in FRAME_PAIRS:
        pictures = []
        for ident in (first, second):
            with open(os.path.join(folder, files[ident]), 'rb') as f:
                pictures.append(decode_bmp(f.read())[3])
        pixels = [p for row in pictures[0] for p in row]
        others = [p for row in pictures[1] for p in row]
        differing = sum(a != b for a, b in zip(pixels, others))
        assert differing >= MIN_FRAME_DIFFERENCE * len(pixels), \
            "%s and %s: only %d pixels differ" % (files[first], files[second],
                                                  differing)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    for ident, name, bpp, draw in BITMAPS:
        path = os.path.join(folder, name)
        with open(path, 'wb') as f:
            f.write(encode_bmp(draw(), bpp))
        check(path, ident, bpp)
        print("%5d  %-22s ok" % (ident, name))
    check_frames_differ(folder)
    print("knob frames differ: ok")


if __name__ == '__main__':
    main()
