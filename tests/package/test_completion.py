"""skribel-render's bash completion as bash runs it: a typed line, split into words as bash splits it,
completed in a folder of known files."""

import os
import re
import subprocess
import tempfile
import unittest

SOURCE_DIR = os.environ.get("SOURCE_DIR", "")
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"

# Sources bash-completion and the script, sets what bash sets before it calls a completion function
# (the words, the line up to the cursor) and prints the candidates one a line.
HARNESS = r"""
source "$1"
source "$2"
shift 2
COMP_LINE=$1
COMP_POINT=${#COMP_LINE}
shift
COMP_WORDS=("$@")
COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
_skribel_render skribel-render "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}"
"""


def words_of(line):
    """The words that bash makes of the line: split at blanks, "=" a word of its own, and an empty
    last word when the line ends in a blank or "="."""
    words = re.findall(r"=|[^\s=]+", line)
    if line.endswith((" ", "=")):
        words.append("")
    return words


@unittest.skipIf(not SOURCE_DIR or not os.path.exists(BASH_COMPLETION), "missing: SOURCE_DIR or bash-completion")
class RenderCompletion(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="skribel-completion-")
        for name in ("boat.txt", "grid.ini", "-dash.txt"):
            open(os.path.join(self.folder.name, name), "w").close()
        os.mkdir(os.path.join(self.folder.name, "lists"))

    def tearDown(self):
        self.folder.cleanup()

    def complete(self, line):
        script = os.path.join(SOURCE_DIR, "desktop", "skribel-render.bash-completion")
        result = subprocess.run(["bash", "-c", HARNESS, "harness", BASH_COMPLETION, script, line, *words_of(line)],
                                cwd=self.folder.name, capture_output=True, text=True, check=True)
        return sorted(result.stdout.split())

    def test_options_values_and_files(self):
        options = sorted(["--settings", "--size", "--scale", "--decimal-separator", "--format", "--worksheet",
                          "--title", "--pages", "--no-name-line", "--blank", "--range", "--unit-mm", "--trace",
                          "--points", "--width", "--step", "--threshold", "--check", "--csv", "--help", "--version",
                          "--"])
        cases = [
            ("skribel-render -", options),
            ("skribel-render --wo", ["--worksheet"]),
            ("skribel-render --worksheet --ti", ["--title"]),
            ("skribel-render --format ", ["pdf", "png", "svg"]),
            ("skribel-render --format s", ["svg"]),
            ("skribel-render --worksheet --pages ", ["answer", "both", "task"]),
            ("skribel-render --worksheet --pages t", ["task"]),
            ("skribel-render --format=p", ["pdf", "png"]),
            ("skribel-render --settings ", ["grid.ini", "lists"]),
            ("skribel-render --decimal-separator ", [",", "."]),
            ("skribel-render --scale ", ["1.25", "1.5", "2"]),
            ("skribel-render --title ", []),
            ("skribel-render --tr", ["--trace"]),
            ("skribel-render --trace --step ", ["0.5", "1"]),
            ("skribel-render --trace --threshold ", []),
            ("skribel-render --ch", ["--check"]),
            ("skribel-render --check ", ["-dash.txt", "boat.txt", "lists"]),
            ("skribel-render b", ["boat.txt"]),
            ("skribel-render boat.txt ", ["-dash.txt", "boat.txt", "grid.ini", "lists"]),
            # After "--" a word that begins with "-" is a file.
            ("skribel-render -- -", ["-dash.txt"]),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(self.complete(line), expected)


if __name__ == "__main__":
    unittest.main()
