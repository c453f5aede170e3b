#!/usr/bin/python3
"""Prints the name of every object that takes the focus on the session's
accessibility bus (a popup menu's entries as the keys move through them),
one line each, until SECONDS have passed or the file STOP exists.

    accessible_focus.py SECONDS STOP-FILE
"""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

seconds, stop = float(sys.argv[1]), sys.argv[2]
end = time.monotonic() + seconds


def on_focus(event):
    if event.detail1:
        print(event.source.name, flush=True)


def tick():
    if time.monotonic() > end or os.path.exists(stop):
        pyatspi.Registry.stop()
        return False
    return True


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
GLib.timeout_add(50, tick)
print("listening", flush=True)
pyatspi.Registry.start()
