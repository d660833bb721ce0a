"""Rewrites drawn PNG icons as palette PNGs: a few hundred colours (the edges' blends) fit a
256-colour palette unseen, and the page's icons then download at half the bytes.
python3 tools/palette_png.py FILE.png..."""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data, path):
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path}: not a PNG")
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        yield kind, data[at + 8 : at + 8 + length]
        at += 12 + length


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return rows


def read_rgba(path):
    data = open(path, "rb").read()
    header, idat = None, b""
    for kind, body in chunks(data, path):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if header is None or not idat:
        raise ValueError(f"{path}: no image header or data")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNGs without interlace")
    bpp = 4 if colour == 6 else 3
    rows = unfilter(zlib.decompress(idat), width, height, bpp)
    pixels = []
    for row in rows:
        for x in range(0, len(row), bpp):
            pixels.append(tuple(row[x : x + bpp]) + ((255,) if bpp == 3 else ()))
    return width, height, pixels


def median_cut(counts, size):
    """Splits the colour boxes by their widest channel, weighted by use, until there are `size`."""
    boxes = [list(counts)]
    while len(boxes) < size:
        widest = max(range(len(boxes)), key=lambda b: spread(boxes[b]))
        box = boxes[widest]
        if len(box) < 2:
            break
        channel = max(range(4), key=lambda c: max(p[c] for p in box) - min(p[c] for p in box))
        box.sort(key=lambda p: p[channel])
        total, seen, cut = sum(counts[p] for p in box), 0, 1
        for i, p in enumerate(box[:-1]):
            seen += counts[p]
            cut = i + 1
            if seen * 2 >= total:
                break
        boxes[widest : widest + 1] = [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        weight = sum(counts[p] for p in box)
        palette.append(tuple(round(sum(p[c] * counts[p] for p in box) / weight) for c in range(4)))
    return palette


def spread(box):
    return max(max(p[c] for p in box) - min(p[c] for p in box) for c in range(4)) if box else 0


def nearest(colour, palette):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, palette[i])))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_palette(path, width, height, pixels):
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    palette = list(counts) if len(counts) <= 256 else median_cut(counts, 256)
    index = {c: nearest(c, palette) for c in counts}
    # Opaque entries last, so the transparency chunk can stop at the last see-through one.
    order = sorted(range(len(palette)), key=lambda i: palette[i][3] == 255)
    where = {old: new for new, old in enumerate(order)}
    palette = [palette[i] for i in order]
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw.extend(where[index[p]] for p in pixels[y * width : (y + 1) * width])
    alphas = bytes(p[3] for p in palette if p[3] != 255)
    out = SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    out += chunk(b"PLTE", bytes(v for p in palette for v in p[:3]))
    if alphas:
        out += chunk(b"tRNS", alphas)
    out += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


def main():
    for path in sys.argv[1:]:
        try:
            write_palette(path, *read_rgba(path))
        except (OSError, ValueError, zlib.error) as error:
            sys.exit(f"palette_png: {error}")


if __name__ == "__main__":
    main()
