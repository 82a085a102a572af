"""Plane geometry for board design: taut rope paths around pins, distances between pieces."""
import math


def add(a, b): return (a[0] + b[0], a[1] + b[1])
def sub(a, b): return (a[0] - b[0], a[1] - b[1])
def mul(a, k): return (a[0] * k, a[1] * k)
def dot(a, b): return a[0] * b[0] + a[1] * b[1]
def cross(a, b): return a[0] * b[1] - a[1] * b[0]
def rot90(a): return (-a[1], a[0])
def length(a): return math.hypot(a[0], a[1])
def norm(a):
    l = length(a)
    return (a[0] / l, a[1] / l)
def ang(a): return math.degrees(math.atan2(a[1], a[0]))
def polar(c, r, deg):
    t = math.radians(deg)
    return (c[0] + r * math.cos(t), c[1] + r * math.sin(t))


def tangent(c1, r1, s1, c2, r2, s2):
    """Common tangent leaving circle 1 and reaching circle 2, the rope wrapping each in sense s
    (+1 counter-clockwise: the centre on the rope's left). Points have r = 0. None if impossible."""
    D = sub(c2, c1)
    k = s2 * r2 - s1 * r1
    dd = dot(D, D)
    if dd <= k * k + 1e-9:
        return None
    t = math.sqrt(dd - k * k)
    d = mul(sub(mul(D, t), mul(rot90(D), k)), 1 / dd)
    nl = rot90(d)
    return sub(c1, mul(nl, s1 * r1)), sub(c2, mul(nl, s2 * r2))


def taut_path(start, pins, end):
    """pins: [(centre, radius, sense)]. Returns (polyline points, sweeps in degrees, segments)
    or None when a tangent does not exist."""
    nodes = [(start, 0.0, 1)] + list(pins) + [(end, 0.0, 1)]
    segs = []
    for a, b in zip(nodes, nodes[1:]):
        t = tangent(a[0], a[1], a[2], b[0], b[1], b[2])
        if t is None:
            return None
        segs.append(t)
    pts = [start]
    sweeps = []
    for i, (c, r, s) in enumerate(pins):
        pin_in = segs[i][1]
        pin_out = segs[i + 1][0]
        a0, a1 = ang(sub(pin_in, c)), ang(sub(pin_out, c))
        sweep = ((a1 - a0) * s) % 360
        sweeps.append(sweep)
        pts.append(pin_in)
        n = max(1, int(sweep / 15))
        for k in range(1, n):
            pts.append(polar(c, r, a0 + s * sweep * k / n))
        pts.append(pin_out)
    pts.append(end)
    return pts, sweeps, segs


def point_seg(p, a, b):
    ab = sub(b, a)
    l2 = dot(ab, ab)
    t = 0 if l2 == 0 else max(0, min(1, dot(sub(p, a), ab) / l2))
    return length(sub(p, add(a, mul(ab, t))))


def segs_cross(a, b, c, d):
    d1, d2 = cross(sub(b, a), sub(c, a)), cross(sub(b, a), sub(d, a))
    d3, d4 = cross(sub(d, c), sub(a, c)), cross(sub(d, c), sub(b, c))
    return (d1 > 0) != (d2 > 0) and (d3 > 0) != (d4 > 0)


def seg_seg(a, b, c, d):
    if segs_cross(a, b, c, d):
        return 0.0
    return min(point_seg(a, c, d), point_seg(b, c, d), point_seg(c, a, b), point_seg(d, a, b))


def poly_point(poly, p):
    return min(point_seg(p, a, b) for a, b in zip(poly, poly[1:]))


def poly_poly(p, q):
    return min(seg_seg(a, b, c, d) for a, b in zip(p, p[1:]) for c, d in zip(q, q[1:]))


def box_corners(center, size, angle):
    t = math.radians(angle)
    ux, uy = (math.cos(t), math.sin(t)), (-math.sin(t), math.cos(t))
    hx, hy = size[0] / 2, size[1] / 2
    return [add(center, add(mul(ux, kx * hx), mul(uy, ky * hy)))
            for kx, ky in ((-1, -1), (1, -1), (1, 1), (-1, 1))]


def inside_poly(p, poly):
    inside = False
    for a, b in zip(poly, poly[1:] + poly[:1]):
        if (a[1] > p[1]) != (b[1] > p[1]) and p[0] < a[0] + (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]):
            inside = not inside
    return inside
