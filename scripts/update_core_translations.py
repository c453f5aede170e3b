#!/usr/bin/env python3
"""Makes the core's German and French catalogs anew.

lupdate gathers the texts of the non-window folders into
translations/vantrel64_core_{de,fr}.ts; the translations then come from the
table in translations/vantrel64_core_table.py. A text that the sources have and the table
lacks (or the other way round) is named and fails the run, so the catalogs are
always complete.

    python3 scripts/update_core_translations.py [--no-lupdate]
"""
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ["common", "terminal", "graphics", "decoders", "link", "input", "bell", "app"]
LANGUAGES = {"de": 2, "fr": 3}  # the table's column of each language
LUPDATE = "/usr/lib/qt6/bin/lupdate"

sys.path.insert(0, str(ROOT / "translations"))
from vantrel64_core_table import ROWS  # noqa: E402


def catalog(language):
    return ROOT / "translations" / f"vantrel64_core_{language}.ts"


def run_lupdate(language):
    subprocess.run([LUPDATE, "-silent", "-locations", "none", "-no-obsolete", "-source-language", "en",
                    "-target-language", language, "-extensions", "cpp,h", *FOLDERS,
                    "-ts", str(catalog(language))], cwd=ROOT, check=True)


def fill(language, column):
    table = {(row[0], row[1]): row[column] for row in ROWS}
    tree = ET.parse(catalog(language))
    missing, used = [], set()
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            text = table.get((name, source))
            if text is None:
                missing.append(f"{name}: {source!r}")
                continue
            used.add((name, source))
            translation.text = text
            translation.attrib.pop("type", None)
    unused = [f"{c}: {s!r}" for (c, s) in table if (c, s) not in used]
    ET.indent(tree, space="    ")
    body = ET.tostring(tree.getroot(), encoding="unicode")
    catalog(language).write_text('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' +
                                 body + "\n", encoding="utf-8")
    return missing, unused


def main():
    failed = False
    for language, column in LANGUAGES.items():
        if "--no-lupdate" not in sys.argv:
            run_lupdate(language)
        missing, unused = fill(language, column)
        for m in missing:
            print(f"{language}: not in the table: {m}", file=sys.stderr)
        for u in unused:
            print(f"{language}: in the table, not in the sources: {u}", file=sys.stderr)
        failed = failed or bool(missing or unused)
        print(f"{catalog(language).name}: {len(ROWS) - len(unused)} texts translated")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
