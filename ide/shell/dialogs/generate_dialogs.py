"""Compiles the dialog definitions (*.dialog) into the binary element records the
dialog manager reads, as one C++ source of byte arrays.

Every window and gadget name must be registered in windownames.def, every
catalog text must exist in the built-in catalog, every kind, attribute and
nesting must be one the dialog manager knows; the first fault stops the build
with the file and line.

A definition is a window line, its shortcut lines, then one element per line,
indented two spaces per level below its parent:
    window `#WINDOW_Find` text Find/FindTitle flags 0x2 size 550 x 0; INVISIBLE=yes
    shortcut Return 533
    - vbox; SPACING=10, EXPAND=item:2
      - checkbox `#GADGET_Find_Case` + 1 text Find/CaseSensitive + ": " flags 0x1 size 80 x -1
Texts are a catalog Group/Key with an optional literal suffix, or a "literal".

usage: generate_dialogs.py windownames.def catalogtexts.cpp output.cpp file.dialog...
"""
import os
import re
import struct
import sys

KINDS = {
    "window": 1, "button": 3, "checkbox": 4, "image": 5, "option": 6, "listview": 7, "listicon": 8, "tree": 9,
    "container": 10, "combobox": 11, "text": 12, "string": 13, "panel": 14, "tab": 15, "scrollarea": 16,
    "frame": 17, "item": 18, "column": 19, "editor": 20, "scintilla": 21, "scrollbar": 22, "progressbar": 23,
    "explorerlist": 24, "explorertree": 25, "explorercombo": 26, "splitter": 27, "shortcut": 28,
    "buttonimage": 29, "trackbar": 30, "hyperlink": 31, "vbox": 32, "hbox": 33, "multibox": 34,
    "singlebox": 35, "gridbox": 36, "empty": 37,
}
LAYOUT_KINDS = {"vbox", "hbox", "multibox", "singlebox", "gridbox", "empty"}
SINGLE_CHILD = {"window", "container", "tab", "scrollarea", "frame", "singlebox"}
MANY_CHILDREN = {"vbox", "hbox", "multibox", "gridbox", "panel", "splitter"}
ITEM_HOLDERS = {"listicon", "tree", "combobox", "listview"}
ATTRIBUTES = {
    "DISABLED", "INVISIBLE", "FOLDED", "CLOSEBUTTON", "FORCESIZE", "MARGIN", "EXPAND", "EXPANDWIDTH",
    "EXPANDHEIGHT", "ALIGN", "SPACING", "COLUMNS", "COLSPACING", "ROWSPACING", "COLEXPAND", "ROWEXPAND",
    "COLSPAN", "ROWSPAN", "INNERWIDTH", "INNERHEIGHT", "STEP", "SCROLLING", "FIRSTMIN", "SECONDMIN", "MIN",
    "MAX", "PAGE", "COLOR", "DEFERRED",
    "BOXHEIGHT", "PADDING",  # read by no kind, kept as written
}
KEYS = {"Return": 0xFF0D, "Escape": 0xFF1B, "PageUp": 0xFF55, "PageDown": 0xFF56}

ENTRY = re.compile(
    r"^(?P<kind>[a-z]+)"
    r"(?: `(?P<name>#\w+)`(?: \+ (?P<plus>\d+))?)?"
    r"(?: text (?:\"(?P<literal>[^\"]*)\"|(?P<group>\w+)/(?P<key>\w+)(?: \+ \"(?P<suffix>[^\"]*)\")?))?"
    r"(?: flags (?P<flags>0x[0-9A-Fa-f]+))?"
    r"(?: size (?P<width>-?\d+) x (?P<height>-?\d+))?"
    r"(?:; (?P<attributes>.*))?$")


class DefinitionError(Exception):
    pass


def read_registry(path):
    names = {}
    for line in open(path, encoding="utf-8"):
        found = re.match(r"\s*(SHARED_WINDOW|WINDOW|GADGET|FORM_GADGET)\((\w+),\s*(\d+)\)", line)
        if found:
            prefix = {"SHARED_WINDOW": "#WINDOW_", "WINDOW": "#WINDOW_", "GADGET": "#GADGET_", "FORM_GADGET": "#Form_"}
            names[prefix[found.group(1)] + found.group(2)] = int(found.group(3))
    return names


def read_catalog(path):
    keys, group = set(), None
    text = open(path, encoding="utf-8").read()
    for found in re.finditer(r'\{"(\w+)",\s*"((?:[^"\\]|\\.)*)"\}', text):
        if found.group(1) == "_GROUP_":
            group = found.group(2).lower()
        elif group:
            keys.add((group, found.group(1).lower()))
    return keys


class Element:
    def __init__(self, kind, number, flags, width, height, group, key, text, attributes, line):
        self.kind, self.number, self.flags = kind, number, flags
        self.width, self.height = width, height
        self.group, self.key, self.text = group, key, text
        self.attributes, self.line, self.children = attributes, line, []

    def encode(self):
        translated = 1 if self.group else 0
        data = struct.pack("<7i", KINDS[self.kind], self.number, self.flags, self.width, self.height,
                           translated, len(self.attributes))
        strings = ["", self.text, self.group, self.key]
        for name, value in self.attributes:
            strings += [name, value]
        for string in strings:
            data += string.encode("utf-16-le") + b"\0\0"
        for child in self.children:
            data += child.encode()
        return data + struct.pack("<i", -1)


