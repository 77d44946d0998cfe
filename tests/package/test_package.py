"""The Debian package as scripts/package builds it (which also runs lintian and appstreamcli and
fails on any error or warning): its name, its files against what `cmake --install` lays out, its
dependencies against the libraries its programs link, and the files that a package brings."""

import glob
import gzip
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE_DIR = os.environ.get("SOURCE_DIR", "")
BUILD_DIR = os.environ.get("BUILD_DIR", "")
VERSION = os.environ.get("SKRIBEL_VERSION", "")
APP_ID = os.environ.get("SKRIBEL_APP_ID", "")
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def owning_package(path):
    """The installed package that holds the library at path, by any of its names: with the merged
    /usr, dpkg knows some under /lib and some under /usr/lib."""
    real = os.path.realpath(path)
    for candidate in (path, real, real.removeprefix("/usr"), "/usr" + path):
        found = run("dpkg", "-S", candidate)
        if found.returncode == 0:
            return found.stdout.split(":")[0]
    raise AssertionError(f"no installed package holds {path}")


@unittest.skipIf(not (SOURCE_DIR and BUILD_DIR and VERSION and APP_ID), "missing: SOURCE_DIR, BUILD_DIR, versions")
class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        built = run(os.path.join(SOURCE_DIR, "scripts", "package"), cwd=SOURCE_DIR)
        cls.build_output = built.stdout + built.stderr
        if built.returncode != 0:
            raise AssertionError(f"scripts/package failed ({built.returncode}):\n{cls.build_output[-6000:]}")
        (cls.deb,) = glob.glob(os.path.join(SOURCE_DIR, "build", "skribel_*.deb"))
        cls.root = tempfile.mkdtemp(prefix="skribel-package-")
        cls.unpacked = os.path.join(cls.root, "unpacked")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.unpacked], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name, check=True).stdout.strip()

    def test_lintian_and_appstreamcli_have_nothing_to_say(self):
        # scripts/package fails on an error or warning; here no such line may even be printed.
        for line in self.build_output.splitlines():
            self.assertNotRegex(line, r"^[EW]: skribel|^W: |^E: |^[EW]: .*metainfo")
        self.assertIn("Validation was successful", self.build_output)

    def test_name_version_and_architecture(self):
        version = self.field("Version")
        self.assertRegex(version, rf"^{re.escape(VERSION)}-\d+$")
        with open(os.path.join(SOURCE_DIR, "debian", "changelog")) as f:
            self.assertTrue(f.readline().startswith(f"skribel ({version})"))
        self.assertEqual(os.path.basename(self.deb), f"skribel_{version}_amd64.deb")
        self.assertEqual((self.field("Package"), self.field("Architecture")), ("skribel", "amd64"))

    def test_files_are_the_install_layout_under_usr_and_the_documents(self):
        staged = os.path.join(self.root, "staged")
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", "/usr"], env=dict(os.environ, DESTDIR=staged),
                       check=True, stdout=subprocess.DEVNULL)
        # Beyond the install rules: what debhelper adds from debian/.
        expected = {"/usr/share/doc/skribel/copyright", "/usr/share/doc/skribel/changelog.Debian.gz",
                    "/usr/share/lintian/overrides/skribel"}
        for folder, _, files in os.walk(staged):
            for name in files:
                path = os.path.join(folder, name)[len(staged):]
                # Debian keeps its manual pages compressed.
                expected.add(path + ".gz" if path.startswith("/usr/share/man/") else path)

        listing = run("dpkg-deb", "-c", self.deb, check=True).stdout.splitlines()
        entries = {}
        for line in listing:
            mode, owner, _, _, _, path = line.split(None, 5)
            entries[path.lstrip(".")] = (mode, owner)
        files = {path for path, (mode, _) in entries.items() if not mode.startswith("d")}
        self.assertEqual(files, expected)
        for path, (mode, owner) in entries.items():
            with self.subTest(path=path):
                self.assertEqual(owner, "root/root")
                executable = path in ("/usr/bin/skribel", "/usr/bin/skribel-render", "/usr/lib/skribel/skribel")
                if mode.startswith("d") or executable:
                    self.assertEqual(mode, "drwxr-xr-x" if mode.startswith("d") else "-rwxr-xr-x")
                else:
                    self.assertEqual(mode, "-rw-r--r--")

    def test_depends_names_the_package_of_every_library_the_programs_link(self):
        depends = {alternative.split()[0] for part in self.field("Depends").split(",")
                   for alternative in part.split("|")}
        libraries = {}
        for line in run("ldconfig", "-p", check=True).stdout.splitlines()[1:]:
            name, _, path = line.strip().partition(" => ")
            if "x86-64" in name:
                libraries.setdefault(name.split()[0], path)
        for program in ("usr/lib/skribel/skribel", "usr/bin/skribel-render"):
            needed = re.findall(r"NEEDED\s+(\S+)", run("objdump", "-p", os.path.join(self.unpacked, program),
                                                         check=True).stdout)
            self.assertIn("libc.so.6", needed)
            for library in needed:
                with self.subTest(program=program, library=library):
                    self.assertIn(owning_package(libraries[library]), depends)
        self.assertIn("libqscintilla2-qt6-15", depends)
        self.assertIn("libqpdf29", depends)
        self.assertIn("qt6-wayland", [r.strip() for r in self.field("Recommends").split(",")])

    def test_control_names_where_it_comes_from_and_depends_on_the_windows_font_and_qts_russian(self):
        self.assertEqual(self.field("Homepage"), "https://github.com/skribel/skribel")
        with open(os.path.join(SOURCE_DIR, "debian", "control")) as f:
            source = f.read()
        self.assertRegex(source, r"(?m)^Vcs-Git: https://\S+\.git$")
        self.assertRegex(source, r"(?m)^Vcs-Browser: https://\S+$")
        depends = [part.strip() for part in self.field("Depends").split(",")]
        # The labels are measured in Tahoma, and Qt's own dialogs speak Russian only with its translations.
        self.assertIn("fonts-wine", depends)
        self.assertIn("qt6-translations-l10n", depends)
        with open(os.path.join(SOURCE_DIR, "debian", "source", "format")) as f:
            self.assertEqual(f.read(), "3.0 (quilt)\n")

    def test_dpkg_buildpackage_built_it_with_its_debug_symbols_beside_it(self):
        (changes,) = glob.glob(os.path.join(SOURCE_DIR, "build", "skribel_*.changes"))
        with open(changes) as f:
            listed = set(re.findall(r"\b(skribel[-\w]*_[^ ]+\.deb)\n", f.read()))
        version, arch = self.field("Version"), self.field("Architecture")
        dbgsym = os.path.join(SOURCE_DIR, "build", f"skribel-dbgsym_{version}_{arch}.deb")
        self.assertEqual(listed, {os.path.basename(self.deb), os.path.basename(dbgsym)})
        contents = run("dpkg-deb", "-c", dbgsym, check=True).stdout
        for program in ("usr/lib/skribel/skribel", "usr/bin/skribel-render"):
            with self.subTest(program=program):
                note = run("readelf", "-n", os.path.join(self.unpacked, program), check=True).stdout
                build_id = re.search(r"Build ID: ([0-9a-f]+)", note).group(1)
                self.assertIn(f"./usr/lib/debug/.build-id/{build_id[:2]}/{build_id[2:]}.debug", contents)

    def test_the_package_build_ran_the_core_and_window_tests_in_its_optimised_build(self):
        # ctest's summary by label: both sets ran, and none failed.
        summary = self.build_output[self.build_output.rindex("Label Time Summary:"):]
        for label in ("core", "window"):
            ran = re.search(rf"(?m)^{label}\s+=\s+[\d.]+ sec\*proc \((\d+) tests?\)$", summary)
            self.assertIsNotNone(ran, f"no {label} tests in:\n{summary[:600]}")
            self.assertGreater(int(ran.group(1)), 50)
        self.assertRegex(self.build_output, r"100% tests passed, 0 tests failed out of \d+")
        with open(os.path.join(SOURCE_DIR, "build", "package", "CMakeCache.txt")) as f:
            cache = f.read()
        # Debian's build type and flags, which are what users run: optimised, with the asserts kept.
        self.assertIn("CMAKE_BUILD_TYPE:STRING=None", cache)
        self.assertRegex(cache, r"(?m)^CMAKE_CXX_FLAGS:STRING=.*-O2\b")

    def test_a_school_may_change_the_first_lists_and_settings_which_upgrades_keep(self):
        conffiles = run("dpkg-deb", "--info", self.deb, "conffiles", check=True).stdout.split()
        self.assertEqual(sorted(conffiles), ["/etc/skribel/koord.txt", "/etc/skribel/settings.ini"])
        for name, source in (("koord.txt", "samples/boat.txt"), ("settings.ini", "desktop/settings.ini")):
            with open(os.path.join(self.unpacked, "etc/skribel", name), "rb") as f, \
                    open(os.path.join(SOURCE_DIR, source), "rb") as g:
                self.assertEqual(f.read(), g.read(), name)

    def test_the_samples_and_the_users_guide_are_installed_as_the_source_has_them(self):
        samples = os.path.join(SOURCE_DIR, "samples")
        for folder, _, files in os.walk(samples):
            for name in files:
                path = os.path.relpath(os.path.join(folder, name), samples)
                with self.subTest(sample=path):
                    with open(os.path.join(folder, name), "rb") as f, \
                            open(os.path.join(self.unpacked, "usr/share/skribel/samples", path), "rb") as g:
                        self.assertEqual(f.read(), g.read())
        with open(os.path.join(self.unpacked, "usr/share/doc/skribel/guide.md"), encoding="utf-8") as f:
            self.assertTrue(f.readline().startswith("# Скрибель"))

    def test_programs_are_stripped_and_hardened(self):
        for program in ("usr/lib/skribel/skribel", "usr/bin/skribel-render"):
            with self.subTest(program=program):
                path = os.path.join(self.unpacked, program)
                sections = run("readelf", "-S", "-W", path, check=True).stdout
                self.assertNotIn(".symtab", sections)
                self.assertNotIn(".debug_info", sections)
                self.assertIn("DYN (Position-Independent Executable", run("readelf", "-h", path).stdout)
                dynamic = run("readelf", "-d", path, check=True).stdout
                self.assertRegex(dynamic, r"FLAGS.*\bNOW\b|BIND_NOW")
                self.assertIn("GNU_RELRO", run("readelf", "-l", "-W", path, check=True).stdout)
                # _FORTIFY_SOURCE: the checked variants of the C library's string and memory calls.
                self.assertRegex(run("readelf", "--dyn-syms", "-W", path, check=True).stdout, r"__\w+_chk\b")

    def test_copyright_is_machine_readable_and_the_changelog_is_debians(self):
        with open(os.path.join(self.unpacked, "usr/share/doc/skribel/copyright")) as f:
            copyright_text = f.read()
        self.assertTrue(copyright_text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertRegex(copyright_text, r"(?m)^Files: \*\n(.+\n)*License: GPL-3.0-or-later$")
        self.assertIn("/usr/share/common-licenses/GPL-3", copyright_text)
        self.assertRegex(copyright_text, r"QScintilla[^.]*\n?[^.]*GPL-3\.0-only")
        with gzip.open(os.path.join(self.unpacked, "usr/share/doc/skribel/changelog.Debian.gz"), "rt") as f:
            self.assertTrue(f.readline().startswith(f"skribel ({self.field('Version')}) "))

    def test_metainfo_describes_the_menu_entry_in_russian_and_english(self):
        metainfo = os.path.join(self.unpacked, f"usr/share/metainfo/{APP_ID}.metainfo.xml")
        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertTrue(os.path.isfile(os.path.join(self.unpacked, f"usr/share/applications/{APP_ID}.desktop")))
        self.assertEqual(component.findtext("project_license"), "GPL-3.0-or-later")
        for tag in ("summary", "description/p"):
            languages = {element.get(XML_LANG) for element in component.findall(tag)}
            self.assertEqual(languages, {None, "ru"}, tag)
        image = component.findtext("screenshots/screenshot/image")
        self.assertTrue(image.endswith("/docs/window.png"), image)
        self.assertTrue(os.path.isfile(os.path.join(SOURCE_DIR, "docs", "window.png")))
        self.assertIsNotNone(component.find("content_rating[@type='oars-1.1']"))
        self.assertEqual([r.get("version") for r in component.findall("releases/release")], [VERSION])

    def test_the_menu_entry_runs_the_installed_launcher(self):
        entry = os.path.join(self.unpacked, f"usr/share/applications/{APP_ID}.desktop")
        with open(entry) as f:
            self.assertIn('\nExec="/usr/bin/skribel" %f\n', f.read())
        result = run("desktop-file-validate", entry)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_icons_at_every_size_of_the_theme(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                with open(os.path.join(self.unpacked, f"usr/share/icons/hicolor/{size}x{size}/apps/skribel.png"),
                          "rb") as f:
                    header = f.read(24)
                self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", header[16:24]), (size, size))
        self.assertTrue(os.path.isfile(os.path.join(self.unpacked, "usr/share/icons/hicolor/scalable/apps/skribel.svg")))


if __name__ == "__main__":
    unittest.main()
