"""End-to-end tests: the real program on a private X server, driven as a user drives it.

Each test copies the built executable into a fresh program folder (where the program reads its
two files) and starts it from another current folder (where it writes the list).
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
from x11session import CoverWindow, Picture, X11Session, tools_missing  # noqa: E402

EXECUTABLE = os.environ.get("SKRIBEL_EXECUTABLE", "")
VERSION = os.environ.get("SKRIBEL_VERSION", "")
RENDER_EXECUTABLE = os.environ.get("SKRIBEL_RENDER_EXECUTABLE", "")
REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

WHITE, SILVER, BLACK, RED = (255, 255, 255), (192, 192, 192), (0, 0, 0), (255, 0, 0)
COVER = (255, 0, 255)
DRAWING_AREA = (0, 0, 1073 - 282, 784 - 19)
SETTINGS_97 = (b"[Form1]\r\nFormVersion=0\r\nleCX_Text=500\r\nleCY_Text=400\r\nleP1_Text=20\r\n"
               b"CheckBoxCnt_Checked=FALSE\r\n\r\n")


@unittest.skipIf(tools_missing() or not EXECUTABLE, f"missing: {tools_missing() or 'SKRIBEL_EXECUTABLE'}")
class EndToEnd(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="skribel-e2e-")
        self.program_folder = os.path.join(self.root, "program")
        self.current_folder = os.path.join(self.root, "current")
        os.makedirs(self.program_folder)
        os.makedirs(self.current_folder)
        shutil.copy(EXECUTABLE, self.program_folder)
        self.x = X11Session().__enter__()
        # What the program keeps in the user's state folder stays inside the test.
        self.state_folder = os.path.join(self.root, "state")
        self.x.env["XDG_STATE_HOME"] = self.state_folder

    def tearDown(self):
        self.x.__exit__(None, None, None)
        shutil.rmtree(self.root, ignore_errors=True)

    # --- helpers ---------------------------------------------------------------------------------

    def start(self, program_folder=None, current_folder=None):
        self.start_program(program_folder, current_folder)
        self.window = self.x.find_window("Skribel")
        self.left, self.top, width, height = self.x.window_geometry(self.window)
        self.assertEqual((width, height), (1073, 784))
        self.settle()

    def start_program(self, program_folder=None, current_folder=None):
        """Starts the program without waiting for its window (a start-up box may come first)."""
        program_folder = program_folder or self.program_folder
        self.process = self.x.start([os.path.join(program_folder, os.fsencode("skribel"))
                                     if isinstance(program_folder, bytes) else os.path.join(program_folder, "skribel")],
                                    cwd=current_folder or self.current_folder)

    def settle(self):
        self.x.wait_until_still()

    def picture_pixel(self, shot, x, y):
        """A pixel of the drawing area, in client coordinates."""
        return shot.pixel(self.left + x, self.top + y)

    def click(self, x, y):
        """A left click at client coordinates."""
        self.x.run(["xdotool", "mousemove", "--sync", str(self.left + x), str(self.top + y), "click", "1"])
        self.settle()

    def type_text(self, text):
        """Types text; each "\n" is a press of Enter (xdotool's own newline is no Return key)."""
        for i, line in enumerate(text.split("\n")):
            if i > 0:
                self.x.run(["xdotool", "key", "Return"])
            if line:
                self.x.run(["xdotool", "type", "--delay", "20", line])
        self.settle()

    def exit_code(self):
        """Waits for the program to end; its exit code."""
        _, errors = self.process.communicate(timeout=20)
        self.errors = errors
        return self.process.returncode

    def close(self):
        self.x.close_window("Skribel")
        self.assertEqual(self.exit_code(), 0, self.errors)

    def file(self, *parts):
        with open(os.path.join(self.root, *parts), "rb") as f:
            return f.read()

    def on_screen(self, rect):
        """A rectangle in client coordinates as one on the screen."""
        x, y, width, height = rect
        return (self.left + x, self.top + y, width, height)

    def drawn_picture(self, condition=lambda shot: True):
        """The screen once the drawing area has stopped changing."""
        return self.x.settled_screenshot(self.on_screen(DRAWING_AREA), condition)

    def replace_field_text(self, field, text):
        """Puts text into a field as a user does, without pressing Draw."""
        self.click(*field)
        self.x.run(["xdotool", "key", "ctrl+a"])
        self.type_text(text)

    def differing_pixels(self, one, other, rect):
        x0, y0, width, height = self.on_screen(rect)
        return sum(1 for y in range(y0, y0 + height) for x in range(x0, x0 + width) if one.pixel(x, y) != other.pixel(x, y))

    def assertSamePart(self, one, other, rect, what):
        if one.part(*self.on_screen(rect)) != other.part(*self.on_screen(rect)):
            self.fail(f"{what}: {self.differing_pixels(one, other, rect)} pixels of {rect} differ")

    # Centres of controls, in client coordinates (Panel1 at 791, Panel2 at 1 + 586 inside it).
    LE_P1 = (791 + 1 + 13 + 35, 586 + 93 + 12)
    CHECK_BOX = (791 + 1 + 152 + 7, 586 + 52 + 8)
    DRAW_BUTTON = (791 + 1 + 77 + 63, 586 + 137 + 12)
    MEMO = (791 + 1 + 140, 95 + 200)

    # --- tests -----------------------------------------------------------------------------------

    def test_designed_plane_then_auto_centring_then_close(self):
        self.start()
        shot = self.x.screenshot()
        self.assertEqual(self.picture_pixel(shot, 100, 420), SILVER)  # grid row 400 + 20
        self.assertEqual(self.picture_pixel(shot, 100, 400), BLACK)   # x axis
        self.assertEqual(self.picture_pixel(shot, 500, 100), BLACK)   # y axis
        self.assertEqual(self.picture_pixel(shot, 510, 410), WHITE)   # between grid lines

        self.click(*self.CHECK_BOX)
        shot = self.x.screenshot()
        self.assertEqual(self.picture_pixel(shot, 395, 100), BLACK)   # y axis at (1073 - 282) div 2
        self.assertEqual(self.picture_pixel(shot, 100, 392), BLACK)   # x axis at 784 div 2
        self.assertNotEqual(self.picture_pixel(shot, 500, 100), BLACK)

        self.close()
        self.assertEqual(self.file("program", "settings.ini"), SETTINGS_97.replace(b"FALSE", b"TRUE"))
        self.assertEqual(self.file("current", "koord.txt"), b"")

    def test_typed_figure_is_drawn_in_red(self):
        self.start()
        self.click(*self.MEMO)
        self.type_text("1;1\n3;2\n")
        self.click(*self.DRAW_BUTTON)
        shot = self.x.screenshot()
        # 1;1 and 3;2 at cx 500, cy 400, s 20: a segment from (520, 380) to (560, 360), end excluded.
        self.assertEqual(self.picture_pixel(shot, 520, 380), RED)
        self.assertEqual(self.picture_pixel(shot, 540, 370), RED)
        self.assertNotEqual(self.picture_pixel(shot, 560, 360), RED)
        self.close()
        self.assertEqual(self.file("current", "koord.txt"), b"1;1\r\n3;2\r\n")

    def use_numbers_of(self, locale):
        self.x.env.pop("LC_ALL", None)
        self.x.env["LC_NUMERIC"] = locale

    def test_utf16_list_loaded_and_typed_full_stop_saved_as_comma(self):
        list_text = "0;0\r\n4;0\r\n4;3\r\n"
        with open(os.path.join(self.program_folder, "koord.txt"), "wb") as f:
            f.write(b"\xff\xfe" + list_text.encode("utf-16-le"))
        self.use_numbers_of("ru_RU.UTF-8")
        self.start()
        shot = self.x.screenshot()
        self.assertEqual(self.picture_pixel(shot, 540, 400), RED)     # 0;0 to 4;0 along the x axis
        self.assertEqual(self.picture_pixel(shot, 580, 350), RED)     # 4;0 to 4;3 up column 580
        self.click(*self.MEMO)
        self.x.run(["xdotool", "key", "ctrl+End"])
        self.type_text("1.5;2")
        self.close()
        self.assertEqual(self.file("current", "koord.txt"), b"0;0\r\n4;0\r\n4;3\r\n1,5;2")
        self.assertEqual(self.file("program", "koord.txt")[:2], b"\xff\xfe")  # the read place is untouched

    def test_under_a_full_stop_locale_a_typed_decimal_stays_one_and_draws(self):
        self.use_numbers_of("C.UTF-8")
        self.start()
        self.click(*self.MEMO)
        self.type_text("0;0\n1.5;2")
        self.click(*self.DRAW_BUTTON)
        windows = self.x.run(["xdotool", "search", "--onlyvisible", "--name", "^Skribel$"], check=False).stdout.split()
        self.assertEqual(len(windows), 1, "a failure box came up beside the window")
        shot = self.x.screenshot()
        # 0;0 to 1.5;2 at s 20: from (500, 400) to (530, 360).
        self.assertEqual(self.picture_pixel(shot, 515, 380), RED)
        self.close()
        self.assertEqual(self.file("current", "koord.txt"), b"0;0\r\n1.5;2")

    def test_a_list_named_on_the_command_line_opens_for_the_run_and_is_saved_as_koord(self):
        with open(os.path.join(self.program_folder, "koord.txt"), "wb") as f:
            f.write(b"9;9\r\n")
        with open(os.path.join(self.current_folder, "named list.txt"), "wb") as f:
            f.write(b"0;0\r\n4;0\r\n")
        # Relative to the folder where the launcher was started, which is not the current one here.
        self.x.env["SKRIBEL_START_FOLDER"] = self.current_folder
        self.process = self.x.start([os.path.join(self.program_folder, "skribel"), "named list.txt"],
                                    cwd=self.program_folder)
        self.window = self.x.find_window("Skribel")
        self.left, self.top, _, _ = self.x.window_geometry(self.window)
        self.settle()
        shot = self.x.screenshot()
        self.assertEqual(self.picture_pixel(shot, 540, 400), RED)  # 0;0 to 4;0 along the x axis
        self.close()
        self.assertEqual(self.file("program", "koord.txt"), b"0;0\r\n4;0\r\n")

    def test_list_box_types_selects_undoes_and_pastes(self):
        self.start()
        self.click(*self.MEMO)
        self.type_text("1;1\n3;2")
        # Shift+Home selects the line typed last, Delete takes it away, and Ctrl+Z brings it back.
        self.x.run(["xdotool", "key", "shift+Home", "Delete"])
        self.x.run(["xdotool", "key", "ctrl+z"])
        self.settle()
        # Copied by keys and pasted below, as a line of its own.
        self.x.run(["xdotool", "key", "shift+Home", "ctrl+c", "End", "Return", "ctrl+v"])
        self.settle()
        # The X11 primary selection: what the mouse selects is pasted by the middle button.
        self.x.run(["xdotool", "key", "ctrl+Home", "shift+End"])
        self.x.run(["xdotool", "key", "ctrl+End", "Return"])
        self.x.run(["xdotool", "mousemove", "--sync", str(self.left + self.MEMO[0] + 100),
                    str(self.top + self.MEMO[1] + 150), "click", "2"])
        self.settle()
        self.click(*self.DRAW_BUTTON)
        shot = self.x.screenshot()
        self.assertEqual(self.picture_pixel(shot, 540, 370), RED)  # 1;1 to 3;2
        self.close()
        self.assertEqual(self.file("current", "koord.txt"), b"1;1\r\n3;2\r\n3;2\r\n1;1")

    def test_a_figure_clicked_together_is_drawn_and_saved(self):
        self.start()
        # "Ставить точки щелчком" is the picture menu's item before "Справка" and "О программе", its last two.
        self.x.run(["xdotool", "mousemove", "--sync", str(self.left + 300), str(self.top + 300), "click", "3"])
        self.settle()
        self.x.run(["xdotool", "key", "Up", "Up", "Up", "Return"])
        self.settle()
        # The pointer's coordinates are in the status bar; the nodes are clicked a pixel or two off.
        for x, y, keys in ((501, 399, []), (561, 401, []), (559, 339, []), (620, 400, ["shift"]), (640, 421, [])):
            self.x.run(["xdotool", "mousemove", "--sync", str(self.left + x), str(self.top + y)]
                       + (["keydown"] + keys if keys else []) + ["click", "1"] + (["keyup"] + keys if keys else []))
        self.settle()
        shot = self.drawn_picture()
        self.assertEqual(self.picture_pixel(shot, 530, 400), RED)   # (0; 0) to (3; 0)
        self.assertEqual(self.picture_pixel(shot, 560, 370), RED)   # (3; 0) to (3; 3)
        self.assertEqual(self.picture_pixel(shot, 630, 410), RED)   # (6; 0) to (7; -1)
        self.assertNotEqual(self.picture_pixel(shot, 590, 370), RED)  # the pen lifted before (6; 0)
        self.close()
        self.assertEqual(self.file("current", "koord.txt"), b"0;0\r\n3;0\r\n3;3\r\n\r\n6;0\r\n7;-1")

    def test_points_added_from_the_keyboard_and_the_menu_by_its_key(self):
        self.start()
        # F6 puts the cross on the origin; the arrows move it a node, Enter adds it, Shift+Enter
        # after an empty line.
        for keys in (["F6", "Right", "Right", "Up", "Return"], ["ctrl+Right", "shift+Return"], ["Down", "Return"]):
            self.x.run(["xdotool", "key", "--delay", "50", *keys])
        self.settle()
        shot = self.drawn_picture()
        self.assertEqual(self.picture_pixel(shot, 500 + 7 * 20 - 6, 400), (0, 0, 255))  # the cross on (7; 0)
        self.assertEqual(self.picture_pixel(shot, 500 + 7 * 20, 400 - 10), RED)  # (7; 1) to (7; 0)
        # The Menu key opens the picture's menu at the cross: the item before the help's two turns
        # clicking points on.
        self.x.run(["xdotool", "key", "--delay", "100", "Menu", "Up", "Up", "Up", "Return"])
        self.settle()
        self.x.run(["xdotool", "key", "Escape"])
        self.click(500 + 40, 400)
        self.close()
        self.assertEqual(self.file("current", "koord.txt"), b"2;1\r\n\r\n7;1\r\n7;0\r\n2;0")

    def dark_pixels_in_centre_x_label(self, shot):
        """How many pixels of the label "Центр X" are darker than grey text is drawn."""
        left, top = 791 + 1 + 13, 586 + 29  # Panel1's inner area, then the label's place in Panel2
        return sum(1 for y in range(top, top + 16) for x in range(left, left + 40)
                   if max(self.picture_pixel(shot, x, y)) < 60)

    def ink_per_column(self, shot, rect):
        """The text's ink in a rectangle of client coordinates, per column that has any: each pixel
        counts by how much darker than the ground (the rectangle's top left pixel) it is."""
        left, top, width, height = rect
        ground = sum(self.picture_pixel(shot, left, top)) / 3
        ink, columns = 0.0, 0
        for x in range(left, left + width):
            column = sum((ground - sum(self.picture_pixel(shot, x, y)) / 3) / ground
                         for y in range(top, top + height) if sum(self.picture_pixel(shot, x, y)) / 3 < ground - 24)
            ink += column
            columns += column > 0
        return ink / columns if columns else 0.0

    def test_the_draw_buttons_bold_shows_beside_the_labels(self):
        self.start()
        shot = self.x.screenshot()
        panel2 = (791 + 1, 586)
        button = self.ink_per_column(shot, (panel2[0] + 77 + 4, panel2[1] + 137 + 4, 127 - 8, 25 - 8))
        label = self.ink_per_column(shot, (panel2[0] + 13, panel2[1] + 7, 180, 16))  # "Настройки координатной сетки"
        self.assertGreater(label, 1.0)
        self.assertGreater(button, 1.3 * label, f"button {button:.2f}, label {label:.2f}")
        self.close()

    def test_settings_survive_a_restart_with_auto_centring(self):
        self.start()
        self.assertGreater(self.dark_pixels_in_centre_x_label(self.x.screenshot()), 10)  # enabled: black text
        self.close()
        self.assertEqual(self.file("program", "settings.ini"), SETTINGS_97)
        with open(os.path.join(self.program_folder, "settings.ini"), "wb") as f:
            f.write(SETTINGS_97.replace(b"FALSE", b"TRUE"))
        self.start()
        shot = self.x.screenshot()
        self.assertEqual(self.picture_pixel(shot, 395, 100), BLACK)
        self.assertEqual(self.picture_pixel(shot, 100, 392), BLACK)
        self.assertEqual(self.dark_pixels_in_centre_x_label(shot), 0)  # greyed with its field
        self.close()


    def test_end_signals_save_as_the_close_box_does(self):
        for end_signal in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=end_signal.name):
                self.start()
                self.click(*self.MEMO)
                self.type_text("2;2")
                self.process.send_signal(end_signal)
                self.assertEqual(self.exit_code(), 0, self.errors)
                self.assertEqual(self.file("current", "koord.txt"), b"2;2")
                self.assertEqual(self.file("program", "settings.ini"), SETTINGS_97)
                os.remove(os.path.join(self.current_folder, "koord.txt"))

    def test_losing_the_display_or_a_kill_leaves_both_files_whole(self):
        old_list = b"1;1\r\n3;2"
        old_settings = SETTINGS_97.replace(b"=20", b"=25")
        with open(os.path.join(self.current_folder, "koord.txt"), "wb") as f:
            f.write(old_list)
        with open(os.path.join(self.program_folder, "settings.ini"), "wb") as f:
            f.write(old_settings)
        self.start()
        self.process.kill()
        self.exit_code()
        self.start()
        self.x.processes[0].kill()  # the X server goes away under the program
        self.exit_code()
        self.assertEqual(self.file("current", "koord.txt"), old_list)
        self.assertEqual(self.file("program", "settings.ini"), old_settings)
        self.assertEqual(sorted(os.listdir(self.current_folder)), ["koord.txt"])
        # The killed server's lock file and socket go with the session.
        number = self.x.display[1:]
        self.x.__exit__(None, None, None)
        self.assertEqual([path for path in (f"/tmp/.X{number}-lock", f"/tmp/.X11-unix/X{number}") if os.path.exists(path)], [])


    def test_a_program_folder_named_in_windows_1251_keeps_its_list(self):
        # Started from its own folder, so a list it failed to find would be written over the real one.
        folder = os.path.join(os.fsencode(self.root), b"\xcf\xe0\xef\xea\xe0")  # "Папка" in windows-1251
        os.makedirs(folder)
        shutil.copy(os.fsencode(EXECUTABLE), os.path.join(folder, b"skribel"))
        with open(os.path.join(folder, b"koord.txt"), "wb") as f:
            f.write(b"0;0\r\n4;0")
        with open(os.path.join(folder, b"settings.ini"), "wb") as f:
            f.write(SETTINGS_97.replace(b"=20", b"=25"))
        self.start(folder, folder)
        shot = self.x.screenshot()
        self.assertEqual(self.picture_pixel(shot, 550, 400), RED)  # 0;0 to 4;0 at 25 pixels a unit
        self.assertEqual(self.picture_pixel(shot, 610, 400), BLACK)  # the axis beyond the segment's end
        self.close()
        with open(os.path.join(folder, b"koord.txt"), "rb") as f:
            self.assertEqual(f.read(), b"0;0\r\n4;0")
        with open(os.path.join(folder, b"settings.ini"), "rb") as f:
            self.assertEqual(f.read(), SETTINGS_97.replace(b"=20", b"=25"))

    def test_an_end_signal_during_a_failure_box_saves_and_ends_the_run(self):
        cases = [
            # Before the window is shown: the only window is the box.
            ("a settings value that is no number", "settings.ini", b"[Form1]\r\nFormVersion=abc\r\nleCX_Text=300\r\n",
             b"[Form1]\r\nFormVersion=0\r\nleCX_Text=300\r\n\r\n", 1),
            # The list's box comes before the restore, which then never runs: only FormVersion is saved.
            ("a list that is a loop of links", "koord.txt", None, b"[Form1]\r\nFormVersion=0\r\n\r\n", 1),
            # The first paint's box, over the window.
            ("a scale that is no number", "settings.ini", b"[Form1]\r\nleP1_Text=abc\r\n",
             b"[Form1]\r\nleP1_Text=abc\r\nFormVersion=0\r\nleCX_Text=500\r\nleCY_Text=400\r\n"
             b"CheckBoxCnt_Checked=FALSE\r\n\r\n", 2),
        ]
        for what, name, bytes_, settings_after, windows in cases:
            with self.subTest(what):
                path = os.path.join(self.program_folder, name)
                if bytes_ is None:
                    os.symlink(name, path)
                else:
                    with open(path, "wb") as f:
                        f.write(bytes_)
                self.start_program()
                self.windows_named("Skribel", windows)  # the box is captioned with the application title
                self.settle()
                self.process.send_signal(signal.SIGTERM)
                self.assertEqual(self.exit_code(), 0, self.errors)
                self.assertEqual(self.file("program", "settings.ini"), settings_after)
                self.assertEqual(self.file("current", "koord.txt"), b"")
                for folder in (self.program_folder, self.current_folder):
                    for entry in os.listdir(folder):
                        if entry != "skribel":
                            os.remove(os.path.join(folder, entry))

    def test_a_list_too_long_to_load_is_refused_at_once_and_kept(self):
        # 30 GiB, all a hole: more than the memory, and more than the box could ever hold. The
        # program folder is also the current one, so the end of the run would write over it.
        path = os.path.join(self.program_folder, "koord.txt")
        size = 30 << 30
        with open(path, "wb") as f:
            f.truncate(size)
        self.start_program(current_folder=self.program_folder)
        box = self.windows_named("Skribel", 1)[0]  # the list's box comes before the window
        self.x.run(["xdotool", "windowactivate", "--sync", box, "key", "Return"])
        self.x.wait_for(lambda: self.windows_named("Skribel", 1) != [box], "the window did not follow its box")
        self.settle()
        self.close()
        self.assertEqual(os.path.getsize(path), size)

    def windows_named(self, name, count, timeout=20.0):
        """The ids of the visible windows titled name (in any letter case), once there are count of them."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.x.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"], check=False).stdout.split()
            if len(found) == count:
                return found
            time.sleep(0.1)
        self.fail(f"not {count} windows named {name}")

    def test_typing_survives_a_kill_and_the_loss_of_the_display(self):
        with open(os.path.join(self.program_folder, "koord.txt"), "wb") as f:
            f.write(b"1;1")
        for how in ("SIGKILL", "the X server goes away"):
            with self.subTest(how):
                self.start()
                self.click(*self.MEMO)
                self.x.run(["xdotool", "key", "ctrl+End"])
                self.type_text("\n2;2\n3;1")
                time.sleep(0.25)  # each edit is in the recovery journal as soon as the box has made it
                if how == "SIGKILL":
                    self.process.kill()
                    self.exit_code()
                else:
                    self.x.processes[0].kill()
                    self.exit_code()
                    self.x.__exit__(None, None, None)
                    self.x = X11Session().__enter__()
                    self.x.env["XDG_STATE_HOME"] = self.state_folder
                self.assertEqual(self.file("program", "koord.txt"), b"1;1")
                self.assertEqual(os.listdir(self.current_folder), [])  # the run ended without its save

                # The next start shows its window, then asks; Enter answers yes, the default.
                self.start_program()
                self.windows_named("Skribel", 2)  # the window and the question box
                self.settle()
                self.x.run(["xdotool", "key", "Return"])
                self.window = self.windows_named("Skribel", 1)[0]
                self.left, self.top, _, _ = self.x.window_geometry(self.window)
                self.click(*self.DRAW_BUTTON)
                shot = self.x.screenshot()
                self.assertEqual(self.picture_pixel(shot, 530, 370), RED)  # the restored 1;1 to 2;2
                self.close()
                self.assertEqual(self.file("current", "koord.txt"), b"1;1\r\n2;2\r\n3;1")
                self.assertEqual(os.listdir(os.path.join(self.state_folder, "skribel")), [])
                os.remove(os.path.join(self.current_folder, "koord.txt"))

    def test_picture_saved_through_the_drawing_areas_menu(self):
        with open(os.path.join(self.program_folder, "koord.txt"), "wb") as f:
            f.write(b"0;0;5\r\n")
        self.start()
        target = os.path.join(self.current_folder, "saved.png")
        self.x.run(["xdotool", "mousemove", "--sync", str(self.left + 100), str(self.top + 100), "click", "3"])
        self.settle()
        self.x.run(["xdotool", "key", "Down", "Return"])  # the first item: save as PNG
        self.x.find_window("Сохранить рисунок")
        self.settle()
        self.x.run(["xdotool", "key", "ctrl+a"])
        self.x.run(["xdotool", "type", "--delay", "10", target])
        self.x.run(["xdotool", "key", "Return"])
        deadline = time.monotonic() + 10
        while not os.path.exists(target) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.close()
        picture = self.x_picture_of(target)
        self.assertEqual((picture.width, picture.height), (791, 765))
        self.assertEqual(picture.pixel(400, 400), RED)    # the circle 0;0;5 around (500, 400), radius 100
        self.assertEqual(picture.pixel(500, 400), WHITE)  # its white inside hides the axes
        self.assertEqual(picture.pixel(100, 400), BLACK)

    def test_an_uncovered_part_shows_the_texts_as_they_are_then(self):
        self.start()
        before = self.drawn_picture()
        self.replace_field_text(self.LE_P1, "40")  # a new scale, and no Draw
        covered = (450, 250, 200, 150)
        cover = CoverWindow(self.x.display, self.on_screen(covered))
        try:
            self.drawn_picture(lambda shot: not shot.contains_colour(WHITE, *self.on_screen(covered)))
            cover.take_away()
            uncovered = self.drawn_picture(lambda shot: not shot.contains_colour(COVER, *self.on_screen(covered)))
        finally:
            cover.close()
        self.click(*self.DRAW_BUTTON)
        fresh = self.drawn_picture()
        self.assertNotEqual(fresh.part(*self.on_screen(covered)), before.part(*self.on_screen(covered)))
        self.assertSamePart(uncovered, fresh, covered, "the uncovered part against a fresh drawing")
        # Outside the uncovered part, the old picture: the strips above, below, left and right of it.
        left, top, width, height = covered
        area_width, area_height = DRAWING_AREA[2], DRAWING_AREA[3]
        for rest in ((0, 0, area_width, top), (0, top + height, area_width, area_height - top - height),
                     (0, top, left, height), (left + width, top, area_width - left - width, height)):
            self.assertSamePart(uncovered, before, rest, "outside the uncovered part")
        self.close()

    def test_an_uncovered_part_with_a_bad_field_shows_the_failure_box(self):
        self.start()
        self.replace_field_text(self.LE_P1, "7a")
        self.assertEqual(self.failure_boxes(), [])
        cover = CoverWindow(self.x.display, self.on_screen((100, 100, 50, 50)))
        try:
            self.drawn_picture(lambda shot: shot.contains_colour(COVER, *self.on_screen((100, 100, 50, 50))))
            cover.take_away()
        finally:
            cover.close()
        self.x.wait_for(lambda: self.failure_boxes(), "no failure box after the uncovering")
        self.x.run(["xdotool", "key", "Return"])
        self.x.wait_for(lambda: not self.failure_boxes(), "the failure box stayed")
        self.close()

    def failure_boxes(self):
        """The windows captioned with the application title, as failure boxes are."""
        listing = self.x.run(["wmctrl", "-l"]).stdout.splitlines()
        return [line for line in listing if line.split(None, 3)[3:] == ["skribel"]]

    def test_a_restore_after_minimising_draws_the_whole_area_anew(self):
        self.start()
        self.replace_field_text(self.LE_P1, "40")
        self.x.run(["xdotool", "windowminimize", "--sync", self.window])
        self.x.wait_for(lambda: self.x.map_state(self.window) != "IsViewable", "the window was not minimised")
        self.x.run(["wmctrl", "-i", "-a", self.window])
        self.x.wait_for(lambda: self.x.map_state(self.window) == "IsViewable", "the window was not restored")
        restored = self.drawn_picture()
        self.click(*self.DRAW_BUTTON)
        fresh = self.drawn_picture()
        self.assertEqual(self.picture_pixel(fresh, 520, 100), WHITE)  # a grid line at 20, none at 40
        self.assertSamePart(restored, fresh, DRAWING_AREA, "the restored picture against a fresh drawing")
        self.close()

    def test_the_first_placement_centres_the_frame_on_the_work_area(self):
        self.start()
        frame_left, frame_right, frame_top, frame_bottom = self.x.cardinals(self.window, "_NET_FRAME_EXTENTS")
        area_x, area_y, area_width, area_height = self.x.cardinals("root", "_NET_WORKAREA")[:4]
        outer_width = 1073 + frame_left + frame_right
        outer_height = 784 + frame_top + frame_bottom
        self.assertGreater(frame_top + frame_bottom, 0, "openbox gives the window a frame")
        self.assertEqual((self.left - frame_left, self.top - frame_top),
                         (area_x + (area_width - outer_width) // 2, area_y + (area_height - outer_height) // 2))
        self.close()

    def x_picture_of(self, png):
        ppm = png + ".ppm"
        self.x.run(["convert", png, "-depth", "8", ppm])
        return Picture.from_ppm(ppm)


@unittest.skipIf(tools_missing() or not EXECUTABLE or not RENDER_EXECUTABLE,
                 f"missing: {tools_missing() or 'SKRIBEL_EXECUTABLE or SKRIBEL_RENDER_EXECUTABLE'}")
class ScaledScreen(unittest.TestCase):
    """The program on a screen that Qt scales by 1.5: its picture on the screen is, device pixel for
    device pixel, what skribel-render --scale 1.5 draws for the same list and settings."""

    RATIO = 1.5

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="skribel-e2e-scaled-")
        self.program_folder = os.path.join(self.root, "program")
        os.makedirs(self.program_folder)
        shutil.copy(EXECUTABLE, self.program_folder)
        self.x = X11Session(2000, 1400).__enter__()
        self.x.env["XDG_STATE_HOME"] = os.path.join(self.root, "state")
        self.x.env["QT_SCALE_FACTOR"] = str(self.RATIO)

    def tearDown(self):
        self.x.__exit__(None, None, None)
        shutil.rmtree(self.root, ignore_errors=True)

    LIST = b"0;0;5\r\n1;1\r\n3;-2\r\n\r\n-7;4\r\n-2;9\r\n-3;-3;2\r\n-12;-9\r\n"
    AREA = (1186, 1147)  # the drawing area's device pixels but the column and row it shares with the panel and bar

    def start(self):
        """Starts the program on LIST and SETTINGS_97; the client area's top left on the screen."""
        with open(os.path.join(self.program_folder, "koord.txt"), "wb") as f:
            f.write(self.LIST)
        with open(os.path.join(self.program_folder, "settings.ini"), "wb") as f:
            f.write(SETTINGS_97)
        self.process = self.x.start([os.path.join(self.program_folder, "skribel")], cwd=self.program_folder)
        window = self.x.find_window("Skribel")
        left, top, width, height = self.x.window_geometry(window)
        self.assertEqual((width, height), (1610, 1176))  # 1073 x 784 times 1.5, rounded up
        self.x.wait_until_still()
        return left, top

    def close(self):
        self.x.close_window("Skribel")
        self.process.communicate(timeout=20)

    def rendered(self, settings):
        """What skribel-render --scale draws for LIST and the settings."""
        list_path, settings_path = os.path.join(self.root, "list.txt"), os.path.join(self.root, "render.ini")
        with open(list_path, "wb") as f:
            f.write(self.LIST)
        with open(settings_path, "wb") as f:
            f.write(settings)
        png = os.path.join(self.root, "rendered.png")
        subprocess.run([RENDER_EXECUTABLE, "--scale", str(self.RATIO), "--size", "791x765", "--settings",
                        settings_path, list_path, png], check=True)
        self.x.run(["convert", png, "-depth", "8", png + ".ppm"])
        picture = Picture.from_ppm(png + ".ppm")
        self.assertEqual((picture.width, picture.height), (1187, 1148))  # 791 and 765 times 1.5, rounded up
        return picture

    def differing(self, shot, left, top, picture, rect):
        x0, y0, width, height = rect
        return sum(1 for y in range(y0, y0 + height) for x in range(x0, x0 + width)
                   if shot.pixel(left + x, top + y) != picture.pixel(x, y))

    def test_the_picture_on_the_screen_is_the_renderers_at_that_scale(self):
        picture = self.rendered(SETTINGS_97)
        left, top = self.start()
        try:
            shot = self.x.settled_screenshot((left, top) + self.AREA)
            self.assertEqual(self.differing(shot, left, top, picture, (0, 0) + self.AREA), 0,
                             "pixels of the window's picture differ from skribel-render's")
        finally:
            self.close()

    def test_an_uncovered_part_is_drawn_at_the_devices_pixels_from_the_texts_then(self):
        left, top = self.start()
        try:
            # A new scale in leP1 (client 840, 691), and no Draw.
            field = (left + round((791 + 1 + 13 + 35) * self.RATIO), top + round((586 + 93 + 12) * self.RATIO))
            self.x.run(["xdotool", "mousemove", "--sync", str(field[0]), str(field[1]), "click", "1"])
            self.x.run(["xdotool", "key", "ctrl+a"])
            self.x.run(["xdotool", "type", "--delay", "20", "40"])
            self.x.wait_until_still()
            covered = (601, 377, 301, 223)  # device pixels of the drawing area, at odd places
            cover = CoverWindow(self.x.display, (left + covered[0], top + covered[1], covered[2], covered[3]))
            try:
                self.x.settled_screenshot((left, top) + self.AREA,
                                          lambda shot: shot.contains_colour(COVER, left + covered[0], top + covered[1], 1, 1))
                cover.take_away()
                shot = self.x.settled_screenshot(
                    (left, top) + self.AREA,
                    lambda shot: not shot.contains_colour(COVER, left + covered[0], top + covered[1], covered[2], covered[3]))
            finally:
                cover.close()
            scale_40 = self.rendered(SETTINGS_97.replace(b"leP1_Text=20", b"leP1_Text=40"))
            scale_20 = self.rendered(SETTINGS_97)
            self.assertEqual(self.differing(shot, left, top, scale_40, covered), 0, "the uncovered part")
            # Well away from it, the picture drawn before.
            self.assertEqual(self.differing(shot, left, top, scale_20, (0, 0, self.AREA[0], 300)), 0, "above it")
        finally:
            self.close()


