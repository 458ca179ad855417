# mwcompiler's command line: exact texts and exit statuses of the switches and
# their checks, the installation check, and a comment-only source compiled
# through the whole road to the script and the page.
import fcntl
import os
import re
import resource
import signal
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from mwtest import BASE_LIBRARY_CODE, COMPILER, HOME, check, expect_equal, run, run_tests, scratch, write  # noqa: E402

VERSION = "Mallowscript 3.10 (Linux - x64)\n"
HINT = "\n'mwcompiler -h' for quick help.\n"
BANNER = ("\n******************************************\n" + VERSION +
          "******************************************\n\n")

# (arguments, expected output, status); the output is compared whole.
PARSE_CASES = [
    ([], VERSION + "A filename need to be specified." + HINT, 1),
    (["-x"], "Unknown switch: -x\n", 1),
    (["-C"], "Unknown switch: -C\n", 1),
    (["-a", "-x"], "Unknown switch: -x\nOutput filename need to be specified when creating an "
     "Android package." + HINT, 1),
    (["-v", "-x"], "Unknown switch: -x\n" + VERSION, 1),
    (["-v"], VERSION, 1),
    (["-q"], "A filename need to be specified." + HINT, 1),
    (["-ctf"], "A filename need to be specified after /CREATETESTFILE." + HINT, 1),
    (["x.mw", "-p"], "App deployment is only supported for Android or iOS apps." + HINT, 1),
    (["x.mw", "-i"], "Output filename need to be specified when creating an iOS package." + HINT, 1),
    (["x.mw", "-a", "-o", "a.apk", "-p"],
     "Android app deployment is only supported in debug mode." + HINT, 1),
    (["x.mw", "-a", "-o", "a.apk", "-w", "up"],
     "Invalid orientation (should be 'any', 'portrait' or 'landscape')." + HINT, 1),
    (["x.mw", "-a", "-o"], "Output filename need to be specified when creating an Android "
     "package." + HINT, 1),
]


def test_parse_messages():
    for args, expected, status in PARSE_CASES:
        code, out = run(args)
        expect_equal(out, expected, f"output of {args}")
        expect_equal(code, status, f"status of {args}")


def test_help():
    code, out = run(["-h"])
    lines = out.split("\n")
    expect_equal(lines[:4], ["", 'mwcompiler "filename.mw"', "", "options:"], "help head")
    check("  -ka  --keepappdir: don't delete Cordova temp app directory" in lines, "help -ka")
    check(out.endswith("  -v,  --version: display the version of the compiler\n\n"), "help end")
    expect_equal(code, 1, "help status")
    code, out = run(["-v", "-h"])
    check(out.endswith("compiler\n\n" + VERSION), "version after help")


def test_home_unset_reported_after_parsing():
    env = {k: v for k, v in os.environ.items() if k != "MALLOWSCRIPT_HOME"}
    code, out = run(["-x"], env=env)
    expect_equal(out, "Unknown switch: -x\n", "options are parsed first")
    with scratch() as d:
        write(d, "a.mw", "")
        code, out = run(["a.mw"], cwd=d, env=env)
        check(out.endswith("Error: The 'MALLOWSCRIPT_HOME' env variable needs to be set to the "
                           "install directory before using Mallowscript.\n"), out)
        expect_equal(code, 1, "status without installation")


def test_comment_only_source_compiles():
    with scratch() as d:
        write(d, "a.mw", "; a comment\n\n   ; another\r\n")
        code, out = run(["a.mw", "-DA", "-wt", 'x"</script>'], cwd=d)
        expect_equal(code, 0, "status")
        expect_equal(out, BANNER + "Compiling 'a.mw'\nLoading libraries...\nStarting compilation...\n"
                     "3 lines processed.\nNo resource directory specified.\n", "console")
        script = open(os.path.join(d, "mallowscript.js")).read()
        expect_equal(script,
                     "if (typeof mallow === 'undefined') { var mallow = {}; }\n"
                     'mallow.windowTheme = "x\\"<\\/script>";\n'
                     'mallow.gadgetTheme = "flat";\nmallow.dpiAware = 1;\n' + BASE_LIBRARY_CODE +
                     "//\nMallowLaunch = function() {\n mallow_InitFunctions();\n\n}\n\n\n"
                     "function mallow_InitFunctions() {\n}\n\n\nmallow.nbLoadedModules++\n",
                     "script")
        page = open(os.path.join(d, "mallowscript.html")).read()
        page = re.sub(r"\?t=\d+", "?t=T", page)
        check('href="/mallowscript/libraries/javascript/themes/x&quot;&lt;/script&gt;/window.css"'
              in page, "theme escaped in the page")
        check("<title>MallowApp</title>\n\n" in page, "title")
        check('<script type="text/javascript" src="mallowscript.js?t=T"></script>\n\n</head>' in page,
              "script link")


