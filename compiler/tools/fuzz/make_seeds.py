#!/usr/bin/env python3
"""Seeds and dictionaries of the source and standby fuzz targets.

The BASIC snippets of the compiler's black-box tests (the string rows of their
tables and the files they write), the compiler's test programs, the examples
and the form-code test data become seeds; the keyword table, the library commands and the standby tables
become dictionaries.  Usage: make_seeds.py <repository> <output folder>
"""
import ast
import glob
import hashlib
import os
import re
import sys

TOP, OUT = sys.argv[1], sys.argv[2]
COMPILE_FLAGS = b"\x30"   # WARNINGS and PROGRESS: the byte compile_fuzz reads first

# Operators, suffixes and compile-time words a mutation would rarely spell by itself.
SOURCE_TOKENS = [".b", ".w", ".l", ".q", ".f", ".d", ".s", ".a", ".u", ".c", ".i", "$", "#", "@", "*", "\\",
                 "::", "<>", "<=", ">=", "<<", ">>", "~\"", "\"", "'", "!", ";", ":", "(", ")", "[", "]",
                 "{", "}", "%", "SizeOf", "OffsetOf", "TypeOf", "Defined", "Subsystem", "Bool", "Array",
                 "List", "Map", "#PB_", "#TQ_Compiler_", "Null$", "\n", "\t", "\r\n"]
# Conversations the test rows do not show: every list, the field lines, a redirect.
CONVERSATIONS = [
    "STRUCTURELIST\nINTERFACELIST\nCONSTANTLIST\nFUNCTIONLIST\nIMPORTLIST\n",
    "SOURCE\tprog.mw\nCOMPILE\tCHECKSYNTAX\nSTRUCTURE\tPoint\nINTERFACE\tShape\nHELPDIRECTORY\tLen\n",
    "CONSTANT\tVALUE=7\nSOURCE\tprog.mw\nCOMPILE\tPROGRESS\tWARNINGS\tDEBUGGER\nCONSTANTLIST\n",
    "SOURCE\tother.mw\nCOMPILE\tREDIRECT\tPROGRESS\nprog.mw\nSOURCE\tprog.mw\nCOMPILE\tDLL\tONERROR\n",
    "SOURCE\tprog.mw\nSOURCEALIAS\tuser.mw\nTARGET\tpage.html\nJAVASCRIPTNAME\tpage.js\nAPPNAME\tX\n"
    "COMPILE\tANDROID\tIOS\nCOMPILE\nEND\nCOMPILE\n",
]


def text_of(node):
    """The text of a constant string expression: literals, +, * and "\\n".join."""
    if isinstance(node, ast.Constant) and isinstance(node.value, str):
        return node.value
    if isinstance(node, ast.BinOp) and isinstance(node.op, ast.Add):
        left, right = text_of(node.left), text_of(node.right)
        return left + right if left is not None and right is not None else None
    if isinstance(node, ast.BinOp) and isinstance(node.op, ast.Mult) and isinstance(node.right, ast.Constant):
        left = text_of(node.left)
        return left * min(int(node.right.value), 3000) if left is not None and isinstance(node.right.value, int) else None
    if isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id == "lines":
        rows = [text_of(a) for a in node.args]
        return "\n".join(rows) if None not in rows else None
    return None


def test_snippets(path):
    """Every string of a table row, and the text of every write(folder, name, text)."""
    for node in ast.walk(ast.parse(open(path).read())):
        if isinstance(node, ast.Tuple):
            yield from (t for t in map(text_of, node.elts) if t and len(t) > 1)
        elif isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id == "write" \
                and len(node.args) >= 3:
            text = text_of(node.args[2])
            if text:
                yield text


def sources():
    for path in sorted(glob.glob(os.path.join(TOP, "compiler", "tests", "*.py"))):
        yield from test_snippets(path)
    for pattern in ("compiler/**/*.mw", "compiler/**/*.mwi", "examples/**/*.mw", "examples/**/*.mwi",
                    "ide/formcode/testdata/*.mwf"):
        for path in sorted(glob.glob(os.path.join(TOP, pattern), recursive=True)):
            yield open(path, errors="replace").read()


def save(folder, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def dictionary(path, words):
    with open(path, "w") as f:
        for word in sorted(set(words)):
            escaped = "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "\\x%02x" % ord(c) for c in word)
            f.write(f'"{escaped}"\n')


def source_words():
    keywords = open(os.path.join(TOP, "compiler", "front", "keywords.cpp")).read()
    table = keywords[keywords.index("CompilerKeywordTable[] = {"):]
    words = re.findall(r'"([A-Z0-9]+)"', table[:table.index("};")])
    for path in glob.glob(os.path.join(TOP, "compiler", "libraries", "*", "library.txt")):
        for match in re.finditer(r"^command (\w+)(.*)$", open(path).read(), re.M):
            name = match.group(1)
            words.append(re.sub(r"\d+$", "", name) if " overload" in match.group(2) else name)
    return words + SOURCE_TOKENS


def standby_words():
    standby = open(os.path.join(TOP, "compiler", "driver", "standby.cpp")).read()
    return re.findall(r'\{"([A-Z0-9]+)",', standby) + ["END", "\t", "\n", "\x00", "prog.mw"]


def main():
    seen = set()
    for text in sources():
        data = text.encode()
        if data in seen:
            continue
        seen.add(data)
        save(os.path.join(OUT, "compile"), COMPILE_FLAGS + data)
        save(os.path.join(OUT, "standby"), data + b"\0SOURCE\tprog.mw\nCOMPILE\tPROGRESS\tWARNINGS\nSTRUCTURELIST\n")
    for conversation in CONVERSATIONS:
        save(os.path.join(OUT, "standby"), b"Structure Point\n x.l\n y.l\nEndStructure\n\0" + conversation.encode())
    # The grammar target reads choices, not text: seeds of fixed pseudo-random bytes.
    for length in (16, 64, 256, 1024, 4096):
        data = b"".join(hashlib.sha256(b"%d.%d" % (length, i)).digest() for i in range(length // 32 + 1))
        save(os.path.join(OUT, "grammar"), COMPILE_FLAGS + data[:length])
    dictionary(os.path.join(OUT, "source.dict"), source_words())
    dictionary(os.path.join(OUT, "standby.dict"), standby_words() + source_words())
    print(f"{len(seen)} sources seeded")


main()