@unittest.skipIf(tools_missing() or os.path.realpath(EXECUTABLE) != os.path.join(REPOSITORY, "build", "app", "skribel"),
                 "the build under test is not the repository's build/, which ./scripts/run builds and starts")
class ReadmeRun(unittest.TestCase):
    """README's first command, ./scripts/run, started twice: the second run shows the first run's list."""

    FILES = [os.path.join(REPOSITORY, "build", "app", name) for name in ("koord.txt", "settings.ini")]

    def setUp(self):
        # The run writes the two files beside the build's program; whatever stood there comes back.
        self.kept = {}
        for path in self.FILES:
            if os.path.exists(path):
                with open(path, "rb") as f:
                    self.kept[path] = f.read()
                os.remove(path)

    def tearDown(self):
        for path in self.FILES:
            if os.path.exists(path):
                os.remove(path)
            if path in self.kept:
                with open(path, "wb") as f:
                    f.write(self.kept[path])

    def run_script(self, x, act):
        process = subprocess.Popen(["./scripts/run"], cwd=REPOSITORY, env=x.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        try:
            window = x.find_window("Skribel", timeout=300)  # it may have to build first
            left, top, _, _ = x.window_geometry(window)
            time.sleep(0.5)
            act(left, top)
            x.close_window("Skribel")
            _, errors = process.communicate(timeout=20)
        finally:
            if process.poll() is None:
                process.kill()
                process.communicate()
        self.assertEqual(process.returncode, 0, errors)

    def test_the_list_of_one_run_is_there_in_the_next(self):
        memo = EndToEnd.MEMO
        shots = []

        def type_list(left, top):
            x.run(["xdotool", "mousemove", "--sync", str(left + memo[0]), str(top + memo[1]), "click", "1"])
            time.sleep(0.3)
            x.run(["xdotool", "type", "--delay", "20", "1;1"])
            x.run(["xdotool", "key", "Return"])
            x.run(["xdotool", "type", "--delay", "20", "3;2"])
            time.sleep(0.3)

        with X11Session() as x:
            self.run_script(x, type_list)
            self.run_script(x, lambda left, top: shots.append((x.screenshot(), left, top)))
        shot, left, top = shots[0]
        # 1;1 to 3;2 at cx 500, cy 400, s 20: red from (520, 380) towards (560, 360), drawn at the start.
        self.assertEqual(shot.pixel(left + 520, top + 380), RED)
        self.assertEqual(shot.pixel(left + 540, top + 370), RED)
        with open(self.FILES[0], "rb") as f:
            self.assertEqual(f.read(), b"1;1\r\n3;2")


@unittest.skipIf(not EXECUTABLE, "missing: SKRIBEL_EXECUTABLE")
class CommandLine(unittest.TestCase):
    """--version and --help answer without a display and touch no file."""

    def test_version_and_help_without_a_display(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for argument in ("--version", "--help", "-h"):
            with self.subTest(argument=argument), tempfile.TemporaryDirectory() as folder:
                result = subprocess.run([EXECUTABLE, argument], cwd=folder, env=env, capture_output=True, text=True,
                                        timeout=30)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                if argument == "--version":
                    self.assertEqual(result.stdout, f"skribel {VERSION}\n")
                else:
                    self.assertTrue(result.stdout.startswith("Usage: skribel [--version | --help] [LIST]\n"),
                                    result.stdout)
                    for named in ("koord.txt", "settings.ini", "program folder", "current folder", "Exit status"):
                        self.assertIn(named, result.stdout)
                self.assertEqual(os.listdir(folder), [])


    def test_an_unknown_option_is_refused_with_the_usage_line_and_code_2(self):
        for arguments, why in ((["--foo"], "unknown option '--foo'"), (["-v"], "unknown option '-v'"),
                               (["a.txt", "b.txt"], "one list at a time: 'a.txt' and 'b.txt'")):
            with self.subTest(arguments=arguments), tempfile.TemporaryDirectory() as folder:
                result = subprocess.run([EXECUTABLE] + arguments, cwd=folder, capture_output=True, text=True,
                                        timeout=30)
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertEqual(result.stderr.splitlines(), [f"skribel: {why}",
                                                              "Usage: skribel [--version | --help] [LIST]",
                                                              "Try 'skribel --help' for more."])
                self.assertEqual(os.listdir(folder), [])


@unittest.skipIf(not EXECUTABLE, "missing: SKRIBEL_EXECUTABLE")
class WithoutDisplay(unittest.TestCase):
    def test_one_clear_line_and_an_error_code(self):
        for display in (None, ":177"):
            with self.subTest(display=display):
                env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
                if display:
                    env["DISPLAY"] = display
                with tempfile.TemporaryDirectory() as folder:
                    result = subprocess.run([EXECUTABLE], cwd=folder, env=env, capture_output=True, text=True, timeout=30)
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual(result.stderr.splitlines(), [
                        "skribel: needs a graphical display; start it in a desktop session, or without one as "
                        "'xvfb-run skribel'"])
                    self.assertEqual(os.listdir(folder), [])

    def test_a_platform_plugin_that_is_not_there_is_named(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["QT_QPA_PLATFORM"] = "nosuch"
        with tempfile.TemporaryDirectory() as folder:
            result = subprocess.run([EXECUTABLE], cwd=folder, env=env, capture_output=True, text=True, timeout=30)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr.splitlines(),
                             ['skribel: the display\'s platform plugin "nosuch" is not installed'])
            self.assertEqual(os.listdir(folder), [])


    @unittest.skipIf(os.getuid() != 0, "needs root: a mount namespace that hides the Wayland plugin")
    def test_a_wayland_session_without_qts_wayland_plugin_names_its_package(self):
        # The platform plugins as a system without qt6-wayland has them: X's alone.
        platforms = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms"
        with tempfile.TemporaryDirectory() as folder:
            only_x = os.path.join(folder, "platforms")
            os.makedirs(only_x)
            shutil.copy(os.path.join(platforms, "libqxcb.so"), only_x)
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
            env.update(WAYLAND_DISPLAY="wayland-0", XDG_RUNTIME_DIR=folder)
            for platform in (None, "wayland"):
                with self.subTest(QT_QPA_PLATFORM=platform):
                    if platform:
                        env["QT_QPA_PLATFORM"] = platform
                    result = subprocess.run(
                        ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                         'mount --bind "$0" "$1" && exec "$2"', only_x, platforms, EXECUTABLE],
                        cwd=folder, env=env, capture_output=True, text=True, timeout=30)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn("skribel: the display's platform plugin \"wayland\" is not installed: install the "
                                  "package qt6-wayland (apt install qt6-wayland)", result.stderr.splitlines())


if __name__ == "__main__":
    unittest.main()
