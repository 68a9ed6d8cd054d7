#!/usr/bin/env python3
"""Writes MagicaVoxel .vox files for trying the own-model importer: big ones are generated, not committed.

  make_test_vox.py OUT.vox --marbles N      sheets of voxels with air between them (nothing hidden),
                                            about N voxels in all, in rainbow colours
  make_test_vox.py OUT.vox --walls N        the walls of a square tower, one voxel thick and open at both
                                            ends (nothing hidden), as tall as N voxels need: a model of
                                            N marbles whose parts are bands of its height
  make_test_vox.py OUT.vox --cube SIDE      a solid cube (its inside is hidden: only the shell plays)
  make_test_vox.py OUT.vox --tower          three models stacked by scene-graph translations
"""
import argparse
import colorsys
import struct


def chunk(tag, content, children=b""):
    return tag + struct.pack("<II", len(content), len(children)) + content + children


def model(size, voxels):
    xyzi = struct.pack("<I", len(voxels)) + b"".join(struct.pack("<BBBB", *v) for v in voxels)
    return chunk(b"SIZE", struct.pack("<iii", *size)) + chunk(b"XYZI", xyzi)


def vox_string(text):
    data = text.encode()
    return struct.pack("<I", len(data)) + data


def transform(node, child, translation):
    frame = b"" if translation is None else (
        struct.pack("<I", 1) + vox_string("_t") + vox_string("%d %d %d" % translation))
    frames = struct.pack("<I", 1) + (frame if frame else struct.pack("<I", 0))
    return chunk(b"nTRN", struct.pack("<iI", node, 0) + struct.pack("<iii", child, -1, 0) + frames)


def scene_graph(translations):
    out = transform(0, 1, None)
    count = len(translations)
    out += chunk(b"nGRP", struct.pack("<iII", 1, 0, count) + b"".join(struct.pack("<i", 2 + 2 * i) for i in range(count)))
    for i, t in enumerate(translations):
        out += transform(2 + 2 * i, 3 + 2 * i, t)
        out += chunk(b"nSHP", struct.pack("<iII", 3 + 2 * i, 0, 1) + struct.pack("<iI", i, 0))
    return out


def palette():
    colours = []
    for i in range(255):
        r, g, b = colorsys.hsv_to_rgb((i % 32) / 32.0, 0.8, 0.9)
        colours.append(struct.pack("<BBBB", int(r * 255), int(g * 255), int(b * 255), 255))
    return chunk(b"RGBA", b"".join(colours) + b"\0\0\0\0")


def write(path, models, translations=None):
    body = b"".join(model(size, voxels) for size, voxels in models)
    if translations:
        body += scene_graph(translations)
    body += palette()
    with open(path, "wb") as f:
        f.write(b"VOX " + struct.pack("<I", 150) + chunk(b"MAIN", b"", body))


def sheets(marbles):
    side = 256
    voxels = []
    z = 0
    while len(voxels) < marbles and z < 256:
        for y in range(side):
            for x in range(side):
                if len(voxels) == marbles:
                    break
                voxels.append((x, y, z, 1 + (x // 8 + z) % 24))
        z += 2
    return [((side, side, max(z, 1)), voxels)]


def walls(marbles, side=250):
    # Around the square ring once per layer, so a layer is one stretch of height and the
    # importer's height bands cut the tower into parts of similar size.
    ring = [(x, 0) for x in range(side - 1)] + [(side - 1, y) for y in range(side - 1)]
    ring += [(side - 1 - x, side - 1) for x in range(side - 1)] + [(0, side - 1 - y) for y in range(side - 1)]
    voxels = []
    z = 0
    while len(voxels) < marbles:
        for around, (x, y) in enumerate(ring):
            if len(voxels) == marbles:
                break
            voxels.append((x, y, z, 1 + (z // 6 + around // 40) % 24))
        z += 1
    if z > 256:
        raise SystemExit("at most %d voxels fit in walls of side %d" % (256 * len(ring), side))
    return [((side, side, z), voxels)]


def cube(side):
    voxels = [(x, y, z, 1 + (z * 3) // side) for z in range(side) for y in range(side) for x in range(side)]
    return [((side, side, side), voxels)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--marbles", type=int)
    group.add_argument("--walls", type=int)
    group.add_argument("--cube", type=int)
    group.add_argument("--tower", action="store_true")
    args = parser.parse_args()
    if args.marbles is not None:
        write(args.out, sheets(args.marbles))
    elif args.walls is not None:
        write(args.out, walls(args.walls))
    elif args.cube is not None:
        write(args.out, cube(args.cube))
    else:
        parts = [cube(6)[0], cube(4)[0], cube(2)[0]]
        write(args.out, parts, [(0, 0, 3), (0, 0, 8), (0, 0, 11)])


if __name__ == "__main__":
    main()
