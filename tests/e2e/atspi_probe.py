"""Reads the running Skribel from the desktop's accessibility bus (AT-SPI), as a screen reader does.

  atspi_probe.py tree            each accessible of the program, one JSON object a line
  atspi_probe.py events SECONDS  "ready", then for SECONDS every change of a name or description and
                                 every focus move with the name and description then, one JSON
                                 object a line

Run by Debian's own python3, which has pyatspi (python3-pyatspi).
"""

import json
import sys
import time

import pyatspi
from gi.repository import GLib


def application(timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "skribel":
                return app
        time.sleep(0.1)
    sys.exit("skribel is not on the accessibility bus")


def tree():
    def walk(accessible, depth):
        print(json.dumps({"depth": depth, "role": accessible.getRoleName(), "name": accessible.name,
                          "description": accessible.description}, ensure_ascii=False), flush=True)
        for child in accessible:
            if child is not None:
                walk(child, depth + 1)
    walk(application(), 0)


TOLD = ("object:property-change:accessible-name", "object:property-change:accessible-description", "focus:")


def events(seconds):
    application()

    def heard(event):
        if not event.type.startswith(TOLD):
            return
        # The name and description as they are when the news is read, as a screen reader reads them.
        record = {"type": event.type, "role": event.source.getRoleName(), "name": event.source.name,
                  "description": event.source.description}
        print(json.dumps(record, ensure_ascii=False), flush=True)

    # Listened to by their classes, as screen readers do: the toolkit tells only what is listened to.
    for kind in ("object:", "focus:"):
        pyatspi.Registry.registerEventListener(heard, kind)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()


if __name__ == "__main__":
    if sys.argv[1] == "tree":
        tree()
    else:
        events(float(sys.argv[2]))
