#!/usr/bin/env python3
"""Lists the built-in catalog texts that are only their key split at capitals
("ExeNameError" -> "Exe name error"), as group/key = text, one a line."""
import re
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent / "ide/shell/catalogtexts.cpp"
ENTRY = re.compile(r'\{"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\}')


def words(text):
    """The words of a key or a text, lower case, without '&' and punctuation."""
    text = text.replace("&", "")
    text = re.sub(r"([a-z0-9])([A-Z])", r"\1 \2", text)
    text = re.sub(r"([A-Z]+)([A-Z][a-z])", r"\1 \2", text)
    return [w.lower() for w in re.findall(r"[A-Za-z0-9]+", text)]


def main():
    group = ""
    for key, text in ENTRY.findall(SOURCE.read_text()):
        if key == "_GROUP_":
            group = text
        elif key != "_END_" and words(text) and words(key) == words(text):
            print(f"{group}/{key} = {text}")


if __name__ == "__main__":
    sys.exit(main())
