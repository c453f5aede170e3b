#!/usr/bin/env bash
# Line and block glyphs meet their neighbours' without a seam at scale
# factors 1, 1.5 and 2. A device (a socat pty pair) draws rows of ─ and ═,
# columns of │ and ║, a single and a double box with crossings, runs of
# █ ▀ ▄ ▌ ▐ and a row of bold ─; on the window's pixels, at every device
# pixel around each cell join the line has the thickness it has elsewhere
# along the run and is not broken (no gap, no dim seam, no overlap tick),
# and the blocks are solid.
# Usage: bash box_glyph_joins.sh PATH-TO-Vantrel64   (VANTREL_BUILD_DIR: where the screenshots go)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
SHOT_PREFIX=box_glyph_joins
source "$here/window_session.bash"
enter_window_session 1700x1300 "$@"
command -v socat >/dev/null || { echo "SKIP: socat is not installed"; exit 77; }

# The screen, in code page 437 bytes, the cursor hidden.
{
  printf '\033[?25l\033[2J'
  printf '\033[1;1H'; printf '\xc4%.0s' $(seq 20)
  printf '\033[1;22H'; printf '\xcd%.0s' $(seq 10)
  for r in 2 3 4 5; do printf '\033[%d;1H\xb3 \xba\033[%d;13H\xdb\xdb\xdb\xdb' $r $r; done
  printf '\033[7;1H\xda\xc4\xc4\xc4\xc2\xc4\xc4\xc4\xbf  \xc9\xcd\xcd\xcd\xcb\xcd\xcd\xcd\xbb'
  printf '\033[8;1H\xb3   \xb3   \xb3  \xba   \xba   \xba'
  printf '\033[9;1H\xc3\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xb4  \xcc\xcd\xcd\xcd\xce\xcd\xcd\xcd\xb9'
  printf '\033[10;1H\xb3   \xb3   \xb3  \xba   \xba   \xba'
  printf '\033[11;1H\xc0\xc4\xc4\xc4\xc1\xc4\xc4\xc4\xd9  \xc8\xcd\xcd\xcd\xca\xcd\xcd\xcd\xbc'
  printf '\033[13;1H\xdf\xdf\xdf\xdf\xdf\xdf\xdf\xdf\033[14;1H\xdc\xdc\xdc\xdc\xdc\xdc\xdc\xdc'
  for r in 13 14 15 16; do printf '\033[%d;10H\xdd \xde' $r; done
  printf '\033[18;1H\033[1m'; printf '\xc4%.0s' $(seq 10); printf '\033[0m'  # bold
  printf '\033[20;40H'
} >"$tmp/screen.bin"

# check <picture> <scale>: the joins measured on the screen's pixels; prints
# what it measured and fails with the first join out of line.
check() {
  convert "$1" -colorspace gray -depth 8 "$tmp/shot.pgm"
  python3 - "$tmp/shot.pgm" "$2" <<'PY'
import math, sys

def pgm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]

W, H, px = pgm(sys.argv[1])
s = float(sys.argv[2])
# The logical cell, and the screen's origin below the status line, its gap
# and the frame (2 + 14 + 2 pixels down, 2 across).
cw = round((W / s - 4) / 80)
ch = round((H / s - 20) / 24)
left, top = 2, 18
def dev(v):  # logical to device pixels
    return int(math.floor(v * s + 1e-9))
def g(x, y):
    return px[y * W + x] / 255.0
def xs(col):  # device columns of a cell, 1-based
    return range(dev(left + (col - 1) * cw), dev(left + col * cw))
def ys(row):
    return range(dev(top + (row - 1) * ch), dev(top + row * ch))
problems = []

