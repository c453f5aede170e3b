#!/usr/bin/env python3
"""Fills the catalogs of one part from its table of words.

    python3 translations/fill_catalogs.py ui      (reads vantrel64_ui_table.py)

The table's ROWS are (context or "*", English source, German, French). Every
message of translations/vantrel64_<part>_<language>.ts gets its words from
the table and is marked finished; a message the table lacks is listed and
left unfinished. Run lupdate first (cmake --build build --target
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
            translation.text = found[language]
            translation.attrib.pop("type", None)
    body = ET.tostring(root, encoding="unicode")
    path.write_text('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n",
                    encoding="utf-8")
sys.exit(1 if missing else 0)
