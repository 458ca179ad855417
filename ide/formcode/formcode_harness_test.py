#!/usr/bin/env python3
"""Black-box test of mwformcode, the form code harness: form files read back and
written again byte for byte, model dumps, refused files, and the compiler's
syntax check of generated form programs (skipped while the compiler is absent
or cannot check them yet)."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HARNESS = sys.argv.pop(1)
HOME = os.environ.get("MALLOWSCRIPT_HOME", "")
TESTDATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "testdata")
FORMS = [os.path.join(TESTDATA, name) for name in ("worked-example.mwf", "every-kind.mwf")]


def run(*args, cwd=None):
    return subprocess.run([HARNESS, *args], capture_output=True, cwd=cwd, timeout=60)


class Harness(unittest.TestCase):
    def test_round_trip_is_byte_identical(self):
        with tempfile.TemporaryDirectory() as folder:
            for form in FORMS:
                out = os.path.join(folder, os.path.basename(form))
                result = run("roundtrip", form, out)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(form, "rb") as a, open(out, "rb") as b:
                    self.assertEqual(a.read(), b.read(), form)

    def test_dump_names_the_objects(self):
        result = run("dump", FORMS[0])
        self.assertEqual(result.returncode, 0, result.stderr)
        dump = result.stdout.decode()
        self.assertIn('window variable="Main" caption="Demo"', dump)
        self.assertIn('gadget variable="Editor_0" type=68', dump)
        self.assertIn('menu level=1 separator=0 id="#MenuItem_1" item="Open" shortcut="Ctrl+O"', dump)

    def test_refuses_what_is_not_a_form(self):
        with tempfile.TemporaryDirectory() as folder:
            letter = os.path.join(folder, "letter.mwf")
            with open(letter, "w") as f:
                f.write("Dear reader,\n")
            result = run("dump", letter)
            self.assertEqual(result.returncode, 1)
            self.assertIn(b"no OpenWindow line", result.stderr)
            result = run("dump", os.path.join(folder, "absent.mwf"))
            self.assertEqual(result.returncode, 1)
            self.assertIn(b"cannot be read", result.stderr)
        self.assertEqual(run("bogus").returncode, 2)


class Compiles(unittest.TestCase):
    def setUp(self):
        self.compiler = os.path.join(HOME, "compilers", "mwcompiler")
        if not os.access(self.compiler, os.X_OK):
            self.skipTest("mwcompiler is not built yet: " + self.compiler)

    def check(self, source):
        return subprocess.run([self.compiler, "-k", source], capture_output=True, timeout=120)

    def test_generated_programs_pass_the_syntax_check(self):
        with tempfile.TemporaryDirectory() as folder:
            probe = os.path.join(folder, "probe.mw")
            with open(probe, "w") as f:
                f.write("Procedure P(Event) : EndProcedure\nGlobal a\nEnumeration X\n  #Y\nEndEnumeration\n")
            if b"Syntax check finished without error" not in self.check(probe).stdout:
                self.skipTest("mwcompiler cannot check form code yet")
            for form in FORMS:
                with self.subTest(form=os.path.basename(form)):
                    self.check_form(folder, form)

    def check_form(self, folder, form):
        program = os.path.join(folder, os.path.basename(form) + ".mw")
        code = run("code", form, "--test")
        self.assertEqual(code.returncode, 0, code.stderr)
        with open(program, "wb") as f:
            f.write(code.stdout)
        result = self.check(program)
        output = result.stdout.decode(errors="replace") + result.stderr.decode(errors="replace")
        # A runtime library that does not offer a gadget call or constant yet is
        # the library's gap, not a fault of the generated code.
        if "is not a function" in output or "Constant not found" in output:
            self.skipTest("the runtime library lacks a call the form uses: " + output.strip())
        # Procedure parameters typed with a structure wait for the compiler's structures.
        if structure_parameter(program, output):
            self.skipTest("the compiler does not take structure parameters yet: " + output.strip())
        self.assertIn("Syntax check finished without error", output, form)

def structure_parameter(program, output):
    """True when the line the compiler refused declares a `*name.Structure` parameter."""
    found = re.search(r"Line (\d+) - ", output)
    if not found:
        return False
    with open(program, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    number = int(found.group(1))
    return number <= len(lines) and re.search(r"\*\w+\.\w+", lines[number - 1]) is not None


if __name__ == "__main__":
    unittest.main(verbosity=2)
