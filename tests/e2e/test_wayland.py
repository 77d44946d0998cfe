"""The real program on Wayland: weston's headless compositor, Qt's Wayland platform, no X server.

The compositor places the window and draws its frame (Qt's own decoration), so the picture is found
on the screen by its axes, not at a known place. Input cannot be sent to a headless weston, so the
list comes from the program folder; SIGTERM then ends the run as the close box does.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from westonsession import WestonSession, tools_missing  # noqa: E402

EXECUTABLE = os.environ.get("SKRIBEL_EXECUTABLE", "")
APP_ID = os.environ.get("SKRIBEL_APP_ID", "")
SIGTERM_BIT = 1 << (signal.SIGTERM - 1)
WHITE, SILVER, BLACK, RED = (255, 255, 255), (192, 192, 192), (0, 0, 0), (255, 0, 0)
SETTINGS_97 = (b"[Form1]\r\nFormVersion=0\r\nleCX_Text=500\r\nleCY_Text=400\r\nleP1_Text=20\r\n"
               b"CheckBoxCnt_Checked=FALSE\r\n\r\n")


def axes_crossing(shot):
    """(x, y) on the screen where the picture's axes cross, or None before they are drawn: the x axis
    is the first row with 600 black pixels in a row, the y axis the one black column of the row 210
    pixels above it (between two ticks)."""
    run = b"\x00" * 3 * 600
    row = next((y for y in range(210, shot.height) if run in shot.part(0, y, shot.width, 1)), None)
    if row is None:
        return None
    columns = [x for x in range(shot.width) if shot.pixel(x, row - 210) == BLACK]
    return (columns[0], row) if len(columns) == 1 else None


@unittest.skipIf(tools_missing() or not EXECUTABLE, f"missing: {tools_missing() or 'SKRIBEL_EXECUTABLE'}")
class OnWayland(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="skribel-wayland-e2e-")
        self.program_folder = os.path.join(self.root, "program")
        self.current_folder = os.path.join(self.root, "current")
        os.makedirs(self.program_folder)
        os.makedirs(self.current_folder)
        shutil.copy(EXECUTABLE, self.program_folder)
        self.session = WestonSession().__enter__()

    def tearDown(self):
        self.session.__exit__(None, None, None)
        shutil.rmtree(self.root, ignore_errors=True)

    def wait_for_sigterm_handler(self, process):
        """The program catches SIGTERM once its window is built and its list loaded."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            self.assertIsNone(process.poll(), "the program ended early")
            with open(f"/proc/{process.pid}/status") as f:
                caught = next(int(line.split()[1], 16) for line in f if line.startswith("SigCgt:"))
            if caught & SIGTERM_BIT:
                return
            time.sleep(0.05)
        self.fail("the program did not come up")

    def drawn_screen(self, condition, timeout=30.0):
        """A screenshot once condition(shot) holds: the program has drawn its picture."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.session.screenshot()
            if condition(shot):
                return shot
            if time.monotonic() > deadline:
                return shot
            time.sleep(0.2)

    def test_it_starts_on_wayland_draws_the_list_and_saves_it_on_sigterm(self):
        with open(os.path.join(self.program_folder, "koord.txt"), "wb") as f:
            f.write(b"1;1\r\n3;2\r\n")
        protocol_log = os.path.join(self.root, "wayland.log")
        with open(protocol_log, "wb") as log:
            # WAYLAND_DEBUG makes the client log every request it sends: the log shows what it asked for.
            process = self.session.start([os.path.join(self.program_folder, "skribel")], self.current_folder,
                                         stderr=log, WAYLAND_DEBUG="client",
                                         XDG_STATE_HOME=os.path.join(self.root, "state"))
        try:
            self.wait_for_sigterm_handler(process)

            def red_line_drawn(shot):
                crossing = axes_crossing(shot)
                return crossing is not None and shot.pixel(crossing[0] + 20, crossing[1] - 20) == RED

            shot = self.drawn_screen(red_line_drawn)
            crossing = axes_crossing(shot)
            self.assertIsNotNone(crossing, "no plane on the screen")
            x, y = crossing
            # The plane at origin 500, 400 and 20 pixels a unit, and 1;1 to 3;2 in red, end excluded.
            self.assertEqual(shot.pixel(x - 400, y + 20), SILVER)   # a grid row
            self.assertEqual(shot.pixel(x - 400, y), BLACK)        # the x axis
            self.assertEqual(shot.pixel(x, y - 300), BLACK)        # the y axis
            self.assertEqual(shot.pixel(x + 10, y + 10), WHITE)    # between grid lines
            self.assertEqual(shot.pixel(x + 20, y - 20), RED)      # 1;1
            self.assertEqual(shot.pixel(x + 40, y - 30), RED)      # halfway to 3;2
            self.assertNotEqual(shot.pixel(x + 60, y - 40), RED)   # 3;2 itself
            # The drawing area's left edge is the client's: column 0 of the plane is white paper or grid.
            self.assertIn(shot.pixel(x - 500, y + 10), (WHITE, SILVER))

            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(timeout=20), 0)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

        with open(protocol_log, "rb") as f:
            requests = f.read().decode(errors="replace")
        # Only the requests: the full log would drown a failure's message.
        requests = "\n".join(line for line in requests.splitlines() if " -> " in line)
        for request in (f'set_app_id("{APP_ID}")', 'set_title("Skribel")'):
            self.assertTrue(request in requests, f"the client never sent {request}")
        # The client area has the window's designed size, inside the frame that Qt draws itself.
        self.assertRegex(requests, r"wl_region@\d+\.add\(\d+, \d+, 1073, 784\)")
        with open(os.path.join(self.current_folder, "koord.txt"), "rb") as f:
            self.assertEqual(f.read(), b"1;1\r\n3;2\r\n")
        with open(os.path.join(self.program_folder, "settings.ini"), "rb") as f:
            self.assertEqual(f.read(), SETTINGS_97)

    def test_an_absent_compositor_is_told_in_one_line_and_code_1(self):
        # A Wayland platform whose compositor is not there: one line and code 1, no core dump.
        process = self.session.start([os.path.join(self.program_folder, "skribel")], self.current_folder,
                                     stderr=subprocess.PIPE, WAYLAND_DISPLAY="no-such-compositor")
        _, errors = process.communicate(timeout=30)
        self.assertEqual(process.returncode, 1)
        self.assertIn(b"skribel: needs a graphical display", errors)


if __name__ == "__main__":
    unittest.main()
