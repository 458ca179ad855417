# Reading the GUI libraries' tables for the tests: each library's constants
# (constants.txt) and commands (commands.txt), from the source tree.
import os
import re

LIBRARIES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def library_folders():
    return [name for name in sorted(os.listdir(LIBRARIES))
            if os.path.exists(os.path.join(LIBRARIES, name, "commands.txt"))]


def constant_rows():
    """(name, value) of every #TQ_ constant, library by library."""
    rows = []
    for library in library_folders():
        path = os.path.join(LIBRARIES, library, "constants.txt")
        if os.path.exists(path):
            with open(path) as f:
                rows += [(name, int(value)) for name, value in
                         (line.split() for line in f if line.startswith("#TQ_"))]
    return rows


def listed_commands(library):
    with open(os.path.join(LIBRARIES, library, "commands.txt")) as f:
        return [re.match(r"(\w+)\(", line).group(1) for line in f if line[0] != ";"]
