# A device that runs a file-transfer engine (rx, sz, gkermit ...) on the
# device end of a pseudo-terminal pair, through pipes as a board's firmware
# takes the bytes: no pseudo-terminal flush on this side can eat the
# engine's last answer. Usage: python3 device_engine.py TTY FOLDER ENGINE ARGS...
# Ends with the engine's exit status. With GO_FILE set, what arrives is kept
# until that file appears, then the engine starts with it, and the seconds
# from its start to its end go to FOLDER/engine.seconds (for benchmarks);
# with COMPLETE_FILE and COMPLETE_SIZE too, its end is the moment that file
# holds that many bytes if that comes first (a sender's last answer may be
# lost to its own pseudo-terminal flush, leaving the receiver to time out).
import os, select, subprocess, sys, time, tty

fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
early = b""
go = os.environ.get("GO_FILE")
if go:
    open(os.path.join(sys.argv[2], "engine.ready"), "w").close()
    while not os.path.exists(go):
        ready, _, _ = select.select([fd], [], [], 0.01)
        if ready:
            early += os.read(fd, 65536)
start = time.time()
engine = subprocess.Popen(sys.argv[3:], cwd=sys.argv[2], stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE, stderr=open(os.path.join(sys.argv[2], "engine.log"), "w"))
to_engine, from_engine = engine.stdin.fileno(), engine.stdout.fileno()
os.set_blocking(from_engine, False)
if early:
    os.write(to_engine, early)
open(os.path.join(sys.argv[2], "engine.ready"), "w").close()
complete_file = os.environ.get("COMPLETE_FILE")
complete_size = int(os.environ.get("COMPLETE_SIZE", "0"))
complete_at = None
while True:
    ready, _, _ = select.select([fd, from_engine], [], [], 0.002 if complete_file else 0.5)
    if complete_file and complete_at is None:
        try:
            if os.stat(os.path.join(sys.argv[2], complete_file)).st_size >= complete_size:
                complete_at = time.time()
        except OSError:
            pass
    if fd in ready:
        data = os.read(fd, 65536)
        if data:
            try:
                os.write(to_engine, data)
            except BrokenPipeError:
                pass
    if from_engine in ready:
        data = os.read(from_engine, 65536)
        if not data:
            break
        view = memoryview(data)
        while view:
            n = os.write(fd, view)
            view = view[n:]
status = engine.wait()
if go:
    with open(os.path.join(sys.argv[2], "engine.seconds"), "w") as f:
        f.write("%.3f\n" % ((complete_at or time.time()) - start))
sys.exit(status)