def split_attributes(text):
    """"A=1, B=vertical:10,horizontal:15" -> [("A", "1"), ("B", "vertical:10,horizontal:15")]"""
    pairs = []
    for part in re.split(r",\s+(?=[A-Za-z]+=)", text):
        if "=" not in part:
            raise DefinitionError("attribute without a value: " + part)
        name, value = part.split("=", 1)
        if name.upper() not in ATTRIBUTES:
            raise DefinitionError("unknown attribute " + name)
        pairs.append((name, value))
    return pairs


def parse_entry(text, line, registry, catalog):
    found = ENTRY.match(text)
    if not found:
        raise DefinitionError("cannot read: " + text)
    kind = found.group("kind")
    if kind not in KINDS:
        raise DefinitionError("unknown kind " + kind)
    number = -1
    if found.group("name"):
        if found.group("name") not in registry:
            raise DefinitionError("unregistered name " + found.group("name"))
        number = registry[found.group("name")] + int(found.group("plus") or 0)
    if kind in LAYOUT_KINDS and number != -1:
        raise DefinitionError(kind + " has no gadget to number")
    group, key = found.group("group") or "", found.group("key") or ""
    if group and (group.lower(), key.lower()) not in catalog:
        raise DefinitionError("no catalog text %s/%s" % (group, key))
    literal = found.group("literal") if found.group("literal") is not None else found.group("suffix") or ""
    attributes = split_attributes(found.group("attributes")) if found.group("attributes") else []
    return Element(kind, number, int(found.group("flags") or "0", 16), int(found.group("width") or 0),
                   int(found.group("height") or 0), group, key, literal, attributes, line)


def check_children(element):
    count = len([child for child in element.children if child.kind not in ("item", "column")])
    items = [child for child in element.children if child.kind in ("item", "column")]
    if items and element.kind not in ITEM_HOLDERS:
        raise DefinitionError("line %d: %s holds no items" % (element.line, element.kind))
    if element.kind in SINGLE_CHILD and count > 1:
        raise DefinitionError("line %d: %s holds one element" % (element.line, element.kind))
    if element.kind not in SINGLE_CHILD and element.kind not in MANY_CHILDREN and count:
        raise DefinitionError("line %d: %s holds no elements" % (element.line, element.kind))
    if element.kind == "panel" and any(child.kind != "tab" for child in element.children):
        raise DefinitionError("line %d: a panel holds tabs only" % element.line)
    if element.kind == "splitter" and count != 2:
        raise DefinitionError("line %d: a splitter holds two elements" % element.line)
    for child in element.children:
        if child.kind == "tab" and element.kind != "panel":
            raise DefinitionError("line %d: a tab belongs in a panel" % child.line)
        check_children(child)


def parse_definition(path, registry, catalog):
    window, shortcuts, stack = None, [], []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.rstrip("\n")
        try:
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("window "):
                window = parse_entry(line, number, registry, catalog)
                stack = [(-1, window)]
                continue
            if line.startswith("shortcut "):
                key, item = line.split()[1:3]
                if key not in KEYS:
                    raise DefinitionError("unknown key " + key)
                shortcuts.append((KEYS[key], int(item)))
                continue
            indent = len(line) - len(line.lstrip(" "))
            if window is None or not line.lstrip().startswith("- ") or indent % 2:
                raise DefinitionError("an element line is '- ' indented by two spaces a level, after the window line")
            level = indent // 2
            while stack and stack[-1][0] >= level:
                stack.pop()
            if not stack or stack[-1][0] != level - 1:
                raise DefinitionError("indented too far")
            element = parse_entry(line.lstrip()[2:], number, registry, catalog)
            stack[-1][1].children.append(element)
            stack.append((level, element))
        except DefinitionError as error:
            raise DefinitionError("%s:%d: %s" % (path, number, error))
    if window is None or window.kind != "window":
        raise DefinitionError(path + ": no window line")
    try:
        check_children(window)
    except DefinitionError as error:
        raise DefinitionError("%s: %s" % (path, error))
    data = window.encode()
    for key, item in shortcuts:
        data += struct.pack("<3i", 2, key, item)
    return data + struct.pack("<i", -1)


def write_source(output, definitions):
    lines = ["// Generated from ide/shell/dialogs/*.dialog by generate_dialogs.py: do not edit.",
             '#include "dialogdefinitions.h"', "", "namespace {", ""]
    for name, data in definitions:
        lines.append("const uint8_t %sBytes[] = {" % name.capitalize())
        for start in range(0, len(data), 24):
            lines.append("    " + ", ".join(str(byte) for byte in data[start:start + 24]) + ",")
        lines.append("};")
    lines += ["", "}  // namespace", "", "const DialogDefinitionBytes DialogDefinitionTable[] = {"]
    for name, _ in definitions:
        lines.append('    {"%s", %sBytes, sizeof %sBytes},' % (name, name.capitalize(), name.capitalize()))
    lines += ["};", "const size_t DialogDefinitionCount = %d;" % len(definitions), ""]
    temporary = output + ".tmp"
    with open(temporary, "w", encoding="utf-8") as file:
        file.write("\n".join(lines))
    os.replace(temporary, output)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    registry, catalog = read_registry(sys.argv[1]), read_catalog(sys.argv[2])
    try:
        definitions = [(os.path.splitext(os.path.basename(path))[0], parse_definition(path, registry, catalog))
                       for path in sorted(sys.argv[4:])]
    except DefinitionError as error:
        sys.exit("error: %s" % error)
    write_source(sys.argv[3], definitions)


if __name__ == "__main__":
    main()
