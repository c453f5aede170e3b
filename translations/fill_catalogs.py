#!/usr/bin/env python3
"""Fills the catalogs of one part from its table of words.

    python3 translations/fill_catalogs.py ui      (reads vantrel64_ui_table.py)
    python3 translations/fill_catalogs.py core    (reads vantrel64_core_table.py)

The table's ROWS are (context or "*", English source, German, French). Every
message of translations/vantrel64_<part>_<language>.ts gets its words from
the table and is marked finished; a message the table lacks is listed and
left unfinished, and so is a row of the table no catalog message uses. Run lupdate first (cmake --build build --target
update_translations) so the catalogs hold every text of the sources.
"""
import importlib.util
import pathlib
import sys
import xml.etree.ElementTree as ET

LANGUAGES = ["de", "fr"]  # the table's columns after the source, in this order

here = pathlib.Path(__file__).resolve().parent
part = sys.argv[1]
spec = importlib.util.spec_from_file_location("table", here / f"vantrel64_{part}_table.py")
table = importlib.util.module_from_spec(spec)
spec.loader.exec_module(table)
words = {}
for row in table.ROWS:
    context, source, *translations = row
    if len(translations) != len(LANGUAGES):
        sys.exit(f"row {source!r}: {len(translations)} translations, want {len(LANGUAGES)}")
    words[(context, source)] = dict(zip(LANGUAGES, translations))

missing = 0
used = set()
for column, language in enumerate(LANGUAGES):
    path = here / f"vantrel64_{part}_{language}.ts"
    root = ET.parse(path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            found = words.get((name, source)) or words.get(("*", source))
            translation = message.find("translation")
            if found is None:
                print(f"{path.name}: no words for {name}: {source!r}")
                missing += 1
                continue
            used.add((name, source) if (name, source) in words else ("*", source))
            translation.text = found[language]
            translation.attrib.pop("type", None)
    body = ET.tostring(root, encoding="unicode")
    path.write_text('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n",
                    encoding="utf-8")
for context, source in sorted(set(words) - used):
    print(f"in the table, not in the catalogs: {context}: {source!r}")
    missing += 1
sys.exit(1 if missing else 0)
