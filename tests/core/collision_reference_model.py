#!/usr/bin/env python3
"""Independent reference model of the collision algorithms, in Python integers.

The expected raw values of the collision scenes in ellipse_collision_test.cpp,
camera_collision_test.cpp and zone_test.cpp were derived with this model (and
the simplest ones also by hand, as the tests say). It is written from the
algorithm descriptions alone, shares no code with src/, and uses nothing but
Python's unbounded integers: raw Fix values, the Fix rounding of products
(round half up) and quotients (nearest, ties up, for non-negative results,
toward zero for negative ones), 32-bit wrapping of sums and the saturating
vector length. Run it to print every scene's result.
"""


def wrap(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


ONE = 1 << 16


def fx(v):
    """A decimal number as raw (exact for the values used here)."""
    return wrap(int(round(v * ONE)))


def mul(a, b):
    return wrap((a * b + 0x8000) >> 16)


def div(a, b):
    if b == 0:
        raise ZeroDivisionError
    n = a * (1 << 17)
    q = abs(n) // abs(b)
    if (n < 0) != (b < 0):
        q = -q
    return wrap((q + 1) >> 1)


def add(a, b):
    return wrap(a + b)


def sub(a, b):
    return wrap(a - b)


def ceiling_int(a):
    if a == 0x7FFFFFFF:
        return a >> 16
    c = wrap((a + 0xFFFF) & 0xFFFF0000)
    return c >> 16 if c >= 0 else -((-c) >> 16)


def isqrt_sat(n):
    if n >= 1 << 50:
        return 1 << 25
    import math
    return math.isqrt(n)


class V:
    def __init__(self, x, y):
        self.x, self.y = x, y

    def __add__(s, o): return V(add(s.x, o.x), add(s.y, o.y))
    def __sub__(s, o): return V(sub(s.x, o.x), sub(s.y, o.y))
    def __neg__(s): return V(wrap(-s.x), wrap(-s.y))
    def mul(s, o): return V(mul(s.x, o.x), mul(s.y, o.y))
    def div(s, o): return V(div(s.x, o.x), div(s.y, o.y))
    def scale(s, k): return V(mul(s.x, k), mul(s.y, k))
    def divs(s, k): return V(div(s.x, k), div(s.y, k))
    def dot(s, o): return add(mul(s.x, o.x), mul(s.y, o.y))
    def zero(s): return s.x == 0 and s.y == 0
    def __eq__(s, o): return s.x == o.x and s.y == o.y
    def __repr__(s): return "(%d, %d)" % (s.x, s.y)

    def mag(s):
        # Saturates at 256.0 over the whole range (no wrapping of 4 S).
        r = isqrt_sat((s.x * s.x + s.y * s.y) << 2)
        return (r + 1) >> 1

    def mag0(s): return 0 if s.zero() else s.mag()
    def norm(s): return s.divs(s.mag())

    def norm_mag0(s):
        m = s.mag0()
        return (s, 0) if m == 0 else (s.divs(m), m)


def P(x, y): return V(fx(x), fx(y))


def seg(v1, v2, n=None, uid=0, zone=-1, inf=False):
    if n is None or n.zero():
        n = V(sub(v2.y, v1.y), sub(v1.x, v2.x)).norm()
    return {"v1": v1, "v2": v2, "n": n, "uid": uid, "zone": zone, "inf": inf, "contig": False}


# ---- ellipse collision -------------------------------------------------------

def point_segment_distance(p, v1, v2, nn):
    if v1.x == v2.x and (v1.y < p.y < v2.y or v2.y < p.y < v1.y):
        return mul(sub(p.x, v1.x), nn.x), V(v1.x, p.y), nn
    A, B, Pp = v1, v2, p
    while add(abs(sub(A.x, B.x)), abs(sub(A.y, B.y))) > 0xB40000:
        Pp, A, B = Pp.divs(2 * ONE), A.divs(2 * ONE), B.divs(2 * ONE)
    w, d = Pp - A, B - A
    t = div(w.dot(d), d.dot(d))
    if t < 0:
        c = v1
    elif t > ONE:
        c = v2
    else:
        c = v1 + (v2 - v1).scale(t)
    if t < 0 or t > ONE:
        nn = (p - c).norm()
    return (p - c).dot(nn), c, nn


def one_pass(p, m, S, C, h, r):
    e = p + m
    best = 0x7FFFFFFF
    found = None
    for s in S:
        if m.dot(s["n"]) > 0:
            continue
        d, c, nn = point_segment_distance(e, s["v1"], s["v2"], s["n"])
        if not d < ONE or not d < best:
            continue
        if not s["inf"] and d <= -ONE:
            continue
        best, found = d, (c, nn, s["uid"], s["zone"])
    if found is None:
        return None
    c, nn, uid, zone = found
    u = m.divs(m.mag())
    cos = nn.dot(u)
    if cos < h:
        offset = V(div(u.x, cos), div(u.y, cos)).scale(sub(ONE, best))
        sliding = False
    else:
        w = (c + nn - e).mul(r)
        q = nn.div(r).norm()
        offset = q.scale(q.dot(w)).div(r)
        sliding = True
    offset = offset.scale(0x10041)
    e = e + offset
    if C is not None:
        C.append([c, nn, uid, zone, sliding])
    mw, dw = m.mul(r), (e - p).mul(r)
    if dw.dot(mw) > 0:
        _, L = mw.norm_mag0()
        dwn, D = dw.norm_mag0()
        if D > L:
            e = p + dwn.scale(L).div(r)
    return e - p


def internal(p, m, S, rep, C, h, r):
    touched = False
    while not m.zero():
        nm = one_pass(p, m, S, C, h, r)
        if nm is None:
            break
        m = nm
        touched = True
        b = rep[0]
        rep[0] = b - 1
        if b <= 0:
            break
    return touched, m


def simulate(pos, radius, move, S, C, h, repeats):
    if not S or move.zero():
        return False, move
    k = V(ONE, ONE).div(radius)
    for s in S:
        s["v1"], s["v2"] = s["v1"].mul(k), s["v2"].mul(k)
        s["n"] = s["n"].div(k).norm()
    p, m = pos.mul(k), move.mul(k)
    if m.zero():
        return False, move
    n = ceiling_int(m.mag())
    step = m.divs(n << 16)
    out = V(0, 0)
    hit = False
    rep = [repeats]
    for _ in range(n):
        t, s = internal(p, step, S, rep, C, h, radius)
        hit = hit or t
        p = p + s
        out = out + s.mul(radius)
    if C is not None:
        for c in C:
            c[0], c[1] = c[0].mul(radius), c[1].mul(radius)
    return hit, out


# ---- zones -------------------------------------------------------------------

def zone_pass(pts, pos, radius, m, normal):
    k = V(ONE, ONE).div(radius)
    s, d = pos.mul(k), m.mul(k)
    t = s + d
    best, found = 0x7FFFFFFF, None
    n = len(pts)
    for i in range(n):
        a, b = pts[i].mul(k), pts[(i + 1) % n].mul(k)
        if a == b:
            continue
        en = V(sub(b.y, a.y), sub(a.x, b.x)).norm()
        if d.dot(en) > 0:
            continue
        ln = (b - a).mag()
        u = (b - a).divs(ln)
        proj = u.dot(t - a)
        if proj < -6 or proj > add(ln, 7):
            corner = a if proj < 0 else b
            dist = (t - corner).mag0()
            if dist < ONE and dist < best:
                # An end point exactly on the corner is pushed along the edge normal.
                best, found = dist, (corner, en if (t - corner).zero() else t - corner)
        else:
            q = a + u.scale(proj)
            dist = (t - q).mag0()
            if dist < ONE and dist < best:
                best, found = dist, (q, en)
    if found is None:
        return None
    point, push = found
    normal[0] = normal[0] + push
    target = point + push.norm().scale(65543)
    g = (target - t).dot(target - s)
    if g < 8:
        ne = target
    else:
        w = target - s
        L = w.mag()
        ne = target - w.divs(L).scale(div(g, L))
    return (ne - s).div(k)


def zone_collision(pts, pos, radius, move):
    normal = [V(0, 0)]
    if not pts or move.zero():
        return False, move, normal[0]
    k = max(1, ceiling_int(div(move.mag(), div(radius.mag(), 2 * ONE))))
    step = move.divs(k << 16)
    out = V(0, 0)
    passes = 0
    for _ in range(k):
        touched = False
        while True:
            ns = zone_pass(pts, pos, radius, step, normal)
            if ns is None:
                break
            step = ns
            touched = True
            passes += 1
            if passes >= 256:
                break
        out = out + step
        pos = pos + step
        if touched:
            nv = normal[0]
            return True, out, (nv if nv.zero() else nv.norm())
    return False, out, normal[0]


def is_convex(a, b, c):
    return sub(mul(sub(b.y, a.y), sub(c.x, b.x)), mul(sub(b.x, a.x), sub(c.y, b.y))) > 0


def inward(pts):
    s = 0
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        s = add(s, mul(sub(b.x, a.x), add(a.y, b.y)))
    return s > 0


def triangulate(pts):
    if len(pts) < 3:
        return []
    Pl = list(pts) if inward(pts) else list(reversed(pts))
    n = len(Pl)
    F = [is_convex(Pl[(i - 1) % n], Pl[i], Pl[(i + 1) % n]) for i in range(n)]
    T, j, stop = [], 0, n - 1

    def inside(p, a, b, c):
        return is_convex(p, a, b) and is_convex(p, b, c) and is_convex(p, c, a)

    while len(Pl) > 2:
        c = len(Pl)
        i0, i1, i2, ip, i3 = j % c, (j + 1) % c, (j + 2) % c, (j + c - 1) % c, (j + 3) % c
        if c == 3:
            T += Pl
            Pl = []
        elif j == stop:
            if is_convex(Pl[i0], Pl[i1], Pl[i2]):
                T += [Pl[i0], Pl[i1], Pl[i2]]
            del Pl[i0]
            del F[i0]
            m = len(Pl)
            F[(i0 - 1) % m] = is_convex(Pl[(i0 - 2) % m], Pl[(i0 - 1) % m], Pl[i0 % m])
            F[i0 % m] = is_convex(Pl[(i0 - 1) % m], Pl[i0 % m], Pl[(i0 + 1) % m])
            stop = m - 1
        elif F[i1] and not any(inside(v, Pl[i0], Pl[i1], Pl[i2]) for v in pts):
            T += [Pl[i0], Pl[i1], Pl[i2]]
            F[i0] = is_convex(Pl[ip], Pl[i0], Pl[i2])
            F[i2] = is_convex(Pl[i0], Pl[i2], Pl[i3])
            del Pl[i1]
            del F[i1]
            stop = j % len(Pl)
            j = (j + 1) % len(Pl)
        else:
            j = (j + 1) % len(Pl)
    return T


if __name__ == "__main__":
    H, SLIDE = -19661, -0xA0000
    # Head-on wall at x = 2.0 (free side -x), unit circle from the origin.
    for h in (H, SLIDE):
        C = []
        print("head-on", h, simulate(P(0, 0), P(1, 1), P(1.5, 0), [seg(P(2, 5), P(2, -5), uid=7, zone=3)], C, h, 0), C)
    # Floor y = 0 (free side +y), unit circle at (0, 1.25), moving 1.5 at 10 and 45 degrees below +x.
    for name, mv in (("10deg", V(fx(1.477212), fx(-0.260472))), ("45deg", V(fx(1.06066), fx(-1.06066)))):
        for h in (H, SLIDE):
            C = []
            print(name, h, simulate(P(0, 1.25), P(1, 1), mv, [seg(P(10, 0), P(-10, 0), uid=1)], C, h, 0), C)
    # The same floor under an ellipse of radius (2.0, 1.0) moving (1.5, -0.5): unit-circle space and back.
    C = []
    print("ellipse", simulate(P(0, 1.25), P(2, 1), P(1.5, -0.5), [seg(P(10, 0), P(-10, 0), uid=1)], C, SLIDE, 0), C)
    # Corner: floor y = 0 and wall x = 3 (free side -x); unit circle at (0, 1.5) moving (3, -1).
    for rep in (0, 3):
        C = []
        S = [seg(P(10, 0), P(-10, 0), uid=1), seg(P(3, -10), P(3, 10), V(-ONE, 0), uid=2)]
        print("corner rep", rep, simulate(P(0, 1.5), P(1, 1), P(3, -1), S, C, SLIDE, rep), C)
    # A move along the floor, 0.5 above it: parallel walls are tested.
    C = []
    print("parallel", simulate(P(0, 0.5), P(1, 1), P(0.5, 0), [seg(P(10, 0), P(-10, 0), uid=1)], C, H, 0), C)
    # Two walls at the same distance: the first in the list is the contact.
    C = []
    print("tie", simulate(P(0, 0), P(1, 1), P(1.5, 0), [seg(P(2, 5), P(2, -5), uid=11), seg(P(2, 1), P(2, -1), uid=12)], C, H, 0), C)
    # Infinite wall at x = 1.0, end point 5.0 behind it.
    for inf in (True, False):
        C = []
        S = [seg(P(1, 5), P(1, -5), uid=5, inf=inf)]
        print("infinite", inf, internal(P(0, 0), P(6, 0), S, [0], C, H, P(1, 1)), C)
    # Zone: square -10..10, clockwise; unit circle at the origin moving 9.5 toward +x.
    sq = [P(-10, -10), P(-10, 10), P(10, 10), P(10, -10)]
    print("zone inside", zone_collision(sq, P(0, 0), P(1, 1), P(9.5, 0)))
    print("zone outside", zone_collision(sq, P(12, 0), P(1, 1), P(-3, 0)))
    print("zone slanted", zone_collision(sq, P(0, 0), P(2, 1), P(4, 12)))
    # An end point landing exactly on the far corner of a long, slightly
    # slanted edge, whose rounded projection lies beyond that corner.
    B = V(50 * ONE + 12345, ONE + 777)
    wedge = [P(0, 0), B, V(B.x, fx(-20)), P(0, -20)]
    print("zone corner", zone_collision(wedge, B - V(0x8000, 19661), P(1, 1), V(0x8000, 19661)))
    # A ceiling at y = 10 ending (R) or starting (L) at an upward wall at x = 0;
    # the end point 0.5 under it, a few raw steps past that end.
    notchR = [P(-10, -10), P(-10, 10), P(0, 10), P(0, 20), P(10, 20), P(10, -10)]
    notchL = [P(-10, -10), P(-10, 20), P(0, 20), P(0, 10), P(10, 10), P(10, -10)]
    for name, pts, x, dx in (("R", notchR, 7, 1), ("R", notchR, 8, 1), ("L", notchL, -6, -1), ("L", notchL, -7, -1)):
        print("zone edge end", name, x, zone_collision(pts, V(x - dx, fx(9)), P(1, 1), V(dx, fx(0.5))))
    L = [P(0, 0), P(0, 4), P(2, 4), P(2, 2), P(4, 2), P(4, 0)]
    print("L", triangulate(L))
    hexa = [P(0, 0), P(-1, 2), P(0, 4), P(2, 4), P(3, 2), P(2, 0)]
    print("hexagon", triangulate(hexa))
