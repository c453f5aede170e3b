#!/usr/bin/env python3
"""Checks the source tree's structure rules; prints every breach and fails.

1. A folder includes only itself and the folders below it in the layering
   (ui, app, bell, input, link, decoders, graphics, terminal, common, top to
   bottom).
2. No unit outside ui/ includes a QtWidgets header, and ui/ is exactly the
   window library vantrel_ui.
3. demo/ (a program of its own) includes nothing of the other folders.
4. No two units include each other (a unit is a header and its source).
5. The README's layout table names every source folder, in the layering's
   order, and every file its "where things live" table names exists.
6. Every state record a header declares (`extern`, not const) is reset by
   ResetAllRecords() in app/all_records.cpp.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
LAYERS = ["common", "terminal", "graphics", "decoders", "link", "input", "bell", "app", "ui"]
RANK = {name: i for i, name in enumerate(LAYERS)}
WIDGET_HEADERS = re.compile(
    r"#include\s*<(QtWidgets/.*|QApplication|QWidget|QDialog|QLabel|QMenu|QMessageBox|"
    r"QComboBox|QPushButton|QCheckBox|QSpinBox|QFileDialog|QFontDialog|QPlainTextEdit|"
    r"QVBoxLayout|QHBoxLayout|QGridLayout|QLineEdit|QFrame|QActionGroup|QAction|QToolTip|"
    r"QScrollBar|QTextEdit|QListWidget|QTableWidget|QSplitter|QStyle|QShortcut|QMainWindow)>")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
EXTERN = re.compile(r"^extern\s+(?!const\b)[^;()]*?\b([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*;", re.M)

errors = []
sources = [p for layer in LAYERS for p in (ROOT / layer).rglob("*") if p.suffix in (".h", ".cpp")]


def unit_of(rel):
    """A unit's name: its path without the extension (x.h and x.cpp are one)."""
    return str(rel.with_suffix(""))


unit_includes = {}
for path in sources:
    rel = path.relative_to(ROOT)
    folder = rel.parts[0]
    text = path.read_text(errors="replace")
    for target in INCLUDE.findall(text):
        top = target.split("/")[0]
        if top in RANK and RANK[top] > RANK[folder]:
            errors.append(f"{rel}: includes {top}/, which lies above {folder}/")
        if "/" in target:
            unit_includes.setdefault(unit_of(rel), set()).add(unit_of(pathlib.Path(target)))
    if folder != "ui" and WIDGET_HEADERS.search(text):
        errors.append(f"{rel}: includes a QtWidgets header outside ui/")

for unit, targets in sorted(unit_includes.items()):
    for other in sorted(targets):
        if other != unit and other < unit and unit in unit_includes.get(other, set()):
            errors.append(f"{unit} and {other} include each other")

for path in (ROOT / "demo").rglob("*"):
    if path.suffix not in (".h", ".cpp"):
        continue
    for target in INCLUDE.findall(path.read_text(errors="replace")):
        if target.split("/")[0] in RANK:
            errors.append(f"{path.relative_to(ROOT)}: the demo device includes {target}")

cmake = (ROOT / "CMakeLists.txt").read_text()
ui_lib = re.search(r"add_library\(vantrel_ui STATIC(.*?)\)", cmake, re.S)
listed = set(ui_lib.group(1).split() if ui_lib else [])
for name in sorted(listed):
    if not name.startswith("ui/"):
        errors.append(f"{name}: the window library lists a file outside ui/")
for path in sorted((ROOT / "ui").glob("*.cpp")):
    name = str(path.relative_to(ROOT))
    if name != "ui/main.cpp" and name not in listed:
        errors.append(f"{name}: a file of ui/ is missing from the window library")
core = re.search(r"add_library\(vantrel_core STATIC(.*?)\)", cmake, re.S)
for name in (core.group(1).split() if core else []):
    if name.startswith("ui/"):
        errors.append(f"{name}: a window unit is listed in the core library")

readme = (ROOT / "README.md").read_text()
layout = readme[readme.find("## Layout"):readme.find("### Where things live")]
listed_folders = re.findall(r"^\| `([a-z_]+)/` \|", layout, re.M)
layered = [f for f in listed_folders if f in RANK]
if layered != list(reversed(LAYERS)):
    errors.append(f"README layout table lists {layered}, the layering is {list(reversed(LAYERS))}")
where = readme[readme.find("### Where things live"):]
where = where[:where.find("\n## ")]
for name in sorted(set(re.findall(r"`((?:[a-z_]+/)+[a-z_]+\.(?:cpp|h))`", where))):
    if not (ROOT / name).exists():
        errors.append(f"README names {name}, which does not exist")

reset = (ROOT / "app" / "all_records.cpp").read_text()
for path in sources:
    if path.suffix != ".h":
        continue
    for name, _ in EXTERN.findall(path.read_text(errors="replace")):
        if not re.search(rf"\b{re.escape(name)}\b", reset):
            errors.append(f"{path.relative_to(ROOT)}: record {name} is not reset by ResetAllRecords")

for e in errors:
    print(e)
print(f"{len(sources)} files checked, {len(errors)} breaches")
sys.exit(1 if errors else 0)
