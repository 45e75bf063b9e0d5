#!/usr/bin/env python3
"""Independent model of one acceleration computation, for the recorded values of
acceleration_order_test.cpp. Python floats are IEEE doubles and Python never fuses a multiply
with an add, so every line below rounds exactly where the program's arithmetic must round.

Per sub-step, with the particle at (x, y), velocity (vx, vy), thrust (tx, ty), charge q, drag k:
  a = thrust
  every used charge (Q != 0), in slot order:
      dx = x - cx; dy = y - cy; r2 = dx*dx + dy*dy
      crash if r2 < radius*radius and Q < 0
      r = sqrt(r2); ux = dx / r; uy = dy / r; f = (q*Q) / r2
      a_x = a_x + f*ux; a_y = a_y + f*uy
  every used region (B != 0) with radius*radius > dx*dx + dy*dy, in slot order:
      a_x = a_x - ((vy*B)*q)*0.001; a_y = a_y + ((vx*B)*q)*0.001
  ax = a_x - k*vx; ay = a_y - k*vy
  goal reached if goal_radius*goal_radius >= gdx*gdx + gdy*gdy

Usage: acceleration_reference.py   (prints the table rows of the test's cases)
"""
import math

# The goal of every case lies far away with radius 0.
GOAL = (-1000.0, -1000.0, 0.0)

# name, particle (x, y, vx, vy, thrust_x, thrust_y, q, k),
# charges [(slot, x, y, Q, radius)], regions [(slot, x, y, B, radius)]
CASES = [
    ("OneRegion",
     (342.5349, 311.8109, -165.888, 25.8357, 12.0, 0.0, 1.226, 0.0),
     [],
     [(0, 336.3409, 315.1091, 157.3, 56.8)]),
    ("OverlappingRegionsWithDrag",
     (607.2616, 253.8545, 159.2933, -196.0803, 12.0, 0.0, -8.97, 0.2461),
     [],
     [(1, 607.2616, 253.8545, 0.0, 900.0),  # free: strength 0, stale radius covers the particle
      (3, 613.322, 253.7339, 81.43, 68.6),
      (7, 617.482, 259.0715, -439.33, 43.1),
      (8, 907.2616, 53.8545, 999.0, 30.0),  # does not contain the particle
      (12, 595.5372, 264.2303, -421.15, 57.1)]),
    ("ChargesNearby",
     (655.2693, 555.3231, 6.9804, -182.2032, -12.0, -12.0, 5.6, 0.0),
     [(0, 632.9173, 553.893, 725.93, 3.69),
      (5, 663.5591, 552.906, 352.13, 2.07),
      (20, 655.2693, 555.3231, 0.0, 50.0),  # free, on the particle
      (59, 638.3876, 536.4973, -2929.71, 1.27)],
     []),
    ("ChargesRegionsAndDrag",
     (662.5091, 272.4666, -129.4509, -23.1736, 12.0, -12.0, 8.353, 0.0726),
     [(2, 662.0867, 274.523, 109.34, 3.15),
      (9, 658.0838, 285.5636, 1453.11, 3.56),
      (33, 649.0325, 282.9844, 2981.64, 3.66)],
     [(0, 654.0265, 272.2187, 441.18, 49.3),
      (4, 678.0843, 270.9246, 166.11, 104.9)]),
    ("InsideANegativeCharge",
     (485.8462, 569.7958, -170.4648, 136.5932, -12.0, -12.0, -6.288, 0.0),
     [(11, 485.7678, 572.3457, -2434.72, 6.0),
      (12, 513.7959, 540.1606, 2952.75, 3.29)],
     [(6, 470.7914, 568.8245, -278.7, 80.8)]),
]


def acceleration(particle, charges, regions):
    x, y, vx, vy, tx, ty, q, k = particle
    a_x = tx
    a_y = ty
    crashed = 0
    for _slot, cx, cy, Q, radius in sorted(charges):
        if Q == 0.0:
            continue
        dx = x - cx
        dy = y - cy
        r2 = dx * dx + dy * dy
        if r2 < radius * radius and Q < 0:
            crashed = 1
        r = math.sqrt(r2)
        ux = dx / r
        uy = dy / r
        f = (q * Q) / r2
        a_x = a_x + f * ux
        a_y = a_y + f * uy
    for _slot, rx, ry, B, radius in sorted(regions):
        if B == 0.0:
            continue
        dx = x - rx
        dy = y - ry
        d2 = dx * dx + dy * dy
        if radius * radius > d2:
            a_x = a_x - ((vy * B) * q) * 0.001
            a_y = a_y + ((vx * B) * q) * 0.001
    ax = a_x - k * vx
    ay = a_y - k * vy
    gx, gy, gr = GOAL
    gdx = x - gx
    gdy = y - gy
    goal = 1 if gr * gr >= gdx * gdx + gdy * gdy else 0
    return ax, ay, crashed, goal


def main():
    # The worked examples must come out as stated.
    assert acceleration((100.0, 100.0, 0.0, 0.0, 0.0, 0.0, 10.0, 0.0),
                        [(0, 60.0, 70.0, 1000.0, 0.0)], [])[:2] == (3.2, 2.4)
    assert acceleration((100.0, 100.0, 5.0, 0.0, 0.0, 0.0, 10.0, 0.0),
                        [], [(0, 100.0, 100.0, 100.0, 30.0)])[:2] == (0.0, 5.0)
    # One row of the test's table per case.
    for name, particle, charges, regions in CASES:
        ax, ay, crashed, goal = acceleration(particle, charges, regions)
        assert goal == 0
        nums = ", ".join(repr(v) for v in particle)
        cs = ", ".join("{%d, {%r, %r, %r, %r}}" % c for c in charges)
        rs = ", ".join("{%d, {%r, %r, %r, %r, 0}}" % r for r in regions)
        print(f'    {{"{name}", {{{nums}}},\n     {{{cs}}},\n     {{{rs}}},\n'
              f'     {ax.hex()}, {ay.hex()}, {crashed}}},')


if __name__ == "__main__":
    main()
