# The GUI libraries' tables against their JavaScript and against the form
# designer: every listed command has its function and every function is listed,
# every call and #TQ_ constant the designer's form code uses exists, no
# constant has two values, and each library's script survives being one line.
import json
import os
import re
import subprocess
import tempfile
import unittest

from gui_tables import LIBRARIES, command_lines, constant_rows, library_folders, listed_commands

SOURCE = os.environ.get("MALLOW_SOURCE_DIR", os.path.dirname(os.path.dirname(LIBRARIES)))
FORM_CODE = [os.path.join(SOURCE, "ide", "formcode", "testdata", name)
             for name in ("every-kind.mwf", "worked-example.mwf", "kinds.txt")]
DESIGNER_FOLDERS = [os.path.join(SOURCE, "ide", folder) for folder in ("formcode", "formdesigner")]
NOT_GUI_CALLS = {"Chr"}
# Runs a script in an empty page stand-in and names the listed commands it lacks.
ONE_LINE_CHECK = """
const vm = require('vm');
const scripts = JSON.parse(require('fs').readFileSync(0, 'utf8'));
const page = {addEventListener() {}};
const context = vm.createContext({document: page, window: page});
for (const script of scripts) {
  try { vm.runInContext(script.text, context); }
  catch (error) { console.error(script.library + ': ' + error.message); process.exit(1); }
  const missing = script.commands.filter((n) => typeof context['mallow_' + n] !== 'function');
  if (missing.length) { console.error(script.library + ' lacks ' + missing.join(' ')); process.exit(1); }
}
"""          # base library functions form code also uses


def defined_functions(library):
    names = []
    for name in os.listdir(os.path.join(LIBRARIES, library)):
        if name.endswith(".js"):
            with open(os.path.join(LIBRARIES, library, name)) as f:
                names += re.findall(r"^function mallow_(\w+)\(", f.read(), re.M)
    return names


def all_constants():
    values = {}
    for name, value in constant_rows():
        values.setdefault(name, set()).add(value)
    return values


class LibraryTablesTest(unittest.TestCase):
    def test_each_listed_command_has_its_function_and_back(self):
        # Overload variants reach the function of the command they follow.
        for library in library_folders():
            with self.subTest(library=library):
                listed, defined = listed_commands(library), defined_functions(library)
                self.assertEqual(sorted(set(listed)), sorted(listed), "a command listed twice")
                self.assertEqual(sorted(listed), sorted(defined))

    def test_syntax_and_help_texts_are_written(self):
        # Each command shows its parameters and a help text; an overload variant
        # is named after the command before it and shows its longer parameter list.
        for library in library_folders():
            previous = None
            for name, words, text in command_lines(library):
                with self.subTest(library=library, command=name):
                    if "overload" in words:
                        self.assertRegex(name, "^" + previous + r"\d$")
                        self.assertRegex(text, r"^\(.*\)$")
                    else:
                        previous = name
                        self.assertRegex(text, r"^\(.*\) - \S")
                    parameters = [p for p in text.split(" - ")[0].strip("()").split(", ") if p]
                    kinds = [w for w in words if w not in ("overload", "returns-string", "waits")]
                    self.assertEqual(len(kinds), len(parameters))

    def test_form_code_calls_and_constants_exist(self):
        commands = {name.lower() for library in library_folders() for name in listed_commands(library)}
        constants = all_constants()
        for path in FORM_CODE:
            with open(path, encoding="utf-8-sig") as f:
                text = f.read()
            procedures = set(re.findall(r"^(?:Procedure|Declare)\s+(\w+)", text, re.M))
            # "@Name()" is a procedure's address, not a call.
            calls = set(re.findall(r"(?<![@\w])([A-Z]\w*)\(", text)) - procedures - NOT_GUI_CALLS
            missing = sorted(call for call in calls if call.lower() not in commands)
            self.assertEqual(missing, [], os.path.basename(path))
        used = set()
        for folder in DESIGNER_FOLDERS:
            for root, _, files in os.walk(folder):
                for name in files:
                    with open(os.path.join(root, name), errors="replace") as f:
                        used |= set(re.findall(r"#TQ_\w*[A-Za-z0-9]\b", f.read()))
        self.assertEqual(sorted(used - set(constants)), [])

    def test_scripts_work_as_one_line(self):
        # A page may carry a library's script as a single line: no line comment
        # or reliance on line ends may lose a command. Libraries load in the
        # order of their dependencies, the core first.
        scripts = []
        for library in sorted(library_folders(), key=lambda name: (name != "Event", name != "Window", name)):
            folder = os.path.join(LIBRARIES, library)
            text = ""
            for name in sorted(os.listdir(folder)):
                if name.endswith(".js"):
                    with open(os.path.join(folder, name)) as f:
                        text += f.read().replace("\n", " ") + "\n"
            scripts.append({"library": library, "text": text, "commands": listed_commands(library)})
        result = subprocess.run(["node", "-e", ONE_LINE_CHECK], input=json.dumps(scripts),
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr[-2000:])

    def test_scintilla_notification_has_the_components_layout(self):
        # The structure of a Scintilla callback's *scinotify, from the installed residents.
        home = os.environ["MALLOWSCRIPT_HOME"]
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "s.mw"), "w") as f:
                f.write("x = SizeOf(SCNotification) : y = OffsetOf(SCNotification\\code)\n"
                        "z = OffsetOf(SCNotification\\characterSource)\n! console.log(v_x, v_y, v_z)\n")
            compiled = subprocess.run([os.path.join(home, "compilers", "mwcompiler"), "s.mw", "-q"],
                                      cwd=folder, capture_output=True, text=True)
            self.assertEqual(compiled.returncode, 0, compiled.stdout)
            with open(os.path.join(folder, "mallowscript.js")) as f:
                ran = subprocess.run(["node", "-e", f.read() + "\nMallowLaunch();"], capture_output=True, text=True)
        self.assertEqual(ran.stdout.strip(), "160 16 152", ran.stderr)

    def test_no_constant_has_two_values(self):
        self.assertEqual({name: v for name, v in all_constants().items() if len(v) > 1}, {})


if __name__ == "__main__":
    unittest.main(verbosity=2)
