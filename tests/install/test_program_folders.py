"""The installed launcher as its users meet it: a portable program folder that they may write, and a
system-wide install whose folder they may not, where each user gets a folder of their own.

Each test installs the build into a fresh prefix and runs the real program through the launcher on
Qt's offscreen platform; SIGTERM ends it as the close box does, so that it saves its two files. The
system-wide layout runs as a user who cannot write the installed folder: as root (CI), the test drops
to the unprivileged uid 65534 with setpriv; as anyone else, it takes the write bit off the folder.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

BUILD_DIR = os.environ.get("BUILD_DIR", "")
NOBODY = 65534
SIGTERM_BIT = 1 << (signal.SIGTERM - 1)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


@unittest.skipIf(not BUILD_DIR, "missing: BUILD_DIR")
class ProgramFolders(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="skribel-folders-")
        os.chmod(self.root, 0o755)  # the unprivileged user walks through it to the install
        self.prefix = os.path.join(self.root, "prefix")
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", self.prefix], check=True,
                       stdout=subprocess.DEVNULL)
        self.installed = os.path.join(self.prefix, "lib", "skribel")
        self.shipped_list = read(os.path.join(self.installed, "koord.txt"))
        self.shipped_settings = read(os.path.join(self.installed, "settings.ini"))
        self.home = os.path.join(self.root, "home")
        self.elsewhere = os.path.join(self.root, "elsewhere")  # the current folder of whoever starts it
        os.makedirs(self.home)
        self.runtime = os.path.join(self.root, "runtime")  # Qt's runtime folder, gone with the test
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.elsewhere, mode=0o777)
        os.chmod(self.elsewhere, 0o777)

    def tearDown(self):
        os.chmod(self.installed, 0o755)
        shutil.rmtree(self.root, ignore_errors=True)

    def run_launcher(self, as_other_user=False, under_usr=False, **environment):
        """Starts bin/skribel, waits until the program handles SIGTERM, sends it and waits for the end.
        under_usr: the prefix is seen as /usr/local, in a mount namespace of the run's own."""
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "SKRIBEL_"))}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, QT_QPA_PLATFORM="offscreen", **environment)
        command = [os.path.join(self.prefix, "bin", "skribel")]
        self.program = os.path.realpath(os.path.join(self.installed, "skribel"))
        if under_usr:
            command = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                       'mount --bind "$0" /usr/local && exec /usr/local/bin/skribel', self.prefix]
            self.program = "/usr/local/lib/skribel/skribel"
        if as_other_user:
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--"] + command
        process = subprocess.Popen(command, cwd=self.elsewhere, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        try:
            self.wait_for_sigterm_handler(process)
            process.send_signal(signal.SIGTERM)
            _, errors = process.communicate(timeout=20)
        except BaseException:
            process.kill()
            process.communicate()
            raise
        self.assertEqual(process.returncode, 0, errors.decode(errors="replace"))

    def wait_for_sigterm_handler(self, process):
        """The program catches SIGTERM once its window is built and its list loaded."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if process.poll() is not None:
                self.fail(f"the program ended early: {process.communicate()[1]!r}")
            try:
                with open(f"/proc/{process.pid}/status") as f:
                    caught = next(int(line.split()[1], 16) for line in f if line.startswith("SigCgt:"))
                program = os.readlink(f"/proc/{process.pid}/exe")
            except (OSError, StopIteration):
                caught, program = 0, ""
            # setpriv and the launcher's shell run under the same pid before the program does.
            if program == self.program and caught & SIGTERM_BIT:
                return
            time.sleep(0.05)
        self.fail("the program did not come up")

    def test_a_portable_folder_keeps_the_list_and_settings_beside_the_program(self):
        listed = os.path.join(self.installed, "koord.txt")
        write(listed, b"1;1\r\n3;2")
        before = os.stat(listed).st_ino
        self.run_launcher()
        self.assertEqual(read(listed), b"1;1\r\n3;2")
        self.assertNotEqual(os.stat(listed).st_ino, before, "the list was not written back to the program folder")
        self.assertEqual(read(os.path.join(self.installed, "settings.ini")), self.shipped_settings)
        self.assertEqual(os.listdir(self.elsewhere), [])
        self.assertFalse(os.path.exists(os.path.join(self.home, ".local")), "a portable run made a per-user folder")

    def test_a_folder_the_user_cannot_write_gives_each_user_a_folder_of_their_own(self):
        other_user = os.getuid() == 0
        if other_user:
            os.chown(self.home, NOBODY, NOBODY)
            os.chown(self.runtime, NOBODY, NOBODY)
        else:
            os.chmod(self.installed, 0o555)
        own = os.path.join(self.home, ".local", "share", "skribel")

        # The first run starts from the installed list and settings, in the user's own folder.
        self.run_launcher(as_other_user=other_user)
        self.assertEqual(sorted(os.listdir(own)), ["koord.txt", "settings.ini"])
        self.assertEqual(read(os.path.join(own, "koord.txt")), self.shipped_list)
        self.assertEqual(read(os.path.join(own, "settings.ini")), self.shipped_settings)

        # What the user keeps there is read from there and written back there.
        write(os.path.join(own, "koord.txt"), b"2;2\r\n4;4")
        write(os.path.join(own, "settings.ini"), self.shipped_settings.replace(b"leP1_Text=20", b"leP1_Text=25"))
        self.run_launcher(as_other_user=other_user)
        self.assertEqual(read(os.path.join(own, "koord.txt")), b"2;2\r\n4;4")
        self.assertIn(b"leP1_Text=25\r\n", read(os.path.join(own, "settings.ini")))

        # XDG_DATA_HOME moves it; the installed folder and the current folder stay as they were.
        data = os.path.join(self.home, "data")
        self.run_launcher(as_other_user=other_user, XDG_DATA_HOME=data)
        self.assertEqual(read(os.path.join(data, "skribel", "settings.ini")), self.shipped_settings)
        self.assertEqual(sorted(os.listdir(self.installed)), ["koord.txt", "settings.ini", "skribel"])
        self.assertEqual(read(os.path.join(self.installed, "koord.txt")), self.shipped_list)
        self.assertEqual(read(os.path.join(self.installed, "settings.ini")), self.shipped_settings)
        self.assertEqual(os.listdir(self.elsewhere), [])

    def test_a_dangling_link_as_the_users_list_is_left_to_the_program(self):
        # The program reads nothing through a dangling link and creates its target at the end; the
        # launcher must neither refuse it nor write the installed list through it.
        other_user = os.getuid() == 0
        own = os.path.join(self.home, ".local", "share", "skribel")
        lists = os.path.join(self.home, "lists")
        os.makedirs(own)
        os.makedirs(lists)
        os.symlink(os.path.join(lists, "mine.txt"), os.path.join(own, "koord.txt"))
        if other_user:
            for folder, _, files in os.walk(self.home):
                os.lchown(folder, NOBODY, NOBODY)
                for name in files:
                    os.lchown(os.path.join(folder, name), NOBODY, NOBODY)
            os.lchown(os.path.join(own, "koord.txt"), NOBODY, NOBODY)
            os.chown(self.runtime, NOBODY, NOBODY)
        else:
            os.chmod(self.installed, 0o555)
        self.run_launcher(as_other_user=other_user)
        self.assertTrue(os.path.islink(os.path.join(own, "koord.txt")))
        self.assertEqual(read(os.path.join(lists, "mine.txt")), b"", "the run started from no list, not the installed one")

    def test_a_schools_list_and_settings_start_each_new_users_folder_and_stay_as_they_are(self):
        other_user = os.getuid() == 0
        if other_user:
            os.chown(self.home, NOBODY, NOBODY)
            os.chown(self.runtime, NOBODY, NOBODY)
        else:
            os.chmod(self.installed, 0o555)
        school = os.path.join(self.prefix, "etc", "skribel")
        school_list, school_settings = b"5;5\r\n6;6", self.shipped_settings.replace(b"leP1_Text=20", b"leP1_Text=30")
        # (the school's list, its settings, its list's mode) -> what a new user's folder starts with
        cases = [
            ((school_list, school_settings, 0o644), (school_list, school_settings)),
            ((school_list, None, 0o644), (school_list, self.shipped_settings)),
            ((None, school_settings, 0o644), (self.shipped_list, school_settings)),
            # A list that the user may not read: the program's own, and the program still starts.
            ((school_list, school_settings, 0o000), (self.shipped_list, school_settings)),
        ]
        for number, ((listed, settings, mode), (want_list, want_settings)) in enumerate(cases):
            with self.subTest(case=number):
                for name, content in (("koord.txt", listed), ("settings.ini", settings)):
                    path = os.path.join(school, name)
                    if os.path.exists(path):
                        os.remove(path)
                    if content is not None:
                        write(path, content)
                if listed is not None:
                    os.chmod(os.path.join(school, "koord.txt"), mode)
                before = {name: (read(os.path.join(school, name)) if os.access(os.path.join(school, name), os.R_OK)
                                 else None, os.stat(os.path.join(school, name)).st_mtime_ns)
                          for name in os.listdir(school)}
                data = os.path.join(self.home, f"data{number}")
                self.run_launcher(as_other_user=other_user, XDG_DATA_HOME=data)
                own = os.path.join(data, "skribel")
                self.assertEqual(read(os.path.join(own, "koord.txt")), want_list)
                self.assertEqual(read(os.path.join(own, "settings.ini")), want_settings)
                after = {name: (read(os.path.join(school, name)) if os.access(os.path.join(school, name), os.R_OK)
                                else None, os.stat(os.path.join(school, name)).st_mtime_ns)
                         for name in os.listdir(school)}
                self.assertEqual(after, before, "the school's files were written")

        # A user's folder, once made, keeps its own list when the school changes its list.
        write(os.path.join(school, "koord.txt"), b"7;7")
        os.chmod(os.path.join(school, "koord.txt"), 0o644)
        self.run_launcher(as_other_user=other_user, XDG_DATA_HOME=os.path.join(self.home, "data0"))
        self.assertEqual(read(os.path.join(self.home, "data0", "skribel", "koord.txt")), school_list)

    @unittest.skipIf(os.getuid() != 0, "needs root: a mount namespace, and a user who may write the folder")
    def test_under_usr_even_root_gets_a_folder_of_its_own_and_the_installed_one_stays(self):
        before = {name: os.stat(os.path.join(self.installed, name)).st_ino for name in os.listdir(self.installed)}
        self.run_launcher(under_usr=True)
        own = os.path.join(self.home, ".local", "share", "skribel")
        self.assertEqual(sorted(os.listdir(own)), ["koord.txt", "settings.ini"])
        self.assertEqual(read(os.path.join(own, "settings.ini")), self.shipped_settings)
        after = {name: os.stat(os.path.join(self.installed, name)).st_ino for name in os.listdir(self.installed)}
        self.assertEqual(after, before, "the installed folder was written")
        self.assertEqual(read(os.path.join(self.installed, "koord.txt")), self.shipped_list)
        self.assertEqual(os.listdir(self.elsewhere), [])


if __name__ == "__main__":
    unittest.main()