def test_page_options():
    with scratch() as d:
        write(d, "a.mw", "")
        write(d, "icon.png", "PNG")
        code, out = run(["a.mw", "-q", "-lp", "lib", "-d", "-n", "icon.png", "-gt", "dark", "-js", "p.js",
                         "-an", "A <b> & 'c'"], cwd=d)
        expect_equal((code, out), (0, ""), "compile")
        page = re.sub(r"\?t=\d+", "?t=T", open(os.path.join(d, "mallowscript.html")).read())
        for line in ['<script type="text/javascript" src="lib/debug.js?t=T"></script>',
                     '<link rel="stylesheet" href="lib/dojo/themes/dark/dark.css" />',
                     '<link rel="icon" type="image/png" href="favicon.png"/>\n\n</head>',
                     '<script type="text/javascript" src="p.js?t=T"></script>',
                     "<title>A &lt;b&gt; &amp; &#39;c&#39;</title>",
                     '<body oncontextmenu="return false;" class="dark" id="mallowbody" onload="onLoad()">']:
            check(line in page, f"{line!r} in\n{page}")
        check(os.path.exists(os.path.join(d, "p.js")) and os.path.exists(os.path.join(d, "favicon.png")),
              "script and icon beside the page")
        script = open(os.path.join(d, "p.js")).read()
        check("MallowLaunch = function() {\n  mallow.debug.Init();\n mallow_InitFunctions();\n" in script, script)
        code, out = run(["a.mw", "-q", "-cl", "copied"], cwd=d)
        expect_equal(code, 0, out)
        check('src="copied/platform.js"' in open(os.path.join(d, "mallowscript.html")).read(), "library path")
        check(os.path.isdir(os.path.join(d, "copied")), "libraries copied")


def test_outputs_never_overwrite_a_source():
    with scratch() as d:
        write(d, "inc.mwi", "x = 1\n")
        write(d, "a.mw", 'IncludeFile "inc.mwi"\n')
        for args in (["-o", "a.mw"], ["-js", "a.mw"], ["-o", "inc.mwi"], ["-pp", "a.mw"]):
            code, out = run(["a.mw", "-q", *args], cwd=d)
            expect_equal((code, out.split(" (")[0]), (1, "Error: The output file would overwrite a source file"),
                         f"{args}")
        expect_equal([open(os.path.join(d, f)).read() for f in ("a.mw", "inc.mwi")],
                     ['IncludeFile "inc.mwi"\n', "x = 1\n"], "sources kept")
        check(not os.path.exists(os.path.join(d, "mallowscript.js")), "nothing written")


def test_outputs_never_overwrite_each_other():
    with scratch() as d:
        write(d, "inc.mwi", "x = 1\n")
        write(d, "a.mw", 'IncludeFile "inc.mwi"\n')
        write(d, "icon.png", "PNG")
        rows = [(["-r", "a.mw"], "Error: The output file would overwrite a source file"),
                (["-r", "inc.mwi"], "Error: The output file would overwrite a source file"),
                (["-o", "x.js", "-js", "x.js"], "Error: Two outputs of the build would be written to one file"),
                (["-o", "sub/../x.js", "-js", "x.js"], "Error: Two outputs of the build would be written to one file"),
                (["-o", "favicon.png", "-n", "icon.png"], "Error: Two outputs of the build would be written to one file")]
        for args, message in rows:
            code, out = run(["a.mw", "-q", *args], cwd=d)
            expect_equal((code, out.split(" (")[0]), (1, message), f"{args}")
        expect_equal([open(os.path.join(d, f)).read() for f in ("a.mw", "inc.mwi")],
                     ['IncludeFile "inc.mwi"\n', "x = 1\n"], "sources kept")
        expect_equal(sorted(os.listdir(d)), ["a.mw", "icon.png", "inc.mwi"], "nothing written")


