"""Plays the game through its real window: an Xvfb server, the game in it, xdotool for the mouse and
the keyboard, and the game's live widget dump (--dump-ui) to see what is on screen.

Every wait has a limit; one that runs out raises StepFailed after saving a screenshot of the window,
the last widget dump and the tail of the game's log in the output folder.
"""

import ctypes
import ctypes.util
import json
import os
import shutil
import signal
import struct
import subprocess
import time
import zlib

DUMP_EVERY_FRAMES = 5


class StepFailed(Exception):
    pass


class Widget:
    def __init__(self, raw):
        self.path = raw["path"]
        self.type = raw["type"]
        self.x, self.y, self.w, self.h = raw["rect"]
        self.alpha = raw["alpha"]
        self.interactable = raw["interactable"]
        self.text = raw.get("text")

    @property
    def name(self):
        return self.path.rsplit("/", 1)[-1]

    @property
    def centre(self):
        return self.x + self.w / 2, self.y + self.h / 2

    def __repr__(self):
        return "%s %s [%g %g %g %g] a=%g%s%s" % (self.type, self.path, self.x, self.y, self.w, self.h, self.alpha,
                                               " I" if self.interactable else "",
                                               " %r" % self.text if self.text is not None else "")


class Screen:
    """One widget dump: the tree as the game saw it on one frame."""

    def __init__(self, raw):
        self.frame = raw["frame"]
        self.widgets = [Widget(w) for w in raw["widgets"]]

    def all(self, under=None, name=None, type=None, text=None, shown=True):
        out = []
        for w in self.widgets:
            if under is not None and not ("/" + under + "/") in ("/" + w.path):
                continue
            if name is not None and w.name != name:
                continue
            if type is not None and w.type != type:
                continue
            if text is not None and w.text != text:
                continue
            if shown and (w.alpha < 0.05 and not w.interactable or w.w <= 0 or w.h <= 0):
                continue
            out.append(w)
        return out

    def find(self, **kw):
        found = self.all(**kw)
        return found[0] if found else None

    def has(self, path_part):
        """A node whose path holds path_part as a whole segment run (e.g. "Dialogs/LevelFailed")."""
        return any(("/" + path_part + "/") in ("/" + w.path + "/") for w in self.widgets)

    def dialogs(self):
        """The open dialogs, bottom first: the direct children of the dialog layer but its shade."""
        names = []
        for w in self.widgets:
            parts = w.path.split("/")
            if len(parts) == 3 and parts[:2] == ["CanvasUI", "Dialogs"] and parts[2] != "Shade":
                names.append(parts[2])
        return names

    def text_of(self, path):
        for w in self.widgets:
            if w.path == path:
                return w.text
        return None

    def describe(self):
        return "\n".join("  %r" % w for w in self.widgets)


