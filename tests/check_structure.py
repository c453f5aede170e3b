#!/usr/bin/env python3
"""Checks the source tree's structure rules; prints every breach and fails.

1. A folder includes only itself and the folders below it in the layering
   (app, input, link, decoders, graphics, terminal, common, top to bottom).
2. Units of the core library never include QtWidgets headers.
3. Every state record a header declares (`extern`, not const) is reset by
   ResetAllRecords() in app/all_records.cpp.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
LAYERS = ["common", "terminal", "graphics", "decoders", "link", "input", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
WIDGET_HEADERS = re.compile(
    r"#include\s*<(QtWidgets/.*|QApplication|QWidget|QDialog|QLabel|QMenu|QMessageBox|"
    r"QComboBox|QPushButton|QCheckBox|QSpinBox|QFileDialog|QFontDialog|QPlainTextEdit|"
    r"QVBoxLayout|QHBoxLayout|QGridLayout|QLineEdit|QFrame|QActionGroup)>")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"', re.M)
EXTERN = re.compile(r"^extern\s+(?!const\b)[^;()]*?\b([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*;", re.M)

errors = []
sources = [p for layer in LAYERS for p in (ROOT / layer).rglob("*") if p.suffix in (".h", ".cpp")]

for path in sources:
    rel = path.relative_to(ROOT)
    folder = rel.parts[0]
    text = path.read_text(errors="replace")
    for target in INCLUDE.findall(text):
        if target in RANK and RANK[target] > RANK[folder]:
            errors.append(f"{rel}: includes {target}/, which lies above {folder}/")

cmake = (ROOT / "CMakeLists.txt").read_text()
core = re.search(r"add_library\(vantrel_core STATIC(.*?)\)", cmake, re.S)
for name in (core.group(1).split() if core else []):
    path = ROOT / name
    if path.exists() and WIDGET_HEADERS.search(path.read_text(errors="replace")):
        errors.append(f"{name}: a core unit includes a QtWidgets header")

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
