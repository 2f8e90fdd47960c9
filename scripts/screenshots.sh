#!/usr/bin/env bash
# The README's screenshots (docs/*.png), taken from the real game: each shot plays its level in a
# hidden 1280x720 window under Xvfb, waits for its moment of the game (--screenshot-when; the
# frames before it run undrawn), draws a few more frames and saves the last one. Each picture is
# checked to be the screen's size and not blank before it replaces the one in docs/.
# `make screenshots` runs it; the variables below may also be given in the environment.
set -euo pipefail
cd "$(dirname "$0")/.."

# The level each shot plays: a level template (or level scene), as --debug-level takes it.
START_LEVEL=${START_LEVEL:-game_level_1}
FIGHT_LEVEL=${FIGHT_LEVEL:-game_level_1}
# Level 1 is won before its road turns (the turn piece comes 8 to 12 pieces after the start).
CORNER_LEVEL=${CORNER_LEVEL:-game_level_6}
HELICOPTER_LEVEL=${HELICOPTER_LEVEL:-game_level_4}  # a level with a helicopter in its waves
VICTORY_LEVEL=${VICTORY_LEVEL:-game_level_1}
DEFEAT_LEVEL=${DEFEAT_LEVEL:-game_level_1}
# One seed for every shot: the same command gives the same pictures.
SEED=${SEED:-1}
GAME=${GAME:-build/release/roadblaze}
OUT=${OUT:-docs}

# name, level, moment, frames drawn after the moment, how the autoplayer plays (none: nobody taps)
shots=(
  "start      $START_LEVEL      start      30 none"
  "fight      $FIGHT_LEVEL      fight      40 fight"
  "corner     $CORNER_LEVEL     corner     60 fight"
  "helicopter $HELICOPTER_LEVEL helicopter 40 fight"
  "victory    $VICTORY_LEVEL    victory    10 fight"
  "defeat     $DEFEAT_LEVEL     defeat     10 idle"
)

bash scripts/deps.sh python3
if [[ ! -x $GAME ]]; then
  if [[ $GAME == build/release/roadblaze ]]; then
    make build
  else
    echo "screenshots: no game at $GAME" >&2
    exit 1
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$OUT"

# Exits non-zero unless the PNG (named in messages as the second argument) is 1280x720 and shows a
# picture: many colours, none of them covering nearly all of it (a black or one-colour frame is a
# window that drew nothing).
check_picture() {
  python3 - "$1" "$2" <<'EOF'
import struct, sys, zlib
from collections import Counter

path = sys.argv[2]
data = open(sys.argv[1], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit(f"{path}: not a PNG")
pos, idat, width, height, depth, kind = 8, b"", 0, 0, 0, 0
while pos < len(data):
    length, tag = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if tag == b"IHDR":
        width, height, depth, kind = struct.unpack(">IIBB", body[:10])
    elif tag == b"IDAT":
        idat += body
    pos += 12 + length
if (width, height) != (1280, 720):
    sys.exit(f"{path}: {width}x{height}, not the game's 1280x720")
if depth != 8 or kind not in (2, 6):
    sys.exit(f"{path}: not 8-bit RGB or RGBA")
bpp = 3 if kind == 2 else 4
stride = width * bpp
raw = zlib.decompress(idat)
previous = bytearray(stride)
colours = Counter()
for y in range(height):
    start = y * (stride + 1)
    kind_of_filter, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
    if kind_of_filter == 1:
        for i in range(bpp, stride):
            row[i] = (row[i] + row[i - bpp]) & 0xFF
    elif kind_of_filter == 2:
        for i in range(stride):
            row[i] = (row[i] + previous[i]) & 0xFF
    elif kind_of_filter == 3:
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind_of_filter == 4:
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
    previous = row
    if y % 4 == 0:
        for x in range(0, width, 4):
            colours[bytes(row[x * bpp:x * bpp + 3])] += 1
samples = sum(colours.values())
share = colours.most_common(1)[0][1] / samples
if len(colours) < 64 or share > 0.9:
    sys.exit(f"{path}: blank ({len(colours)} colours, the commonest on {share:.0%} of it)")
print(f"{path}: 1280x720, {len(colours)} colours")
EOF
}

failed=()
skipped=()
for shot in "${shots[@]}"; do
  read -r name level moment frames play <<<"$shot"
  if [[ ! -f content/templates/$level.json && ! -f content/scenes/$level.json ]]; then
    echo "screenshots: $name skipped: there is no level '$level' (content/templates/$level.json) yet;" \
      "set ${name^^}_LEVEL at the top of scripts/screenshots.sh" >&2
    skipped+=("$name")
    continue
  fi
  if [[ $moment == helicopter ]] && ! grep -qi helicopter "content/templates/$level.json" 2>/dev/null; then
    echo "screenshots: $name skipped: the level '$level' has no helicopter;" \
      "set ${name^^}_LEVEL at the top of scripts/screenshots.sh to one that has" >&2
    skipped+=("$name")
    continue
  fi
  args=(--data "$work/$name" --seed "$SEED" --debug-level "$level"
        --screenshot "$work/$name.png" --screenshot-when "$moment" --frames "$frames")
  [[ $play != none ]] && args+=(--autoplay --autoplay-mode "$play")
  echo "screenshots: $name ($level, at the $moment)"
  if ! xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" "${args[@]}" >"$work/$name.log" 2>&1; then
    echo "screenshots: $name failed:" >&2
    tail -n 20 "$work/$name.log" >&2
    failed+=("$name")
    continue
  fi
  if ! check_picture "$work/$name.png" "$OUT/$name.png"; then
    failed+=("$name")
    continue
  fi
  mv "$work/$name.png" "$OUT/$name.png"
done

if [[ ${#failed[@]} -gt 0 || ${#skipped[@]} -gt 0 ]]; then
  echo "screenshots: failed: ${failed[*]:-none}; skipped: ${skipped[*]:-none}" >&2
  exit 1
fi
echo "screenshots: all in $OUT/"
