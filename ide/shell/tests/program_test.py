"""mallowscript without a display: help, version, usage errors, a missing
installation and the console build mode, each with its exit status."""
import os
import stat
import subprocess
import sys
import tempfile

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")
failures = []


def run(arguments, environment_changes):
    environment = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    environment.update(environment_changes)
    return subprocess.run([PROGRAM] + arguments, capture_output=True, text=True, env=environment, timeout=60)


def check(name, condition, result):
    if not condition:
        failures.append(f"{name}: status {result.returncode}\nstdout: {result.stdout}\nstderr: {result.stderr}")


with tempfile.TemporaryDirectory() as user_home:
    base = {"HOME": user_home}
    rows = [
        # name, arguments, environment, expected status, text expected, stream
        ("help", ["--help"], {}, 0, "Usage: mallowscript [options] files...", "stdout"),
        ("version", ["-v"], {}, 0, "Mallowscript IDE 6.21 [mallowscript-3.10; ", "stdout"),
        ("value missing", ["a.mw", "-p"], {}, 1, "'-p' needs a value", "stderr"),
        ("no installation", ["-b", "x.mwp"], {"MALLOWSCRIPT_HOME": "/no/such/folder"}, 1,
         "Can't locate the Mallowscript install directory.", "stderr"),
        ("no installation, quiet", ["-q"], {"MALLOWSCRIPT_HOME": "/no/such/folder"}, 1,
         "Please export the 'MALLOWSCRIPT_HOME' env variable", "stderr"),
        # Nothing can build the project yet, so the build fails, without a display.
        ("build mode", ["-b", os.path.join(user_home, "none.mwp")], {}, 1, "", "stdout"),
    ]
    for name, arguments, changes, status, text, stream in rows:
        result = run(arguments, {**base, **changes})
        check(name, result.returncode == status and text in getattr(result, stream), result)

    user_folder = os.path.join(user_home, ".mallowscript")
    mode = stat.S_IMODE(os.stat(user_folder).st_mode) if os.path.isdir(user_folder) else None
    if mode != 0o700:
        failures.append(f"per-user folder mode {mode!r}, expected 0o700")

print("\n\n".join(failures) if failures else "all passed")
sys.exit(1 if failures else 0)
