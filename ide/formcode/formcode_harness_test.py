#!/usr/bin/env python3
"""Black-box test of mwformcode, the form code harness: form files read back and
written again byte for byte, model dumps, refused files, and the compiler's
syntax check of generated form programs."""
import os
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
    """Every generated form program passes the compiler's syntax check: a refusal is a
    fault of the generated code or of the compiler, never a reason to skip."""

    def test_generated_programs_pass_the_syntax_check(self):
        compiler = os.path.join(HOME, "compilers", "mwcompiler")
        with tempfile.TemporaryDirectory() as folder:
            for form in FORMS:
                with self.subTest(form=os.path.basename(form)):
                    program = os.path.join(folder, os.path.basename(form) + ".mw")
                    code = run("code", form, "--test")
                    self.assertEqual(code.returncode, 0, code.stderr)
                    with open(program, "wb") as f:
                        f.write(code.stdout)
                    result = subprocess.run([compiler, "-k", program], capture_output=True, timeout=120)
                    output = result.stdout.decode(errors="replace") + result.stderr.decode(errors="replace")
                    self.assertEqual(result.returncode, 0, output)
                    self.assertIn("Syntax check finished without error", output, form)


if __name__ == "__main__":
    unittest.main(verbosity=2)
