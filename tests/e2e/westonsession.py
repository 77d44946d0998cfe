"""A private Wayland compositor for end-to-end tests: weston's headless backend with its pixman
renderer, so that its screenshooter can read the picture back.

The session gets a runtime folder of its own (where weston puts its socket), starts weston with
--debug (which lets a client take screenshots) and stops it by its pid at the end; nothing of it
outlives the session.
"""

import glob
import os
import shutil
import subprocess
import tempfile

from x11session import Picture, wait_until


class WestonSession:
    def __init__(self, width=1280, height=1024):
        self.width, self.height = width, height
        self.weston = None
        self.runtime_folder = None

    def __enter__(self):
        try:
            self.runtime_folder = tempfile.mkdtemp(prefix="skribel-wayland-")
            self.socket = "skribel-test"
            self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
            self.env.update(XDG_RUNTIME_DIR=self.runtime_folder, WAYLAND_DISPLAY=self.socket)
            self.log = open(os.path.join(self.runtime_folder, "weston.log"), "w+")
            self.weston = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--use-pixman", "--no-config", f"--socket={self.socket}",
                 f"--width={self.width}", f"--height={self.height}", "--idle-time=0", "--debug"],
                env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
            socket = os.path.join(self.runtime_folder, self.socket)
            self.wait_for(lambda: self.weston.poll() is not None or os.path.exists(socket), "weston did not start")
            if self.weston.poll() is not None:
                raise RuntimeError(f"weston ended at start:\n{self.weston_log()}")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.weston is not None and self.weston.poll() is None:
            self.weston.terminate()
            try:
                self.weston.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.weston.kill()
                self.weston.wait()
        if self.runtime_folder is not None:
            self.log.close()
            shutil.rmtree(self.runtime_folder, ignore_errors=True)

    def weston_log(self):
        self.log.flush()
        with open(self.log.name) as f:
            return f.read()

    @staticmethod
    def wait_for(condition, message, timeout=20.0):
        wait_until(condition, message, timeout)

    def start(self, args, cwd, stderr, **environment):
        """Starts a client of this compositor on Qt's Wayland platform."""
        env = dict(self.env, QT_QPA_PLATFORM="wayland", **environment)
        return subprocess.Popen(args, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=stderr)

    def screenshot(self):
        """The whole output as a Picture, by weston's screenshooter (which writes a PNG into its
        current folder), converted by ImageMagick."""
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, check=True, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            (png,) = [name for name in os.listdir(folder) if name.endswith(".png")]
            ppm = os.path.join(folder, "screen.ppm")
            subprocess.run(["convert", os.path.join(folder, png), "-depth", "8", ppm], check=True)
            return Picture.from_ppm(ppm)


def tools_missing():
    """What these tests need and this machine lacks."""
    tools = [tool for tool in ("weston", "weston-screenshooter", "convert") if shutil.which(tool) is None]
    plugin = glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so")
    return tools + ([] if plugin else ["qt6-wayland"])
