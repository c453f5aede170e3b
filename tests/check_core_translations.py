#!/usr/bin/env python3
"""Checks the core's catalogs against the sources; prints every fault and fails.

1. lupdate over the non-window folders finds exactly the texts the catalogs
   hold (a text added to the code and not to the catalogs fails here).
2. Every text is translated: no unfinished or empty translation.
3. A translation keeps its source's pieces: the same %1 ... %9, so no argument
   is lost or invented.

    check_core_translations.py SOURCE_DIR LUPDATE
"""
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(sys.argv[1]).resolve()
LUPDATE = sys.argv[2]
FOLDERS = ["common", "terminal", "graphics", "decoders", "link", "input", "bell", "app"]
PIECE = re.compile(r"%[1-9]")

errors = []


def messages(path):
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        for message in context.iter("message"):
            found[(context.findtext("name"), message.findtext("source"))] = message.find("translation")
    return found


with tempfile.TemporaryDirectory() as temp:
    fresh_path = pathlib.Path(temp) / "fresh.ts"
    subprocess.run([LUPDATE, "-silent", "-locations", "none", "-extensions", "cpp,h", *FOLDERS, "-ts", str(fresh_path)],
                   cwd=ROOT, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    fresh = set(messages(fresh_path))

for language in ("de", "fr"):
    path = ROOT / "translations" / f"vantrel64_core_{language}.ts"
    held = messages(path)
    for key in sorted(fresh - set(held)):
        errors.append(f"{path.name}: lacks {key[0]}: {key[1]!r}")
    for key in sorted(set(held) - fresh):
        errors.append(f"{path.name}: holds a text the sources no longer have: {key[0]}: {key[1]!r}")
    for (context, source), translation in sorted(held.items()):
        text = translation.text if translation is not None else None
        if text is None or text == "" or translation.get("type") in ("unfinished", "vanished", "obsolete"):
            errors.append(f"{path.name}: not translated: {context}: {source!r}")
            continue
        if sorted(set(PIECE.findall(source))) != sorted(set(PIECE.findall(text))):
            errors.append(f"{path.name}: pieces differ: {context}: {source!r} -> {text!r}")

for e in errors:
    print(e)
sys.exit(1 if errors else 0)
