"""Board pieces as circles, closed polygons or polylines, and the gaps between them."""
from geom import length, sub, point_seg, poly_poly, poly_point, inside_poly, box_corners


class Circle:
    def __init__(self, c, r):
        self.c, self.r = c, r


class Poly:
    def __init__(self, pts, closed):
        self.pts, self.closed = pts, closed

    def ring(self):
        return self.pts + self.pts[:1] if self.closed else self.pts


def box(center, size, angle=0):
    return Poly(box_corners(center, size, angle), True)


def gap(a, b):
    if isinstance(a, Circle) and isinstance(b, Circle):
        return length(sub(a.c, b.c)) - a.r - b.r
    if isinstance(a, Circle):
        a, b = b, a
    if isinstance(b, Circle):
        if a.closed and inside_poly(b.c, a.pts):
            return -b.r
        return poly_point(a.ring(), b.c) - b.r
    if (a.closed and inside_poly(b.pts[0], a.pts)) or (b.closed and inside_poly(a.pts[0], b.pts)):
        return 0.0
    return poly_poly(a.ring(), b.ring())


def path_gap(path, s):
    """Gap between a polyline path and a piece."""
    return gap(Poly(path, False), s)
