"""A private X server with a window manager for end-to-end tests, and the few X tools they use.

Each session starts its own Xvfb on a free display number and an openbox on it, and stops both
when it ends, so the tests never touch the desktop of whoever runs them. It leaves nothing behind:
the programs get a runtime folder of the session's own, and an X server that was killed (as a test
of a lost display does) leaves its lock file and socket, which the session then removes.
"""

import ctypes
import os
import shutil
import subprocess
import tempfile
import time


def wait_until(condition, message, timeout=20.0):
    """Polls condition until it holds; raises RuntimeError(message) after timeout seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise RuntimeError(message)


class X11Session:
    def __init__(self, width=1280, height=1024):
        self.width, self.height = width, height
        self.processes = []
        self.display = None
        self.xvfb = None
        self.runtime_folder = None

    def __enter__(self):
        try:
            self.display = self._start_xvfb()
            # Qt wants a runtime folder and makes /tmp/runtime-$USER when none is named: name one that goes.
            self.runtime_folder = tempfile.mkdtemp(prefix="skribel-runtime-")
            self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime_folder)
            self.env.pop("QT_QPA_PLATFORM", None)
            self.env.pop("WAYLAND_DISPLAY", None)
            self._start_window_manager()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start_window_manager(self):
        for _ in range(3):
            openbox = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.processes.append(openbox)
            try:
                self._wait(lambda: openbox.poll() is not None or
                           self.run(["wmctrl", "-m"], check=False).returncode == 0, "openbox did not start")
            except RuntimeError:
                continue
            if openbox.poll() is None:
                return
        raise RuntimeError("openbox did not start")

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if self.xvfb is not None:
            self._remove_leftovers(self.xvfb)
        if self.runtime_folder is not None:
            shutil.rmtree(self.runtime_folder, ignore_errors=True)

    @staticmethod
    def _leftovers(number):
        return [f"/tmp/.X{number}-lock", f"/tmp/.X11-unix/X{number}"]

    def _remove_leftovers(self, xvfb):
        """The lock file and socket of the stopped server, when the lock names it: a server that did
        not start because another took the number meanwhile leaves that other's files alone."""
        lock, socket = self._leftovers(xvfb.number)
        try:
            with open(lock) as f:
                owner = int(f.read().strip() or 0)
        except (OSError, ValueError):
            return
        if owner != xvfb.pid:
            return
        for path in (socket, lock):
            try:
                os.remove(path)
            except FileNotFoundError:
                pass

    def _start_xvfb(self):
        for number in range(90, 190):
            if any(os.path.exists(path) for path in self._leftovers(number)):
                continue
            display = f":{number}"
            xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{self.width}x{self.height}x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            xvfb.number = number
            probe = lambda: subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL).returncode == 0
            try:
                self._wait(lambda: xvfb.poll() is not None or probe(), "Xvfb did not start")
            except RuntimeError:
                xvfb.kill()
                xvfb.wait()
                self._remove_leftovers(xvfb)
                continue
            if xvfb.poll() is None:
                self.processes.append(xvfb)
                self.xvfb = xvfb
                return display
        raise RuntimeError("no free X display number")

    @staticmethod
    def _wait(condition, message, timeout=20.0):
        wait_until(condition, message, timeout)

    def run(self, args, check=True, **kwargs):
        return subprocess.run(args, env=self.env, check=check, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, **kwargs)

    def start(self, args, cwd):
        return subprocess.Popen(args, cwd=cwd, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def find_window(self, name, timeout=20.0):
        """The id of the visible window whose title is exactly name."""
        found = []

        def search():
            result = self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"], check=False)
            found[:] = result.stdout.split()
            return bool(found)

        self._wait(search, f"no window named {name}", timeout)
        return found[0]

    def window_geometry(self, window):
        """(x, y, width, height) of the window's client area on the screen."""
        values = {}
        for line in self.run(["xwininfo", "-id", window]).stdout.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def screenshot(self):
        """The whole screen as a Picture."""
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "screen.ppm")
            self.run(["import", "-window", "root", "-depth", "8", path])
            return Picture.from_ppm(path)

    def settled_screenshot(self, rect, condition=lambda shot: True, timeout=30.0):
        """A screenshot once the part rect = (x, y, width, height) of the screen is the same in two
        shots in a row and condition(shot) holds: the program has drawn what it is going to draw."""
        shots = [self.screenshot()]

        def settled():
            shots.append(self.screenshot())
            previous, last = shots[-2:]
            return condition(last) and previous.part(*rect) == last.part(*rect)

        self._wait(settled, "the screen did not settle", timeout)
        return shots[-1]

    def cardinals(self, window, name):
        """The numbers of a window's CARDINAL property (window "root" for the root window)."""
        where = ["-root"] if window == "root" else ["-id", window]
        line = self.run(["xprop", *where, name]).stdout
        if "=" not in line:
            return None
        return [int(v) for v in line.split("=", 1)[1].split(",")]

    def wait_for(self, condition, message, timeout=30.0):
        self._wait(condition, message, timeout)

    def map_state(self, window):
        """"IsViewable", "IsUnMapped" or "IsUnviewable"."""
        for line in self.run(["xwininfo", "-id", window]).stdout.splitlines():
            if line.strip().startswith("Map State:"):
                return line.split(":", 1)[1].strip()
        return None

    def wait_until_still(self, still_for=0.2, timeout=3.0):
        """Waits until the screen has not changed for still_for seconds (the program has drawn what
        the last input asked for) and returns it as a Picture. A blinking text cursor may keep it
        from ever being still: after timeout seconds the latest screen is returned, and the test's
        own checks of its pixels decide."""
        deadline = time.monotonic() + timeout
        shot, since = self.screenshot(), time.monotonic()
        while True:
            time.sleep(0.05)
            next_shot = self.screenshot()
            now = time.monotonic()
            if next_shot.data != shot.data:
                shot, since = next_shot, now
            elif now - since >= still_for:
                return shot
            if now > deadline:
                return shot

    def close_window(self, name):
        """Asks the window manager to close the window, as the close box does."""
        self.run(["wmctrl", "-c", name])


