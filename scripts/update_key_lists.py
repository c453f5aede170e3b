#!/usr/bin/env python3
"""Writes the key table's lists into the manual page's KEYS section and the
README's Keys section, after a row was added to input/key_table.cpp.

Usage: python3 scripts/update_key_lists.py [BUILD_DIR]   (default: build)

Runs the key table's document tests, which write the lists they expect into
the build folder, and puts those lists in place of the old ones: in
packaging/Vantrel64.1 from the first .SS after .SH KEYS to the next .SH, in
README.md from the first ### after "## Keys" to the next "## ".
"""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()

subprocess.run(["cmake", "--build", str(BUILD), "--target", "test_input"], check=True)
subprocess.run([str(BUILD / "tests" / "test_input"), "--gtest_filter=KeyTableDocuments.*"],
               env={"QT_QPA_PLATFORM": "offscreen"}, stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL)


def splice(path, section, start, end, generated):
    text = path.read_text()
    at = text.index(section)
    first = text.index("\n" + start, at) + 1
    stop = text.find("\n" + end, first)
    rest = text[stop + 1:] if stop >= 0 else ""
    joint = "\n" if path.suffix == ".md" and rest else ""
    path.write_text(text[:first] + generated + joint + rest)
    print(f"{path.relative_to(ROOT)}: key list written")


splice(ROOT / "packaging" / "Vantrel64.1", "\n.SH KEYS\n", ".SS ", ".SH ",
       (BUILD / "keys_section.1").read_text())
splice(ROOT / "README.md", "\n## Keys\n", "### ", "## ", (BUILD / "keys_section.md").read_text())