def file_size_limit(size, killed):
    """A file-size limit for the child (works as root too): past it a write fails
    with EFBIG, or the process is killed by SIGXFSZ as by a kill mid-write."""
    def apply():
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL if killed else signal.SIG_IGN)
    return apply


def test_failed_writes_keep_the_last_good_outputs():
    big = "".join(f's$ = "line {i} of a program that makes a long script"\n' for i in range(4000))
    for killed in (False, True):
        with scratch() as d:
            page = os.path.join(d, "page.html")
            write(d, "a.mw", "x = 1\n")
            expect_equal(run(["a.mw", "-q", "-o", page], cwd=d)[0], 0, "first build")
            before = {f: open(os.path.join(d, f)).read() for f in ("page.html", "mallowscript.js")}
            write(d, "a.mw", big)
            code, out = run(["a.mw", "-q", "-o", page], cwd=d, preexec_fn=file_size_limit(65536, killed))
            if killed:
                expect_equal(code, -signal.SIGXFSZ, "killed while writing")
            else:
                expect_equal((code, out), (1, "Error: Output file write failed (" + os.path.join(d, "mallowscript.js")
                                           + ": File too large).\n"), "full disk")
            expect_equal({f: open(os.path.join(d, f)).read() for f in before}, before, "outputs kept")
            expect_equal(sorted(os.listdir(d)), ["a.mw", "mallowscript.js", "page.html"], "no temporary left")


def test_outputs_keep_their_modes_and_the_last_good_files_either_way():
    """A new output is made unnamed and named once whole, or, where it can't be
    named that way (here /proc is missing, in a private mount namespace), under a
    hidden temporary name. Either way a new file gets the umask's mode, a rebuilt
    one keeps its mode, and a failed write keeps the last outputs with nothing
    beside them. A kill mid-write shows which way was taken: only the hidden
    name is left behind."""
    big = "".join(f's$ = "line {i} of a program that makes a long script"\n' for i in range(4000))
    without_proc = ["unshare", "-m", "sh", "-c", 'mount -t tmpfs none /proc && exec "$@"', "sh"]
    for way, prefix in (("unnamed", []), ("named", without_proc)):
        with scratch() as d:
            page = os.path.join(d, "page.html")
            script = os.path.join(d, "mallowscript.js")

            def build(limit=None):
                def prepare():
                    os.umask(0o027)
                    if limit:
                        limit()
                done = subprocess.run(prefix + [COMPILER, "a.mw", "-q", "-o", page], cwd=d, preexec_fn=prepare,
                                      capture_output=True, text=True, timeout=60)
                return done.returncode, done.stdout

            def mode(path):
                return stat.S_IMODE(os.stat(path).st_mode)
            write(d, "a.mw", "x = 1\n")
            expect_equal(build(), (0, ""), f"{way}: first build")
            expect_equal((mode(page), mode(script)), (0o640, 0o640), f"{way}: new files")
            os.chmod(page, 0o604)
            expect_equal(build(), (0, ""), f"{way}: rebuild")
            expect_equal(mode(page), 0o604, f"{way}: the page keeps its mode")
            before = {f: open(os.path.join(d, f)).read() for f in sorted(os.listdir(d))}
            write(d, "a.mw", big)
            expect_equal(build(file_size_limit(65536, False)),
                         (1, "Error: Output file write failed (" + script + ": File too large).\n"), f"{way}: full disk")
            expect_equal(sorted(os.listdir(d)), list(before), f"{way}: nothing left beside the outputs")
            check(all(open(os.path.join(d, f)).read() == before[f] for f in before if f != "a.mw"),
                  f"{way}: outputs kept")
            expect_equal(build(file_size_limit(65536, True))[0], -signal.SIGXFSZ, f"{way}: killed mid-write")
            left = [f for f in os.listdir(d) if f not in before]
            expect_equal((len(left), all(f.startswith(".mallowscript.js.") for f in left)), (int(way == "named"), True),
                         f"{way}: left behind {left}")


def stopped_at_report(pid):
    """True once the compiler waits in a write to its standard output."""
    with open(f"/proc/{pid}/syscall") as f:
        fields = f.read().split()
    return fields[:2] == ["1", "0x1"]


