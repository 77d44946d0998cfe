"""The Debian package installed, started as its users start it: unpacked into a throwaway root
(dpkg -x), the launcher started from the menu entry's command on a private X server, as a user who
is not root and cannot write the installed files.

As root (CI) the program runs as the unprivileged uid 65534 through setpriv; as anyone else, the
unpacked tree's write bits are taken away. Each user's list and settings live in their own
~/.local/share/skribel; nothing of the unpacked tree may change.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11session import X11Session, tools_missing  # noqa: E402

PACKAGE_FOLDER = os.environ.get("SKRIBEL_PACKAGE_FOLDER", "")
APP_ID = os.environ.get("SKRIBEL_APP_ID", "")
NOBODY = 65534
WHITE, SILVER, BLACK, RED = (255, 255, 255), (192, 192, 192), (0, 0, 0), (255, 0, 0)


def packages():
    return glob.glob(os.path.join(PACKAGE_FOLDER, "skribel_*.deb")) if PACKAGE_FOLDER else []


def tree_state(root):
    """Every path under root with its kind, size, mode and modification time."""
    state = {}
    for folder, folders, files in os.walk(root):
        for name in folders + files:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            state[path[len(root):]] = (info.st_mode, info.st_size, info.st_mtime_ns)
    return state


@unittest.skipIf(tools_missing() or len(packages()) != 1, f"missing: {tools_missing() or 'the package (scripts/package)'}")
class InstalledPackage(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="skribel-installed-")
        os.chmod(self.root, 0o755)  # the unprivileged user walks through it to the install
        self.system = os.path.join(self.root, "system")
        subprocess.run(["dpkg-deb", "-x", packages()[0], self.system], check=True)
        self.as_other_user = os.getuid() == 0
        if not self.as_other_user:
            subprocess.run(["chmod", "-R", "a-w", self.system], check=True)
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        if self.as_other_user:
            for folder in (self.home, self.runtime):
                os.chown(folder, NOBODY, NOBODY)
        self.x = X11Session().__enter__()

    def tearDown(self):
        self.x.__exit__(None, None, None)
        subprocess.run(["chmod", "-R", "u+w", self.system])
        shutil.rmtree(self.root, ignore_errors=True)

    def menu_command(self):
        """The menu entry's command, its /usr/bin/skribel taken inside the throwaway root."""
        with open(os.path.join(self.system, f"usr/share/applications/{APP_ID}.desktop")) as f:
            (exec_line,) = [line for line in f.read().splitlines() if line.startswith("Exec=")]
        self.assertEqual(exec_line, 'Exec="/usr/bin/skribel" %f')
        return os.path.join(self.system, "usr/bin/skribel")

    def run_until_closed(self, check_picture):
        env = {k: v for k, v in self.x.env.items() if not k.startswith(("XDG_", "SKRIBEL_"))}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime)
        command = [self.menu_command()]
        if self.as_other_user:
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--"] + command
        process = subprocess.Popen(command, cwd=self.home, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            window = self.x.find_window("Skribel")
            left, top, width, height = self.x.window_geometry(window)
            self.assertEqual((width, height), (1073, 784))
            shot = self.x.settled_screenshot((left, top, 791, 765))
            check_picture(lambda x, y: shot.pixel(left + x, top + y))
            self.x.close_window("Skribel")
            _, errors = process.communicate(timeout=20)
        finally:
            if process.poll() is None:
                process.kill()
                process.communicate()
        self.assertEqual(process.returncode, 0, errors)

    def test_each_user_keeps_their_list_and_settings_and_the_installed_files_stay(self):
        before = tree_state(self.system)
        own = os.path.join(self.home, ".local", "share", "skribel")

        # The first run starts from the installed sample list (a boat) in the user's own folder.
        def plane_drawn(pixel):
            self.assertEqual(pixel(100, 420), SILVER)
            self.assertEqual(pixel(100, 400), BLACK)
            self.assertEqual(pixel(500, 650), BLACK)  # below the boat, whose mast stands on the y axis

        self.run_until_closed(plane_drawn)
        self.assertEqual(sorted(os.listdir(own)), ["koord.txt", "settings.ini"])
        with open(os.path.join(self.system, "usr/lib/skribel/koord.txt"), "rb") as f:
            shipped = f.read()
        with open(os.path.join(own, "koord.txt"), "rb") as f:
            self.assertEqual(f.read(), shipped)
        if self.as_other_user:
            self.assertEqual(os.stat(os.path.join(own, "koord.txt")).st_uid, NOBODY)

        # What the user keeps there is what the next run draws, and what it saves again.
        with open(os.path.join(own, "koord.txt"), "wb") as f:
            f.write(b"1;1\r\n3;2\r\n")

        def own_list_drawn(pixel):
            self.assertEqual(pixel(520, 380), RED)
            self.assertEqual(pixel(540, 370), RED)

        self.run_until_closed(own_list_drawn)
        with open(os.path.join(own, "koord.txt"), "rb") as f:
            self.assertEqual(f.read(), b"1;1\r\n3;2\r\n")
        self.assertEqual(tree_state(self.system), before)


if __name__ == "__main__":
    unittest.main()