class _XSetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]


class CoverWindow:
    """Another program's window of one colour over the screen part (x, y, width, height): a small
    X client of the test's own, mapped past the window manager so that it lies exactly there.
    Taking it away makes the X server send the windows under it an expose of what it covered."""

    _CW_BACK_PIXEL, _CW_OVERRIDE_REDIRECT = 1 << 1, 1 << 9

    def __init__(self, display, rect, colour=0xFF00FF):
        xlib = ctypes.CDLL("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XDefaultVisual.restype = ctypes.c_void_p
        xlib.XDefaultVisual.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XCreateWindow.restype = ctypes.c_ulong
        xlib.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p,
                                       ctypes.c_ulong, ctypes.POINTER(_XSetWindowAttributes)]
        for name in ("XMapRaised", "XUnmapWindow", "XDestroyWindow"):
            getattr(xlib, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xlib = xlib
        self.connection = xlib.XOpenDisplay(display.encode())
        if not self.connection:
            raise RuntimeError(f"cannot open {display}")
        attributes = _XSetWindowAttributes(background_pixel=colour, override_redirect=1)
        x, y, width, height = rect
        copy_from_parent = 0
        input_output = 1
        self.window = xlib.XCreateWindow(self.connection, xlib.XDefaultRootWindow(self.connection), x, y, width,
                                         height, 0, copy_from_parent, input_output, None,
                                         self._CW_BACK_PIXEL | self._CW_OVERRIDE_REDIRECT, ctypes.byref(attributes))
        xlib.XMapRaised(self.connection, self.window)
        xlib.XSync(self.connection, 0)

    def take_away(self):
        self.xlib.XUnmapWindow(self.connection, self.window)
        self.xlib.XSync(self.connection, 0)

    def close(self):
        self.xlib.XDestroyWindow(self.connection, self.window)
        self.xlib.XCloseDisplay(self.connection)


class Picture:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @staticmethod
    def from_ppm(path):
        with open(path, "rb") as f:
            raw = f.read()
        fields, position = [], 0
        while len(fields) < 4:
            while raw[position:position + 1].isspace():
                position += 1
            if raw[position:position + 1] == b"#":
                position = raw.index(b"\n", position) + 1
                continue
            end = position
            while not raw[end:end + 1].isspace():
                end += 1
            fields.append(raw[position:end])
            position = end
        assert fields[0] == b"P6", fields[0]
        width, height = int(fields[1]), int(fields[2])
        return Picture(width, height, raw[position + 1:position + 1 + width * height * 3])

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.data[offset:offset + 3])

    def part(self, x, y, width, height):
        """The pixels of a rectangle, row by row, as one bytes value."""
        rows = []
        for row in range(y, y + height):
            offset = (row * self.width + x) * 3
            rows.append(self.data[offset:offset + width * 3])
        return b"".join(rows)

    def contains_colour(self, colour, x, y, width, height):
        part = self.part(x, y, width, height)
        wanted = bytes(colour)
        return any(part[i:i + 3] == wanted for i in range(0, len(part), 3))


def tools_missing():
    """The X tools that these tests need and this machine lacks."""
    return [tool for tool in ("Xvfb", "openbox", "xdotool", "wmctrl", "import", "xdpyinfo", "xwininfo", "xprop") if shutil.which(tool) is None]