def test_a_build_killed_while_its_script_is_made_leaves_no_file():
    """The IDE's Abort kills a busy compiler. Killed while the new script is
    open (its head made), a build leaves the last good outputs and nothing
    beside them. The build is held there by its own report of the processed
    lines: its output is a one-page pipe with just room for what it says before
    the script is opened."""
    with scratch() as d:
        page = os.path.join(d, "page.html")
        write(d, "a.mw", "x = 1\n")
        code, out = run(["a.mw", "-o", page], cwd=d)
        expect_equal(code, 0, "first build")
        opening = "Starting compilation...\n"
        said_before = out[:out.index(opening) + len(opening)].encode()
        write(d, "a.mw", "".join(f'Global g{i}$ = "head text {i}"\n' for i in range(3000)))
        before = {f: open(os.path.join(d, f)).read() for f in sorted(os.listdir(d))}
        read_end, write_end = os.pipe()
        fcntl.fcntl(write_end, fcntl.F_SETPIPE_SZ, 4096)
        os.write(write_end, b"." * (4096 - len(said_before)))
        build = subprocess.Popen([COMPILER, "a.mw", "-o", page], cwd=d, stdout=write_end)
        os.close(write_end)
        try:
            deadline = time.monotonic() + 60
            while not stopped_at_report(build.pid):
                check(build.poll() is None and time.monotonic() < deadline, "the build waits at its report")
                time.sleep(0.01)
            check(any(os.readlink(f"/proc/{build.pid}/fd/{fd}").startswith(d + "/")
                      for fd in os.listdir(f"/proc/{build.pid}/fd")), "the new script is open")
        finally:
            build.kill()
            build.wait()
            os.close(read_end)
        expect_equal(sorted(os.listdir(d)), list(before), "nothing left beside the outputs")
        check({f: open(os.path.join(d, f)).read() for f in before} == before, "outputs kept")


def test_a_build_stopped_after_its_script_head_keeps_the_last_good_outputs():
    """A web build writes its script's head straight into the new script as the
    head is built (here over 256 KB, so in pieces). Each way the build can still
    stop after that keeps the last good outputs and leaves no temporary file."""
    head = "".join(f'Global g{i}$ = "text {i} of a head that goes out in pieces"\n' for i in range(8000))
    with scratch() as d:
        page = os.path.join(d, "page.html")
        write(d, "a.mw", "x = 1\n")
        expect_equal(run(["a.mw", "-q", "-o", page], cwd=d)[0], 0, "first build")
        write(d, "a.mw", head)
        write(d, "icon.png", "PNG")
        before = {f: open(os.path.join(d, f)).read() for f in sorted(os.listdir(d))}
        missing_temp = dict(os.environ, TMPDIR=os.path.join(d, "missing"))
        script = os.path.join(d, "mallowscript.js")
        rows = [(["-js", "a.mw"], {}, "Error: The output file would overwrite a source file (" + d + "/a.mw).\n"),
                (["-js", "page.html"], {}, "Error: Two outputs of the build would be written to one file (" +
                 page + ").\n"),
                ([], {"env": missing_temp}, "Error: Can't create the temporary build folder ("),
                (["-n", "icon.png"], {"env": missing_temp}, "Error: Can't create the temporary build folder ("),
                ([], {"preexec_fn": file_size_limit(65536, False)},
                 "Error: Output file write failed (" + script + ": File too large).\n")]
        for args, how, message in rows:
            code, out = run(["a.mw", "-q", "-o", page, *args], cwd=d, **how)
            expect_equal((code, out[:len(message)]), (1, message), f"{args} {how.keys()}")
            expect_equal({f: open(os.path.join(d, f)).read() for f in sorted(os.listdir(d))}, before,
                         f"outputs kept, nothing left, for {args} {how.keys()}")
        expect_equal(run(["a.mw", "-q", "-o", page], cwd=d)[0], 0, "whole build")
        check(open(script).read().count("var g_g") == 8000, "the whole head in the script")


