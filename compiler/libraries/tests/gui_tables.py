# Reading the GUI libraries' tables for the tests: each library's constants
# (constants.txt) and commands (the command lines of library.txt), from the
# source tree.
import os
import re

LIBRARIES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# The folders of the GUI libraries, beside those of the other runtime libraries.
GUI_LIBRARIES = ["Desktop", "Event", "Font", "Gadget", "Image", "Menu", "Requester", "StatusBar", "Timer",
                 "ToolBar", "Window"]


def library_folders():
    return GUI_LIBRARIES


def constant_rows():
    """(name, value) of every #TQ_ constant of every library, library by library."""
    rows = []
    for library in sorted(os.listdir(LIBRARIES)):
        path = os.path.join(LIBRARIES, library, "constants.txt")
        if os.path.exists(path):
            with open(path) as f:
                rows += [(name, int(value)) for name, value in
                         (line.split() for line in f if line.startswith("#TQ_"))]
    return rows


def command_lines(library):
    """(name, words, syntax and help) of each command line of a library."""
    rows = []
    with open(os.path.join(LIBRARIES, library, "library.txt")) as f:
        for line in f:
            if line.startswith("command "):
                head, text = line.rstrip("\n").split(" : ", 1)
                words = head.split()[1:]
                rows.append((words[0], words[1:], text))
    return rows


def listed_commands(library):
    """The commands of a library, without their overload variants."""
    return [name for name, words, _ in command_lines(library) if "overload" not in words]
