#!/usr/bin/env python3
"""Prints how fast vantrel-demo's output comes at a few baud rates: the bytes of
its COLOURS answer over the time from its first to its last byte, beside the
line's rate at ten bits a byte. A figure, never a failure.
Usage: python3 bench/demo_pacing.py [build-dir]"""
import os, select, subprocess, sys, termios, time, tty

demo_path = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "build", "vantrel-demo")


def answer(fd, quiet):
    out, first, last = b"", None, time.monotonic()
    while time.monotonic() - last < quiet:
        if select.select([fd], [], [], 0.01)[0]:
            out += os.read(fd, 4096)
            last = time.monotonic()
            first = first or last
    return out, first, last


for baud in (9600, 115200, 460800):
    demo = subprocess.Popen([demo_path, "--baud", str(baud)], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    try:
        fd = os.open(demo.stdout.readline().decode().strip(), os.O_RDWR | os.O_NOCTTY)
        tty.setraw(fd)
        attrs = termios.tcgetattr(fd)
        attrs[2] |= termios.CLOCAL  # a changed line greets, as when a terminal connects
        termios.tcsetattr(fd, termios.TCSANOW, attrs)
        answer(fd, 0.5)
        os.write(fd, b"colours\r")
        out, first, last = answer(fd, 0.5)
        rate = len(out) / (last - first)
        print(f"demo_pacing baud={baud:<7} bytes={len(out)} seconds={last - first:.3f} "
              f"rate={rate:.0f} B/s line={baud // 10} B/s ({100 * rate / (baud // 10):.0f} %)")
        os.close(fd)
    finally:
        demo.terminate()
        demo.wait()
