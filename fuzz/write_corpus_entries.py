#!/usr/bin/env python3
"""Writes the corpus entries that walk every threshold of the radio's
controls and of the slat gauge, just short of it and just past it, in each
direction:

  fuzz/corpus/mouse_events/drag_thresholds
  fuzz/corpus/slat_inputs/every_threshold_both_ways

A control or a slat decision whose threshold is off fails the replay of
these entries in the suite. Run from anywhere; it overwrites the two files.
"""
import math
import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"

# mouse_events: a tick word, then steps. A step's first byte picks its kind
# (mod 4): 0 mouse event (control byte, flags word, x and y as signed
# words), 1 service (id word), 2 tick (word), 3 update cycle.
OUTER, INNER, SELECTOR, STORE, POWER = range(5)
DRAG, RELEASE, SINGLE = 0x00800000, 0x00020000, 0x20000000


def word(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def mouse(control, flags, x, y=0):
    return bytes([0, control]) + word(flags) + word(x) + word(y)


def tick(ms):
    return bytes([2]) + word(ms)


def cycle():
    return bytes([3])


def drags(control, xs, y=0):
    """A press, drag events at each x, and the release where the last one was."""
    steps = mouse(control, SINGLE, xs[0], y)
    for x in xs:
        steps += mouse(control, DRAG, x, y)
    return steps + mouse(control, RELEASE, xs[-1], y)


def power_drags(ys):
    return b"".join(mouse(POWER, DRAG, 0, y) for y in ys)


def drag_thresholds():
    steps = word(1000)
    # The power knob: 10 px up does nothing, 11 up turns it up; the same down.
    steps += power_drags([100, 90, 89, 99, 100, 89, 78, 67])  # off, on, 2
    steps += tick(1000 + 6000) + cycle() + cycle()  # past the display test
    # The selector: 6, 15 px do nothing, 16 px steps, each way; then to 0.
    steps += drags(SELECTOR, [100, 106, 112, 115, 116, 110, 101, 100])
    steps += drags(SELECTOR, [100, 94, 88, 85, 84, 90, 99, 100])
    for _ in range(5):
        steps += drags(SELECTOR, [100, 116])
    # The knobs at position 0, powered: 10 px does nothing, 11 px steps.
    for knob in (OUTER, INNER):
        steps += drags(knob, [100, 106, 110, 111, 101, 100, 90, 89])
    # Leave 0 by 16 px (the tuned frequency goes to slot 0), store, return.
    steps += drags(SELECTOR, [100, 90, 84]) + mouse(STORE, SINGLE, 0, 0)
    steps += drags(SELECTOR, [100, 116])
    # The power knob down by 10 and then by 11 px, twice: off.
    steps += power_drags([67, 77, 78, 88, 89])
    return steps


# slat_inputs: per cycle four doubles, variables 61, 325, 328 and 351.
KNOTS_PER_KMH = 0.539956803
FLAP_BANDS = [  # flap value, rising and falling base speed in km/h
    (0.0, 145.0, 120.0), (-1.0, 145.0, 120.0), (9000.0, 145.0, 120.0),
    (1.0, 134.33333, 116.0), (4500.0, 134.33333, 116.0), (8999.0, 134.33333, 116.0),
    (9001.0, 105.0, 105.0), (16383.0, 105.0, 105.0),
]
WEIGHTS = [624.0, 700.0, 2496.0]
NEAR = 1e-6  # relative distance from a threshold


def single(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def threshold_kt(base_kmh, weight):
    """As the gauge forms it: float ratio, float root, float product, then knots."""
    root = single(math.sqrt(single(weight / 624.0)))
    return single(single(base_kmh) * root) * KNOTS_PER_KMH


def slat_cycle(airspeed, variable_325, flaps, weight):
    return struct.pack("<4d", airspeed, variable_325, flaps, weight)


def every_threshold_both_ways():
    steps = b""
    for flaps, up_kmh, down_kmh in FLAP_BANDS:
        for weight in WEIGHTS:
            up = threshold_kt(up_kmh, weight)
            down = threshold_kt(down_kmh, weight)
            # Rising under 325 above 1: deployed just short, retracted past.
            steps += slat_cycle(1.0, 1.0, flaps, weight)
            steps += slat_cycle(up * (1 - NEAR), 1.2, flaps, weight)
            steps += slat_cycle(up * (1 + NEAR), 1.2, flaps, weight)
            # Falling under 325 below 1: retracted just above, deployed below.
            steps += slat_cycle(400.0, 0.8, flaps, weight)
            steps += slat_cycle(down * (1 + NEAR), 0.8, flaps, weight)
            steps += slat_cycle(down * (1 - NEAR), 0.8, flaps, weight)
    return steps


def main():
    (CORPUS / "mouse_events" / "drag_thresholds").write_bytes(drag_thresholds())
    (CORPUS / "slat_inputs" / "every_threshold_both_ways").write_bytes(every_threshold_both_ways())


if __name__ == "__main__":
    main()
