#!/usr/bin/env python3
"""Records what real programs send to an 80 x 24 terminal, for the console
mode's comparison with libvterm (console_vterm_test.cpp).

Each program runs on a pseudo-terminal of 80 x 24 with TERM set, LANG=C.UTF-8
and a HOME of its own; the script waits until the program has been quiet for
a while, types the next keys, and so on. Everything the program wrote goes to
NAME.bin; NAME.marks lists the byte offsets at which the program was quiet
(the screens compared), one per line.

    python3 tests/decoders/record_console_streams.py [OUTDIR]

OUTDIR defaults to tests/decoders/console_streams beside this script. Programs
that are not installed are left out (a message says which).
"""
import fcntl
import os
import pty
import select
import shutil
import struct
import sys
import tempfile
import termios
import time

QUIET = 0.6  # seconds without output: the program waits for a key
LIMIT = 15.0  # seconds for one program at most

UTF8_TEXT = "Grüße ┌──┬──┐ │ ● ✓ 日本語 ½ αβγ"

STATUS_LISTING = r"""
printf '\033[0;1;32m●\033[0m ssh.service - OpenBSD Secure Shell server\n'
printf '     Loaded: loaded (/lib/systemd/system/ssh.service; \033[0;1;32menabled\033[0m; preset: \033[0;1;32menabled\033[0m)\n'
printf '     Active: \033[0;1;32mactive (running)\033[0m since Mon 2027-01-04 09:12:01 UTC; 2h 3min ago\n'
printf '       Docs: \033]8;;man:sshd(8)\033\\man:sshd(8)\033]8;;\033\\\n'
printf '   Main PID: 612 (sshd)\n'
printf '      Tasks: 1 (limit: 4915)\n'
printf '     Memory: 5.9M\n'
printf '        CPU: 1.104s\n'
printf '     CGroup: /system.slice/ssh.service\n'
printf '             └─612 "sshd: /usr/sbin/sshd -D [listener] 0 of 10-100 startups"\n'
printf '\n'
printf '\033[0;1;31m×\033[0m board-probe.service - Probe the board’s sensors\n'
printf '     Active: \033[0;1;31mfailed\033[0m (Result: exit-code)\n'
printf '  UNIT                 LOAD   ACTIVE SUB     DESCRIPTION\n'
printf '\033[0;1;39m●\033[0m getty@ttyS0.service  loaded active running Serial Getty on ttyS0\n'
printf '\033[7m lines 1-14/14 (END)\033[27m\n'
"""


def keys(*parts):
    return [p.encode() if isinstance(p, str) else p for p in parts]


# name, TERM, command, keys typed one after another (each after a quiet spell)
PROGRAMS = [
    ("vi", "xterm-256color", ["vi", "-u", "NONE", "-N", "file.txt"],
     keys("i", "hello " + UTF8_TEXT + "\r" + "second line\r\x1b", "gg", "ddp", ":q!\r")),
    ("vi_vt220", "vt220", ["vi", "-u", "NONE", "-N", "file.txt"],
     keys("ihello world\rline two\x1b", "k", ":q!\r")),
    ("nano", "xterm-256color", ["nano", "--ignorercfiles", "notes.txt"],
     keys("first line\r" + UTF8_TEXT + "\r", "\x1b[A", "\x18", "n")),
    ("less", "xterm-256color", ["less", "text.txt"],
     keys(" ", "G", "/line 3\r", "q")),
    ("top", "xterm-256color", ["top", "-d", "4", "-u", "nobody"], keys("q")),
    ("dialog", "xterm-256color",
     ["dialog", "--title", "Board", "--menu", "Choose a boot target:", "15", "50", "4",
      "1", "Linux", "2", "U-Boot shell", "3", "Recovery ─ ✓", "4", "Memory test"],
     keys("\x1bOB", "\x1bOB", "\r")),
    ("dialog_vt220", "vt220",
     ["dialog", "--yesno", "Flash the new image?", "8", "40"], keys("\t", "\r")),
    ("whiptail", "xterm-256color",
     ["whiptail", "--title", "Setup", "--checklist", "Services:", "15", "50", "4",
      "ssh", "Secure shell", "ON", "ntp", "Time", "OFF", "cron", "Jobs", "OFF"],
     keys("\x1bOB", " ", "\t", "\r")),
    ("status", "xterm-256color", ["bash", "-c", STATUS_LISTING], keys()),
]


def run(name, term, argv, typed, home, out):
    if not shutil.which(argv[0]):
        print(f"{name}: {argv[0]} is not installed, left out")
        return
    env = {"TERM": term, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "HOME": home,
           "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "COLUMNS": "80", "LINES": "24"}
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(home)
        os.execvpe(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    data = bytearray()
    marks = []
    pending = list(typed)
    start = time.monotonic()
    last = time.monotonic()
    while time.monotonic() - start < LIMIT:
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
            last = time.monotonic()
            continue
        if time.monotonic() - last >= QUIET:
            if not marks or marks[-1] != len(data):
                marks.append(len(data))
            if not pending:
                break
            os.write(fd, pending.pop(0))
            last = time.monotonic()
    try:
        os.kill(pid, 9)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
    if not marks or marks[-1] != len(data):
        marks.append(len(data))
    with open(os.path.join(out, name + ".bin"), "wb") as f:
        f.write(data)
    with open(os.path.join(out, name + ".marks"), "w") as f:
        f.write("".join(f"{m}\n" for m in marks))
    print(f"{name}: {len(data)} bytes, {len(marks)} screens")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "console_streams")
    os.makedirs(out, exist_ok=True)
    for name, term, argv, typed in PROGRAMS:
        with tempfile.TemporaryDirectory() as home:
            with open(os.path.join(home, "text.txt"), "w") as f:
                for i in range(1, 61):
                    f.write(f"line {i}: {UTF8_TEXT}\n")
            run(name, term, argv, typed, home, out)


if __name__ == "__main__":
    main()
