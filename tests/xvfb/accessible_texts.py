#!/usr/bin/python3
"""Prints every accessible object of the running programs on the session's
accessibility bus, one "role<TAB>name" line each (the texts a screen reader
would read: menu entries, buttons, labels, window titles).

    accessible_texts.py [APPLICATION-NAME]
"""
import sys

import pyatspi


def walk(accessible, lines, depth=0):
    if accessible is None or depth > 40:
        return
    try:
        lines.append(f"{accessible.getRoleName()}\t{accessible.name}")
        for i in range(min(accessible.childCount, 2000)):
            walk(accessible.getChildAtIndex(i), lines, depth + 1)
    except Exception:  # an object gone meanwhile: the rest is still read
        pass


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else None
    desktop = pyatspi.Registry.getDesktop(0)
    lines = []
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is not None and (wanted is None or application.name == wanted):
            walk(application, lines)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