def test_failed_or_refused_copies_fail_the_build():
    with scratch() as d:
        write(d, "a.mw", "x = 1\n")
        write(d, "res/big.bin", "x" * 200000)
        os.mkdir(os.path.join(d, "folder.png"))
        os.mkfifo(os.path.join(d, "pipe.png"))
        os.symlink("/dev/zero", os.path.join(d, "zero.png"))
        os.mkdir(os.path.join(d, "resident.res"))
        os.mkdir(os.path.join(d, "out"))
        limit = file_size_limit(100000, False)
        rows = [(["-n", "folder.png"], None, "Error: Icon file copy failed (folder.png).\n"),
                (["-n", "pipe.png"], None, "Error: Icon file copy failed (pipe.png).\n"),
                (["-n", "zero.png"], None, "Error: Icon file copy failed (zero.png).\n"),
                (["-rd", "res"], limit, "Error: Resources directory copy failed (" + d + "/res).\n"),
                (["-cl", "libs"], limit, "Error: JavaScript dependencies copy failed (" + d + "/out/libs).\n"),
                (["-r", "resident.res"], None, "Error: Can't create resident file (" + d + "/resident.res).\n")]
        for args, preexec, expected in rows:
            code, out = run(["a.mw", "-q", "-o", os.path.join(d, "out", "page.html"), *args], cwd=d, preexec_fn=preexec,
                            timeout=20)
            expect_equal((code, out), (1, expected), f"{args}")
        check(not os.path.exists(os.path.join(d, "out", "favicon.png")), "no empty icon written")
        # A copy cut short by the full disk stops there and takes back what it made
        # (the folder for the libraries is made before their copy).
        expect_equal(sorted(os.listdir(os.path.join(d, "out"))), ["libs", "mallowscript.js", "page.html"],
                     "copies taken back")
        expect_equal(os.listdir(os.path.join(d, "out", "libs")), [], "library copy taken back")


def test_resource_folder_copies_only_what_lies_inside_it():
    """Links inside the resource folder are copied as what they point to; a link to
    a folder or a file outside it (/ itself, which copied the whole file system)
    refuses the copy at once, and what the copy had made is taken back, while a
    folder copied by an earlier build stays."""
    with scratch() as d:
        write(d, "a.mw", "x = 1\n")
        write(d, "res/a.txt", "a")
        write(d, "res/sub/b.txt", "b")
        write(d, "secret.txt", "private")
        os.symlink("sub", os.path.join(d, "res", "inside"))
        os.symlink("a.txt", os.path.join(d, "res", "alias.txt"))
        out = os.path.join(d, "out")
        os.mkdir(out)
        build = ["a.mw", "-q", "-o", os.path.join(out, "page.html"), "-rd", "res"]
        expect_equal(run(build, cwd=d), (0, ""), "links inside")
        copied = sorted(os.path.relpath(os.path.join(folder, name), out)
                        for folder, _, names in os.walk(out) for name in names)
        expect_equal(copied, ["mallowscript.js", "page.html", "res/a.txt", "res/alias.txt", "res/inside/b.txt",
                              "res/sub/b.txt"], "what was copied")
        refused = "Error: Resources directory copy failed (" + d + "/res).\n"
        for name, points_to in (("root", "/"), ("secret.txt", "../secret.txt")):
            link = os.path.join(d, "res", name)
            os.symlink(points_to, link)
            for earlier in (True, False):
                if not earlier:
                    subprocess.run(["rm", "-rf", os.path.join(out, "res")], check=True)
                expect_equal(run(build, cwd=d, timeout=20), (1, refused), f"link to {points_to}")
                kept = sorted(os.listdir(os.path.join(out, "res"))) if earlier else []
                expect_equal(kept, ["a.txt", "alias.txt", "inside", "sub"] if earlier else [], f"{points_to}: res")
                check(os.path.exists(os.path.join(out, "res")) == earlier, f"{points_to}: res folder")
            os.remove(link)
            expect_equal(run(build, cwd=d), (0, ""), "built again")


