"""The real program as a screen reader meets it: on a private X server with a session bus of its own,
the accessible tree and the news of status-bar messages and of the keyboard's cross, read from the
accessibility bus (AT-SPI) by tests/e2e/atspi_probe.py."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11session import X11Session, tools_missing  # noqa: E402

EXECUTABLE = os.environ.get("SKRIBEL_EXECUTABLE", "")
PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_probe.py")
DEBIAN_PYTHON = "/usr/bin/python3"


def probe_missing():
    """What the accessibility bus needs and this machine lacks."""
    missing = [tool for tool in ("dbus-daemon",) if shutil.which(tool) is None]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi2-core")
    if not os.path.exists(DEBIAN_PYTHON) or subprocess.run(
            [DEBIAN_PYTHON, "-c", "import pyatspi"], capture_output=True).returncode != 0:
        missing.append("python3-pyatspi")
    return missing


@unittest.skipIf(tools_missing() or probe_missing() or not EXECUTABLE,
                 f"missing: {tools_missing() or probe_missing() or 'SKRIBEL_EXECUTABLE'}")
class ScreenReader(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="skribel-a11y-")
        program_folder = os.path.join(self.root, "program")
        os.makedirs(program_folder)
        shutil.copy(EXECUTABLE, program_folder)
        with open(os.path.join(program_folder, "koord.txt"), "wb") as f:
            f.write(b"1;1\r\n3;2\r\n")
        self.x = X11Session().__enter__()
        # A session bus of the test's own, where the accessibility bus starts when first asked for.
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, text=True)
        self.x.env.update(DBUS_SESSION_BUS_ADDRESS=self.bus.stdout.readline().strip(), XDG_STATE_HOME=os.path.join(self.root, "state"),
                          QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = self.x.start([os.path.join(program_folder, "skribel")], cwd=self.root)
        self.window = self.x.find_window("Skribel")
        self.x.wait_until_still()

    def tearDown(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.communicate(timeout=20)
        self.x.__exit__(None, None, None)
        # The accessibility bus and its registry, which the bus started, end with it.
        self.bus.terminate()
        self.bus.communicate(timeout=20)
        shutil.rmtree(self.root, ignore_errors=True)

    def probe(self, *args, **kwargs):
        return subprocess.Popen([DEBIAN_PYTHON, PROBE, *args], env=self.x.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, **kwargs)

    def test_the_tree_names_and_describes_the_controls_and_the_picture(self):
        out, errors = self.probe("tree").communicate(timeout=60)
        accessibles = {(a["role"], a["name"]): a["description"] for a in map(json.loads, out.splitlines())}
        for role, name in (("text", "Список координат"), ("text", "Центр X"), ("text", "Центр Y"),
                           ("text", "Пикселей на  единицу координаты"), ("push button", "Нарисовать"),
                           ("check box", "Автоцентровка")):
            self.assertIn((role, name), accessibles, errors)
            self.assertNotEqual(accessibles[(role, name)], "", name)
        self.assertEqual(accessibles.get(("image", "Рисунок")),
                         "Начало координат: (500; 400), пикселей на единицу: 20, фигур: 1", errors)

    def test_status_messages_and_the_cross_are_told_as_they_change(self):
        listener = self.probe("events", "6")
        self.assertEqual(listener.stdout.readline().strip(), "ready", listener.stderr.read() if listener.poll() else "")
        time.sleep(0.5)
        self.x.run(["xdotool", "windowactivate", "--sync", self.window])
        for key in ("F6", "Right", "Up", "Escape"):
            self.x.run(["xdotool", "key", key])
            time.sleep(0.3)
        out, _ = listener.communicate(timeout=30)
        heard = [json.loads(line) for line in out.splitlines()]
        status = [e["name"] for e in heard if e["role"] == "status bar" and e["type"].endswith("accessible-name")]
        # The cross starts at the list's last point; its coordinates go with the pointing.
        self.assertEqual([m for i, m in enumerate(status) if i == 0 or status[i - 1] != m],
                         ["x = 3; y = 2", "x = 4; y = 2", "x = 4; y = 3", ""], heard)
        self.assertIn(("focus:", "image", "Рисунок"), [(e["type"], e["role"], e["name"]) for e in heard])
        described = [e["description"] for e in heard if e["role"] == "image" and e["type"].endswith("accessible-description")]
        self.assertIn("Крест: x = 4; y = 3. Начало координат: (500; 400), пикселей на единицу: 20, фигур: 1", described)


if __name__ == "__main__":
    unittest.main()
