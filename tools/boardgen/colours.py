"""Colour distance as seen with normal, protan and deutan vision (same rule as levels check)."""
import math

_P = [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]]
_D = [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]]
GAP = 0.22


def _lin(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _srgb(c):
    c = min(max(c, 0.0), 1.0)
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def rgb(h):
    return [int(h[i:i + 2], 16) / 255 for i in (1, 3, 5)]


def _seen(c, m):
    l = [_lin(x) for x in c]
    return [_srgb(sum(m[i][j] * l[j] for j in range(3))) for i in range(3)]


def confusable(a, b, gap=GAP):
    A, B = rgb(a), rgb(b)
    return (math.dist(A, B) < gap or math.dist(_seen(A, _P), _seen(B, _P)) < gap
            or math.dist(_seen(A, _D), _seen(B, _D)) < gap)
