# Shared helpers of the compiler's black-box tests: where the program is, and
# running it in a private scratch folder.
import os
import shutil
import subprocess
import tempfile

HOME = os.environ["MALLOWSCRIPT_HOME"]
COMPILER = os.path.join(HOME, "compilers", "mwcompiler")


def installed_library_code(name):
    """A library's code as its installed descriptor holds it (the section after the header)."""
    with open(os.path.join(HOME, "libraries", name + ".mwl"), "rb") as f:
        image = f.read()
    section = 12 + int.from_bytes(image[4:8], "little")
    size = int.from_bytes(image[section + 4:section + 8], "little")
    return image[section + 12:section + 12 + size].decode()


# The always-loaded base library's code, written into every script after the head.
BASE_LIBRARY_CODE = installed_library_code("systembase") + "\n"


def run(args, cwd=None, env=None, stdin=None, timeout=30, preexec_fn=None):
    """Runs mwcompiler; returns (status, stdout)."""
    result = subprocess.run([COMPILER] + args, cwd=cwd, env=env, input=stdin, preexec_fn=preexec_fn,
                            capture_output=True, text=True, timeout=timeout)
    return result.returncode, result.stdout


def scratch():
    return tempfile.TemporaryDirectory(prefix="mwtest-")


def write(folder, name, text, mode="w"):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, mode) as f:
        f.write(text)
    return path


def home_with_residents(folder, *resident_files):
    """An installation in `folder` linking to the real one, with extra resident files."""
    home = os.path.join(folder, "home")
    os.makedirs(os.path.join(home, "residents"))
    for entry in os.listdir(HOME):
        if entry != "residents":
            os.symlink(os.path.join(HOME, entry), os.path.join(home, entry))
    for entry in os.listdir(os.path.join(HOME, "residents")):
        os.symlink(os.path.join(HOME, "residents", entry), os.path.join(home, "residents", entry))
    for path in resident_files:
        shutil.copy(path, os.path.join(home, "residents"))
    return home


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError(f"{what}:\n--- expected\n{expected!r}\n--- actual\n{actual!r}")


def run_tests(namespace):
    """Runs every test_ function of a test script, in order, and prints "ok"."""
    for name, test in list(namespace.items()):
        if name.startswith("test_"):
            test()
    print("ok")
