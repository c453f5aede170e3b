# Finds an OPTIONS entry in tests/support/options_menu.txt (the list the
# options menu test holds the window's menu to) and presses the keys that
# select it in a popup menu just opened: OPTIONS (Up from a fresh menu is its
# caption line, then "exit", then OPTIONS), the entry's group, the entry.
# Return is the caller's. Usage: select_options_entry GROUP ENTRY (GROUP
# empty for an entry of OPTIONS itself).
OPTIONS_MENU_LIST=$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)/options_menu.txt

# The Down presses from a group's first entry (or OPTIONS' first) to ENTRY.
options_entry_downs() {
  python3 - "$OPTIONS_MENU_LIST" "$1" "$2" <<'PY'
import re, sys
path, group, entry = sys.argv[1:4]
lines = [l.rstrip("\n") for l in open(path, encoding="utf-8")
         if l.strip() and not l.startswith("#")]

def caption(line):
    text = line.strip().lstrip("~")
    text = re.sub(r"^(\[[ x]\]|\([ o]\)) ", "", text)
    return text[:-2] if text.endswith(" >") else text

def downs(level_lines, target):
    # Separators are skipped; a hidden entry stands where the one above it is.
    n = -1
    for line in level_lines:
        text = line.strip()
        if text == "-":
            continue
        if not text.startswith("~"):
            n += 1
        if caption(line) == target:
            return max(n, 0)
    sys.exit("no entry %r in %s" % (target, path))

top = [l for l in lines if not l.startswith(" ")]
if not group:
    print(downs(top, entry))
    sys.exit()
first = downs(top, group)
start = next(i for i, l in enumerate(lines) if not l.startswith(" ") and caption(l) == group)
inner = []
for line in lines[start + 1:]:
    if not line.startswith("  "):
        break
    if not line.startswith("    "):
        inner.append(line)
second = downs(inner, entry)
print(first)
print(second)
PY
}

# Presses Down n times.
press_down() {
  local n=$1
  while ((n-- > 0)); do xdotool key Down; done
}

select_options_entry() {
  local counts
  mapfile -t counts < <(options_entry_downs "$1" "$2")
  if ((${#counts[@]} == 0)); then
    echo "FAIL: no OPTIONS entry \"$2\" in \"$1\"" >&2
    return 1
  fi
  xdotool key Up Up Up Right
  sleep 0.4
  press_down "${counts[0]}"
  if [[ -n $1 ]]; then
    sleep 0.2
    xdotool key Right
    sleep 0.4
    press_down "${counts[1]}"
  fi
  sleep 0.3
}