def run(kind, fixed, first, last):
    """A line through cells first..last along a row (kind 'row': fixed is
    the row) or a column ('column'). Around each join, a fifth of a cell either
    side, every device line across the run has the thickness (sum of
    coverage) of the median one, and it is not broken (its brightest pixel
    near the median's; a glyph's own arms may lie a fraction of a pixel
    higher or lower than the next glyph's, which splits them differently
    between two pixels without changing their thickness)."""
    size = cw if kind == "row" else ch
    band = ys(fixed) if kind == "row" else xs(fixed)
    q = max(2, dev(size / 5))
    origin = left if kind == "row" else top
    samples = []
    for c in range(first, last):
        join = dev(origin + c * size)
        for d in range(join - q, join + q):
            if kind == "row":
                vals = [g(d, y) for y in band]
            else:
                vals = [g(x, d) for x in band]
            samples.append((d, sum(vals), max(vals)))
    thick = sorted(t for _, t, _ in samples)[len(samples) // 2]
    peak = sorted(p for _, _, p in samples)[len(samples) // 2]
    where = f"{kind} {fixed}, cells {first}..{last}"
    if thick < 0.8 or peak < 0.5:
        problems.append(f"{where}: no line drawn (thickness {thick:.2f}, peak {peak:.2f})")
        return
    worst = max(samples, key=lambda t: abs(t[1] / thick - 1))
    broken = min(samples, key=lambda t: t[2])
    ratio = worst[1] / thick
    axis = "x" if kind == "row" else "y"
    print(f"  {where}: thickness {thick:.2f}, from {min(t for _, t, _ in samples) / thick:.3f} "
          f"to {max(t for _, t, _ in samples) / thick:.3f} of it")
    if not 0.97 <= ratio <= 1.03:
        problems.append(f"{where}: thickness {ratio:.3f} of the line's at device {axis} {worst[0]}")
    if broken[2] < 0.7 * peak:
        problems.append(f"{where}: broken at device {axis} {broken[0]} "
                        f"(brightest {broken[2] / peak:.3f} of the line's)")

def solid(what, cols, rows, part):
    """The cells' `part` (a rectangle in fractions of the cell, the glyph's
    solid area less its antialiased inner edge) is full coverage across the
    joins."""
    fx0, fy0, fx1, fy1 = part
    # The device pixels wholly inside (one that straddles the area's edge
    # shows either side).
    x0 = math.ceil((left + (cols[0] - 1 + fx0) * cw) * s - 1e-9)
    y0 = math.ceil((top + (rows[0] - 1 + fy0) * ch) * s - 1e-9)
    x1 = dev(left + (cols[1] - 1 + fx1) * cw)
    y1 = dev(top + (rows[1] - 1 + fy1) * ch)
    darkest = min(g(x, y) for y in range(y0, y1) for x in range(x0, x1))
    print(f"  {what}: darkest {darkest:.3f}")
    if darkest < 0.97:
        problems.append(f"{what}: a seam (darkest {darkest:.3f})")

print(f"scale {s}: cell {cw}x{ch}")
run("row", 1, 1, 20)    # ─
run("row", 1, 22, 31)   # ═
run("column", 1, 2, 5)  # │
run("column", 3, 2, 5)  # ║
for r in (7, 9, 11):    # the single box's rows and the double one's
    run("row", r, 1, 9)
    run("row", r, 12, 20)
for c in (1, 5, 9):     # and their columns
    run("column", c, 7, 11)
    run("column", c + 11, 7, 11)
run("row", 18, 1, 10)   # ─ in bold
solid("█ 13..16 x 2..5", (13, 16), (2, 5), (0, 0, 1, 1))
solid("▀ 1..8", (1, 8), (13, 13), (0, 0, 1, 0.4))
solid("▄ 1..8", (1, 8), (14, 14), (0, 0.6, 1, 1))
solid("▌ rows 13..16", (10, 10), (13, 16), (0, 0, 0.4, 1))
solid("▐ rows 13..16", (12, 12), (13, 16), (0.6, 0, 1, 1))
for p in problems:
    print("FAIL: " + p)
sys.exit(1 if problems else 0)
PY
}

relay=
stop_relay() {
  [[ -n "$relay" ]] || return 0
  kill "$relay" 2>/dev/null || true
  wait "$relay" 2>/dev/null || true
  relay=
}
trap 'stop_relay; window_session_cleanup' EXIT

failed=()  # every scale is measured before the test fails
for scale in 1 1.5 2; do
  socat "pty,raw,echo=0,link=$tmp/ttyV0" "pty,raw,echo=0,link=$tmp/ttyV1" >/dev/null 2>&1 &
  relay=$!
  wait_for "[[ -e $tmp/ttyV0 && -e $tmp/ttyV1 ]]" 50 || fail "socat links did not appear"
  QT_SCALE_FACTOR=$scale "$exe" "$tmp/ttyV0" -b 115200 2>"$tmp/stderr" &
  pid=$!
  win=
  wait_for 'win=$(xdotool search --name "^$tmp/ttyV0" 2>/dev/null | head -1 || true); [[ -n "$win" ]]' 100 ||
    fail "scale $scale: no connected window"
  cat "$tmp/screen.bin" >"$tmp/ttyV1"
  shot=$out/${SHOT_PREFIX}_$scale.png
  # Drawn: the screen area (below the status line, whose clock runs) the
  # same in two pictures in a row, with the last glyph sent (the ▐ of row
  # 16) on it.
  settled() {
    import -window "$win" "$tmp/a.png" 2>/dev/null && import -window "$win" "$shot" 2>/dev/null || return 1
    local w h band last
    read -r w h < <(identify -format '%w %h' "$shot")
    band=$(awk -v w="$w" -v h="$h" -v s="$scale" 'BEGIN {printf "%dx%d+0+%d", w, h - int(18 * s), int(18 * s)}')
    last=$(awk -v w="$w" -v h="$h" -v s="$scale" 'BEGIN {
      cw = int((w / s - 4) / 80 + 0.5); ch = int((h / s - 20) / 24 + 0.5)
      printf "1x1+%d+%d", (2 + 11.8 * cw) * s, (18 + 15.5 * ch) * s }')
    convert "$tmp/a.png" -crop "$band" +repage "$tmp/a_screen.png" &&
      convert "$shot" -crop "$band" +repage "$tmp/b_screen.png" &&
      [[ $(compare -metric AE "$tmp/a_screen.png" "$tmp/b_screen.png" null: 2>&1) == 0 ]] &&
      awk -v v="$(convert "$shot" -crop "$last" +repage -colorspace gray -format '%[fx:maxima]' info:)" \
        'BEGIN {exit !(v >= 0.9)}'
  }
  wait_for settled 150 || fail "scale $scale: the screen was not drawn"
  check "$shot" "$scale" || failed+=("$scale (picture: $shot)")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  stop_relay
  rm -f "$tmp/ttyV0" "$tmp/ttyV1"
done
((${#failed[@]} == 0)) || fail "a line or block glyph does not join at scale ${failed[*]}"
echo "PASS: line and block glyphs join at scale factors 1, 1.5 and 2"
