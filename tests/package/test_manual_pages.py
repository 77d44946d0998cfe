"""The manual pages as man shows them: no warning from groff, the sections a page of a program has,
and everything that the program's own --help names (options, exit codes) and its version."""

import os
import re
import subprocess
import unittest

PAGES = os.environ.get("SKRIBEL_MAN_DIR", "")
PROGRAMS = {"skribel": os.environ.get("SKRIBEL_EXECUTABLE", ""),
            "skribel-render": os.environ.get("SKRIBEL_RENDER_EXECUTABLE", "")}
SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS", "EXAMPLES"]
# What each page must say of the files and the environment, beyond what --help names.
MENTIONS = {
    "skribel": ["koord.txt", "settings.ini", "~/.local/share/skribel/", "~/.local/state/skribel/",
                "recovery copy", "SKRIBEL_FOLDER", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                "LC_NUMERIC", "WAYLAND_DISPLAY", "/usr/lib/skribel/", "/etc/skribel/", "LIST",
                "/usr/share/skribel/samples/", "SKRIBEL_START_FOLDER"],
    "skribel-render": ["LIST", "OUTPUT", "settings.ini", "LC_NUMERIC", "--worksheet"],
}


def shown(page):
    """The page as man renders it, plain text, and what groff warned about."""
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page], env=env, capture_output=True)
    text = re.sub(".\b", "", result.stdout.decode())  # overstrike bold and underline
    return text, result.stderr.decode(), result.returncode


@unittest.skipIf(not PAGES or not all(PROGRAMS.values()), "missing: SKRIBEL_MAN_DIR or the programs")
class ManualPages(unittest.TestCase):
    def test_each_page_shows_without_warnings_and_covers_its_programs_help(self):
        for name, program in PROGRAMS.items():
            with self.subTest(page=name):
                text, warnings, code = shown(os.path.join(PAGES, f"{name}.1"))
                self.assertEqual((code, warnings), (0, ""))
                headings = [line for line in text.splitlines() if line in SECTIONS]
                self.assertEqual(headings, SECTIONS)

                help_text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
                options = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", help_text))
                self.assertTrue(options)
                for option in sorted(options):
                    self.assertIn(option, text)

                # The exit codes of --help's "Exit status:" list, each in the page's EXIT STATUS.
                codes = re.findall(r"^  (\d)  ", help_text.split("Exit status:")[1], re.MULTILINE)
                status = text.split("\nEXIT STATUS\n")[1].split("\nEXAMPLES\n")[0]
                self.assertTrue(codes)
                for exit_code in codes:
                    self.assertRegex(status, rf"(?m)^ +{exit_code} ")

                version = subprocess.run([program, "--version"], capture_output=True, text=True,
                                         check=True).stdout.split()[-1]
                self.assertRegex(text.splitlines()[-1], rf"\bskribel {re.escape(version)}\b")
                for mention in MENTIONS[name]:
                    self.assertIn(mention, text)


if __name__ == "__main__":
    unittest.main()