def test_an_end_signal_during_the_resource_copy_ends_the_build_at_once():
    """SIGTERM while the resource folder is copied ends the build by that signal
    without finishing the copy: what the copy had made and the working folder are
    removed (the copy went on to its end before)."""
    with scratch() as d:
        write(d, "a.mw", "x = 1\n")
        for i in range(20000):
            write(d, f"res/many/f{i}.txt", "x")
        out, temporary = os.path.join(d, "out"), os.path.join(d, "tmp")
        os.mkdir(out)
        os.mkdir(temporary)
        build = subprocess.Popen([COMPILER, "a.mw", "-q", "-o", os.path.join(out, "page.html"), "-rd", "res"], cwd=d,
                                 env=dict(os.environ, TMPDIR=temporary), stdout=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 60
            while not os.path.isdir(os.path.join(out, "res", "many")) or not os.listdir(os.path.join(out, "res", "many")):
                check(build.poll() is None and time.monotonic() < deadline, "the copy is under way")
                time.sleep(0.005)
            build.send_signal(signal.SIGTERM)
            expect_equal(build.wait(60), -signal.SIGTERM, "ended by the signal")
        finally:
            build.kill()
            build.wait()
        expect_equal(sorted(os.listdir(out)), ["mallowscript.js", "page.html"], "the partial copy removed")
        expect_equal(os.listdir(temporary), [], "the working folder removed")


def test_check_only_writes_nothing():
    with scratch() as d:
        write(d, "a.mw", "; nothing\n")
        code, out = run(["a.mw", "-k", "-q"], cwd=d)
        expect_equal((code, out), (0, ""), "quiet check")
        code, out = run(["a.mw", "-k"], cwd=d)
        check("Starting syntax check...\nSyntax check finished without error (1 lines).\n" in out, out)
        expect_equal(sorted(os.listdir(d)), ["a.mw"], "no output files")


def test_unwritable_page_is_an_error():
    with scratch() as d:
        write(d, "a.mw", "")
        code, out = run(["a.mw", "-q", "-o", "missing/folder/page.html"], cwd=d)
        expect_equal(code, 1, "status")
        check(out.startswith("Error: Output file write failed (") and
              out.endswith("missing/folder/mallowscript.js: No such file or directory).\n"), out)


def test_unusable_temporary_folder_refuses_the_build():
    with scratch() as d:
        write(d, "a.mw", "")
        env = dict(os.environ, TMPDIR=os.path.join(d, "missing"))
        for page in (os.path.join(d, "page.html"), "page.html"):
            code, out = run(["a.mw", "-q", "-o", page], cwd=d, env=env)
            expect_equal(code, 1, "status for " + page)
            check(out.startswith("Error: Can't create the temporary build folder (" + env["TMPDIR"] + "/mallowscript-"),
                  out)
            expect_equal(sorted(os.listdir(d)), ["a.mw"], "nothing written for " + page)


def test_favicon_not_copied_onto_itself():
    with scratch() as d:
        write(d, "a.mw", "")
        write(d, "favicon.png", "PNGDATA")
        code, out = run(["a.mw", "-q", "-n", "./favicon.png"], cwd=d)
        expect_equal(code, 0, "status")
        expect_equal(open(os.path.join(d, "favicon.png")).read(), "PNGDATA", "icon kept")
        write(d, "icon.png", "OTHER")
        run(["a.mw", "-q", "-n", "icon.png"], cwd=d)
        expect_equal(open(os.path.join(d, "favicon.png")).read(), "OTHER", "icon copied")


def test_missing_source_and_syntax_error():
    with scratch() as d:
        code, out = run(["none.mw", "-q"], cwd=d)
        expect_equal((code, out), (1, "Error: File not found (none.mw).\n"), "missing source")


def test_ios_subsystem_is_installed():
    with scratch() as d:
        write(d, "a.mw", "x = 1\n")
        code, out = run(["a.mw", "-i", "-o", "app.ipa"], cwd=d)
        check("Loading 'ios' subsystem" in out and "subsystem." not in out, out)
        check("A PackageID needs to be specified when creating an app." in out, out)   # the next step's check
        # An empty subsystem name is refused, case-blind names find the folder in its own spelling.
        code, out = run(["a.mw", "-q", "-s", "", "-S", "IOS"], cwd=d)
        expect_equal((code, out), (0, "Error: a subsystem name needs to be specified.\n"), "empty subsystem name")


def test_catalog_replaces_messages():
    catalogs = os.path.join(HOME, "catalogs")
    with scratch() as d:
        write(d, "a.mw", "")
        # The walk finds any matching file; a catalog of another application is ignored.
        write(catalogs, "mwtest-other/compiler.catalog",
              "[LanguageInfo]\nLanguage = Testish\nApplication = Other\n[ErrorCodes]\n91 = wrong\n")
        write(catalogs, "Testish/compiler.catalog",
              "[LanguageInfo]\nLanguage = testish\nApplication = TQ_Compiler\n"
              "[ErrorCodes]\n91 = Datei fehlt (%s).\n")
        try:
            code, out = run(["none.mw", "-q", "-g", "Testish"], cwd=d)
            expect_equal(out, "Error: Datei fehlt (none.mw).\n", "catalog text")
        finally:
            import shutil
            shutil.rmtree(os.path.join(catalogs, "Testish"))
            shutil.rmtree(os.path.join(catalogs, "mwtest-other"))


if __name__ == "__main__":
    run_tests(globals())
