#!/usr/bin/env python3
"""scripts/picture-diff.py BEFORE.bmp AFTER.bmp [TOLERANCE]: how far two screenshots differ.

Reads the uncompressed 24- and 32-bit BMP files the game writes (F3, MATCH_FRAME_SHOT) with
Python alone and prints the pixels that differ, the largest difference of one colour channel and
the mean difference over all channels. Exits 1 when the two differ in size or when more than
TOLERANCE per cent of the pixels (default 0.1) differ by more than 2 in a channel."""
import struct
import sys


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits, compression = struct.unpack_from("<HI", data, 28)
    if bits not in (24, 32) or compression not in (0, 3):
        sys.exit(f"{path}: {bits}-bit BMP with compression {compression} is not read here")
    step = bits // 8
    stride = (width * step + 3) & ~3
    rows = []
    for y in range(abs(height)):
        row = offset + (abs(height) - 1 - y if height > 0 else y) * stride
        rows.append(data[row:row + width * step])
    return width, abs(height), step, rows


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    tolerance = float(sys.argv[3]) if len(sys.argv) == 4 else 0.1
    w1, h1, s1, a = read_bmp(sys.argv[1])
    w2, h2, s2, b = read_bmp(sys.argv[2])
    if (w1, h1) != (w2, h2):
        print(f"sizes differ: {w1}x{h1} and {w2}x{h2}")
        return 1
    differing = largest = total = 0
    for ra, rb in zip(a, b):
        for x in range(w1):
            pa, pb = ra[x * s1:x * s1 + 3], rb[x * s2:x * s2 + 3]
            d = max(abs(pa[0] - pb[0]), abs(pa[1] - pb[1]), abs(pa[2] - pb[2]))
            total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
            largest = max(largest, d)
            differing += d > 2
    share = 100.0 * differing / (w1 * h1)
    print(f"{w1}x{h1}: {differing} pixels differ by more than 2 ({share:.3f} %), "
          f"largest channel difference {largest}, mean {total / (w1 * h1 * 3):.4f}")
    return 0 if share <= tolerance else 1


if __name__ == "__main__":
    sys.exit(main())
