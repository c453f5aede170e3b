#!/usr/bin/env python3
"""Checks every catalog in translations/: no message left unfinished, none
vanished or obsolete, each translation keeping its source's pieces (the same
%1 ... %9, so no argument is lost or invented), and lupdate run over the
catalog's folders into a copy finds no message the catalog lacks and none it
holds in vain.

    check_translations.py SOURCE_DIR LUPDATE

A catalog vantrel64_<part>_<language>.ts covers the folders of its part: ui/
for "ui", the libraries below it for "core".
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PIECE = re.compile(r"%[1-9]")
FOLDERS = {
    "ui": ["ui"],
    "core": ["common", "terminal", "graphics", "decoders", "link", "input", "bell", "app"],
}


def messages(path):
    """(context, source, disambiguation) -> translation element, for every message."""
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            key = (name, message.findtext("source"), message.findtext("comment"))
            found[key] = message.find("translation")
    return found


def translated(translation):
    if translation is None:
        return False
    forms = translation.findall("numerusform")
    texts = [f.text for f in forms] if forms else [translation.text]
    return all(t for t in texts)


def check(source_dir, lupdate, catalog):
    problems = []
    part = catalog.stem.split("_")[1] if catalog.stem.count("_") >= 2 else ""
    if part not in FOLDERS:
        return [f"{catalog.name}: not vantrel64_<part>_<language>.ts with a part of {sorted(FOLDERS)}"]
    for key, translation in messages(catalog).items():
        kind = translation.get("type") if translation is not None else "missing"
        if kind in ("unfinished", "vanished", "obsolete", "missing") or not translated(translation):
            problems.append(f"{catalog.name}: {kind or 'empty'}: {key[0]}: {key[1]!r}")
            continue
        forms = translation.findall("numerusform") or [translation]
        for form in forms:
            if set(PIECE.findall(key[1])) != set(PIECE.findall(form.text)):
                problems.append(f"{catalog.name}: pieces differ: {key[0]}: {key[1]!r} -> {form.text!r}")
    with tempfile.TemporaryDirectory() as temp:
        copy = pathlib.Path(temp) / catalog.name
        shutil.copy(catalog, copy)
        run = subprocess.run(
            [lupdate, "-silent", "-locations", "none", "-no-obsolete", "-I", str(source_dir)]
            + [str(source_dir / f) for f in FOLDERS[part] if (source_dir / f).is_dir()]
            + ["-ts", str(copy)],
            capture_output=True, text=True)
        if run.returncode != 0:
            return problems + [f"{catalog.name}: lupdate failed: {run.stderr.strip()}"]
        before, after = messages(catalog), messages(copy)
        for key in sorted(set(after) - set(before), key=str):
            problems.append(f"{catalog.name}: new in the sources, not in the catalog: "
                            f"{key[0]}: {key[1]!r}")
        for key in sorted(set(before) - set(after), key=str):
            problems.append(f"{catalog.name}: no longer in the sources: {key[0]}: {key[1]!r}")
    return problems


def main():
    source_dir = pathlib.Path(sys.argv[1]).resolve()
    lupdate = sys.argv[2]
    catalogs = sorted((source_dir / "translations").glob("*.ts"))
    if not catalogs:
        print("no catalogs in translations/")
        return 1
    problems = []
    for catalog in catalogs:
        problems += check(source_dir, lupdate, catalog)
    for p in problems:
        print(p)
    print(f"{len(catalogs)} catalogs checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