class DumpReader:
    """Follows the dump file as the game appends to it and keeps the newest complete line."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.pending = b""
        self.latest = None
        self.seen = []  # (frame, wall time) of the last few dumps, for the game's frame rate

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:
            return self.latest
        if not data:
            return self.latest
        self.offset += len(data)
        self.pending += data
        lines = self.pending.split(b"\n")
        self.pending = lines.pop()
        for line in reversed(lines):
            if line.strip():
                self.latest = Screen(json.loads(line))
                self.seen = (self.seen + [(self.latest.frame, time.time())])[-8:]
                break
        return self.latest

    def frame_seconds(self):
        """Wall seconds per game frame lately (1/60 until two dumps have been seen)."""
        if len(self.seen) < 2 or self.seen[-1][0] <= self.seen[0][0]:
            return 1.0 / 60.0
        return (self.seen[-1][1] - self.seen[0][1]) / (self.seen[-1][0] - self.seen[0][0])


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def write_png(path, width, height, rows):
    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def capture(display, window):
    """The window's pixels from the X server as (width, height, RGB rows), or None. libX11 is there
    for SDL, so no screenshot tool is needed."""
    lib = ctypes.util.find_library("X11")
    if not lib:
        return None
    x = ctypes.CDLL(lib)
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XFree.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        return None
    try:
        attrs = (ctypes.c_int * 64)()  # XWindowAttributes begins with x, y, width, height
        if not x.XGetWindowAttributes(dpy, window, attrs):
            return None
        w, h = attrs[2], attrs[3]
        img = x.XGetImage(dpy, window, 0, 0, w, h, 0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
        if not img:
            return None
        im = img.contents
        if im.bits_per_pixel != 32:
            return None
        buf = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        rows = []
        for y in range(im.height):
            line = buf[y * im.bytes_per_line: y * im.bytes_per_line + im.width * 4]
            # BGRX in memory on a little-endian 24-bit visual.
            rgb = bytearray(im.width * 3)
            rgb[0::3] = line[2::4]
            rgb[1::3] = line[1::4]
            rgb[2::3] = line[0::4]
            rows.append(bytes(rgb))
        picture = im.width, im.height, rows
        x.XFree(im.data)
        x.XFree(img)
        return picture
    finally:
        x.XCloseDisplay(dpy)


def mean_colour(picture, rect):
    """The mean RGB of a window rectangle (x, y, w, h) of a captured picture."""
    width, height, rows = picture
    x0, y0 = max(0, int(rect[0])), max(0, int(rect[1]))
    x1, y1 = min(width, int(rect[0] + rect[2])), min(height, int(rect[1] + rect[3]))
    total = [0, 0, 0]
    n = 0
    for y in range(y0, y1):
        row = rows[y]
        for c in range(3):
            total[c] += sum(row[x0 * 3 + c: x1 * 3: 3])
        n += x1 - x0
    return tuple(t / max(1, n) for t in total)


class Xvfb:
    def __init__(self, width, height):
        if not shutil.which("Xvfb"):
            raise StepFailed("Xvfb is not installed (scripts/setup.sh installs it)")
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % (width, height),
                                      "-nolisten", "tcp", "-noreset"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.time() + 15
        while time.time() < deadline and not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            self.stop()
            raise StepFailed("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()


class Game:
    """One run of the game in the Xvfb window."""

    def __init__(self, binary, size, data_dir, out_dir, display, name, extra_args=()):
        self.size = size
        self.out_dir = out_dir
        self.display = display
        self.name = name
        self.data_dir = data_dir
        self.dump_path = os.path.join(out_dir, name + "-ui.jsonl")
        self.stdout_path = os.path.join(out_dir, name + "-stdout.txt")
        env = dict(os.environ)
        env["DISPLAY"] = display
        # The game must draw into the Xvfb window and read its input: never the offscreen driver.
        env["SDL_VIDEODRIVER"] = "x11"
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        # The game speaks the system's language; the test reads its English texts.
        env["LC_ALL"] = "en_US.UTF-8"
        env.setdefault("ALSOFT_DRIVERS", "null")
        args = [binary, "--size", "%dx%d" % size, "--data-dir", data_dir, "--dump-ui", self.dump_path,
                "--dump-every", str(DUMP_EVERY_FRAMES)] + list(extra_args)
        self.log = open(self.stdout_path, "w")
        self.proc = subprocess.Popen(args, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.reader = DumpReader(self.dump_path)
        self.window = None
        self.shots = 0
        self.started = time.time()

    # ---- process and window ----------------------------------------------------------------

    def alive(self):
        return self.proc.poll() is None

    def xdotool(self, *args, check=True):
        env = dict(os.environ, DISPLAY=self.display)
        r = subprocess.run(["xdotool"] + [str(a) for a in args], env=env, capture_output=True, text=True, timeout=60)
        if check and r.returncode != 0:
            raise StepFailed("xdotool %s failed: %s" % (" ".join(map(str, args)), r.stderr.strip()))
        return r.stdout

    def find_window(self, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not self.alive():
                raise StepFailed("the game exited (code %s) before its window showed" % self.proc.returncode)
            out = self.xdotool("search", "--onlyvisible", "--pid", self.proc.pid, check=False).split()
            if out:
                self.window = int(out[-1])
                time.sleep(0.8)  # the window maps before SDL takes input
                return self.window
            time.sleep(0.2)
        raise StepFailed("no game window within %d s" % timeout)

    def quit_by_back_key(self, timeout=10):
        self.xdotool("windowfocus", "--sync", self.window, check=False)
        self.xdotool("key", "--clearmodifiers", "Escape")
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.fail("the game did not quit within %d s of the back key" % timeout)

    def stop(self):
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()

    def game_log(self):
        # The game's own log file is written in blocks; its standard output is current.
        self.log.flush()
        try:
            with open(self.stdout_path, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    # ---- what is on screen -------------------------------------------------------------------

    def screen(self):
        return self.reader.poll()

    def screenshot(self, label):
        self.shots += 1
        path = os.path.join(self.out_dir, "%s-%02d-%s.png" % (self.name, self.shots, label))
        picture = capture(self.display, self.window) if self.window is not None else None
        if picture is None:
            return None
        write_png(path, *picture)
        return path

    def colour_of(self, widget):
        """The mean colour the window shows over a widget's rectangle, or None without a picture."""
        picture = capture(self.display, self.window) if self.window is not None else None
        return mean_colour(picture, (widget.x, widget.y, widget.w, widget.h)) if picture else None

    def fail(self, what):
        shot = self.screenshot("failed") if self.alive() else None
        s = self.reader.latest
        report = [what]
        if not self.alive():
            report.append("the game exited with code %s" % self.proc.returncode)
        report.append("screenshot: %s" % (shot or "none (no window)"))
        if s is not None:
            dump = os.path.join(self.out_dir, "%s-failed-ui.txt" % self.name)
            with open(dump, "w") as f:
                f.write("frame %d\n%s\n" % (s.frame, s.describe()))
            report.append("last widget dump (frame %d): %s; dialogs open: %s" % (s.frame, dump, s.dialogs()))
        tail = self.game_log().splitlines()[-25:]
        report.append("game log tail:\n    " + "\n    ".join(tail))
        raise StepFailed("\n".join(report))

    def wait_for(self, what, predicate, timeout):
        """Polls the dump until predicate(screen) is truthy and returns its value."""
        deadline = time.time() + timeout
        while True:
            if not self.alive():
                self.fail("the game exited while waiting for: " + what)
            s = self.screen()
            if s is not None:
                value = predicate(s)
                if value:
                    return value
            if time.time() >= deadline:
                self.fail("waited %g s for: %s" % (timeout, what))
            time.sleep(0.05)

    def wait_frames(self, n):
        """Lets the game draw n more dumped frames (a settle that follows the game's own clock)."""
        s = self.wait_for("a first widget dump", lambda s: s, 20)
        start = s.frame
        self.wait_for("%d more frames" % n, lambda s: s.frame >= start + n, 10 + n / 10)

    # ---- input ---------------------------------------------------------------------------------

    def click_at(self, x, y):
        # A finger's tap lasts a few frames, however slowly the game draws on a busy machine.
        hold = min(0.8, max(0.15, 3.0 * self.reader.frame_seconds()))
        self.xdotool("mousemove", "--window", self.window, int(x), int(y), "sleep", "%.3f" % hold,
                     "mousedown", 1, "sleep", "%.3f" % hold, "mouseup", 1)

    def click(self, widget):
        x, y = widget.centre
        self.click_at(x, y)

    def drag(self, x, y0, y1, seconds, hold_end=0.15, steps=None):
        """Presses at (x, y0), moves to (x, y1) in even steps over the given time, and lifts."""
        steps = steps or max(8, int(seconds * 60))
        cmd = ["mousemove", "--window", self.window, int(x), int(y0), "sleep", 0.03, "mousedown", 1]
        for i in range(1, steps + 1):
            y = y0 + (y1 - y0) * i / steps
            cmd += ["sleep", "%.4f" % (seconds / steps), "mousemove", "--window", self.window, int(x), int(round(y))]
        cmd += ["sleep", hold_end, "mouseup", 1]
        self.xdotool(*cmd)
