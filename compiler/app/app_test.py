#!/usr/bin/env python3
# Black-box test of the optimizer run and of app building. The optimizer is the
# real one; Cordova, ios-deploy and a failing java are stand-ins first on PATH
# (testdata/standin.py), so the test checks the commands, their working folders,
# the project files, the messages, the progress lines and the errors.
import json, os, shutil, signal, stat, subprocess, sys, tempfile, time, unittest

HOME = os.environ["MALLOWSCRIPT_HOME"]
HERE = os.path.dirname(os.path.abspath(__file__))
STANDIN = os.path.join(HERE, "testdata", "standin.py")
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "..", "appicons"))
from appicons_sets import ICONS, IOS_SPLASH  # noqa: E402

TOOL_ERROR = "Error: java optimizer\n"
# The real Cordova of the build tree, named by "--cordova PATH" on the command line.
REAL_CORDOVA = sys.argv.pop(sys.argv.index("--cordova") + 1) if "--cordova" in sys.argv else None
if REAL_CORDOVA:
    sys.argv.remove("--cordova")   # how the console shows an outside tool's own text


# A program whose steps print through the console, to run plain and optimized.
COUNTING_PROGRAM = """; sums and halves
b = 5 * 3 + 1
c = 0
For i = 1 To 10
  If i % 2 = 0
    c = c + i * b
  Else
    c = c - 1
  EndIf
  ! console.log("step", v_i, v_c);
Next
While c > 100
  c = c / 2
Wend
text$ = "total " + c
! console.log(v_text);
"""


def node_result(script_path):
    """Runs a compiled script under Node with a stub runtime; returns what it printed."""
    harness = ("const fs = require('fs'); global.mallow = {nbLoadedModules: 0}; global.mallow_Str = String;"
               "eval(fs.readFileSync(process.argv[1], 'utf8')); MallowLaunch();"
               "console.log(JSON.stringify(mallow));")
    return subprocess.run(["node", "-e", harness, script_path], capture_output=True, text=True,
                          check=True).stdout


class AppBuildTest(unittest.TestCase):
    def setUp(self):
        self.folders = []
        self.fresh()

    def tearDown(self):
        for folder in self.folders:
            shutil.rmtree(folder, ignore_errors=True)

    def fresh(self):
        """A new scratch folder, installation view, stand-ins and source."""
        self.work = tempfile.mkdtemp(prefix="apptest-")
        self.folders.append(self.work)
        self.home = self.private_home()
        self.bin = os.path.join(self.work, "bin")
        os.mkdir(self.bin)
        for tool in ("cordova", "ios-deploy"):
            os.symlink(STANDIN, os.path.join(self.bin, tool))
        self.log = os.path.join(self.work, "calls.log")
        self.source = os.path.join(self.work, "src")
        os.mkdir(self.source)
        with open(os.path.join(self.source, "app.mw"), "w") as f:
            f.write("; an app\n")

    def private_home(self):
        """The built installation seen through links (its compilers folder file by
        file, so that a test can replace one), plus the iOS subsystem folder."""
        home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(home, "subsystems", "ios"))
        os.mkdir(os.path.join(home, "compilers"))
        for name in os.listdir(HOME):
            if name not in ("subsystems", "compilers"):
                os.symlink(os.path.join(HOME, name), os.path.join(home, name))
        for name in os.listdir(os.path.join(HOME, "compilers")):
            os.symlink(os.path.join(HOME, "compilers", name), os.path.join(home, "compilers", name))
        return home + "/"

    def replace_compiler_file(self, name, text):
        """Puts text (an executable file) in place of an installed file; None removes it."""
        path = os.path.join(self.home, "compilers", name)
        os.remove(path)
        if text is not None:
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)

    def compile(self, *args, script=None, stdin=None, fake_java=False, app_name=None, real_cordova=None):
        if fake_java:
            os.symlink(STANDIN, os.path.join(self.bin, "java"))
        env = dict(os.environ, MALLOWSCRIPT_HOME=self.home, STANDIN_LOG=self.log,
                   STANDIN_SCRIPT=json.dumps(script or {}), PATH=self.bin + ":" + os.environ["PATH"])
        if real_cordova:
            env.update(STANDIN_REAL_CORDOVA=real_cordova, CI="true")
        if app_name:
            env["STANDIN_APP_NAME"] = app_name
        command = [os.path.join(HOME, "compilers", "mwcompiler")]
        command += ["-sb"] if stdin else ["app.mw", *args]
        result = subprocess.run(command, cwd=self.source, env=env, input=stdin, capture_output=True,
                                text=True, timeout=300)
        return result.returncode, result.stdout

    def calls(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return [json.loads(line) for line in f]

    def kept_project(self, output):
        """The project of a build run with -ka (removed with the scratch folders)."""
        line = next(l for l in output.splitlines() if l.startswith("Temp app directory stored: "))
        self.folders.append(line.split(": ", 1)[1])
        return os.path.join(self.folders[-1], "app")

    def expect_in_order(self, output, lines):
        position = 0
        for line in lines:
            found = output.find(line + "\n", position)
            self.assertNotEqual(found, -1, f"{line!r} missing or out of order in:\n{output}")
            position = found + len(line)

    def read(self, *parts):
        with open(os.path.join(*parts)) as f:
            return f.read()

    # The optimizer --------------------------------------------------------------

    def test_optimized_script_runs_like_the_plain_one(self):
        with open(os.path.join(self.source, "app.mw"), "w") as f:
            f.write(COUNTING_PROGRAM)
        for folder in ("plain", "optimized"):
            os.mkdir(os.path.join(self.source, folder))
        status, _ = self.compile("-o", "plain/page.html")
        self.assertEqual(status, 0)
        status, output = self.compile("-o", "optimized/page.html", "-z")
        self.assertEqual(status, 0, output)
        plain = os.path.join(self.source, "plain", "mallowscript.js")
        optimized = os.path.join(self.source, "optimized", "mallowscript.js")
        # The libraries' code comes minified already; the optimizer still shortens the program's.
        self.assertLess(os.path.getsize(optimized), os.path.getsize(plain))
        result = node_result(plain)
        self.assertIn("step 10 475\ntotal 59\n", result)
        self.assertEqual(node_result(optimized), result)

    def test_failing_optimizer(self):
        cases = [  # java's answer, console report, standby answer
            ({"print": ["java: broken jar"], "status": 1}, TOOL_ERROR + "java: broken jar\n",
             "ERROR\tJAVAOPTIMIZER\njava: broken jar\n\nOUTPUT\tCOMPLETE\n"),
            ({"status": 1}, "Error: Javascript optimizer has failed (Java is required).\n",
             "Javascript optimizer has failed (Java is required)."),
        ]
        for answer, console, standby in cases:
            with self.subTest(answer=answer):
                self.fresh()
                status, output = self.compile("-z", script={"java": answer}, fake_java=True)
                self.assertEqual(status, 1)
                self.assertIn(console, output)
                source = os.path.join(self.source, "app.mw")
                _, output = self.compile(stdin=f"SOURCE\t{source}\nCOMPILE\tOPTIMIZER\nEND\n",
                                         script={"java": answer})
                self.assertIn(standby, output)

    # Android --------------------------------------------------------------------

    ANDROID = ("-a", "-o", "out.apk", "-pi", "com.example.app", "-an", "My App", "-av", "1.2", "-ka")

    def test_android_debug_build(self):
        status, output = self.compile(*self.ANDROID, "-d")
        self.assertEqual(status, 0, output)
        project = self.kept_project(output)
        calls = [(c["tool"], c["args"], c["cwd"]) for c in self.calls()]
        temp = os.path.dirname(project)
        self.assertEqual(calls, [
            ("cordova", ["create", project, "com.example.app", "My App"], temp),
            ("cordova", ["platform", "add", "android@14.0.1"], project),
            ("cordova", ["plugin", "add", "cordova-plugin-nativeaudio"], project),
            ("cordova", ["build", "android", "--debug"], project),
        ])
        self.expect_in_order(output, [
            "Creating app structure... ", "Copying javascript dependencies...",
            "Creating needed icons formats for the app...",
            "Creating needed splashscreen images for the app...", "Adding Android support to app...",
            "Adding media support to app...", "Building Android app...", "App created: out.apk"])
        self.assertNotIn("AAB", output)
        self.assertEqual(self.read(self.source, "out.apk"), "cordova build android --debug")
        for name, _ in ICONS:
            self.assertTrue(os.path.isfile(os.path.join(project, name)), name)
        with open(os.path.join(project, "splashscreen.png"), "rb") as a, \
                open(os.path.join(HOME, "compilers", "splashscreen.png"), "rb") as b:
            self.assertEqual(a.read(), b.read())
        self.assertTrue(os.path.isfile(os.path.join(project, "after_prepare.js")))
        config = self.read(project, "config.xml")
        self.assertIn("<widget id='com.example.app' version='1.2' ", config)
        self.assertIn("<name>My App</name>", config)
        self.assertIn("<preference name='orientation' value='default'/>", config)
        self.assertNotIn("usesCleartextTraffic", config)
        self.assertTrue(os.path.isfile(os.path.join(project, "www", "index.html")))

    def test_android_release_build_adds_the_bundle(self):
        status, output = self.compile(*self.ANDROID, "-ac", "7", "-w", "LANDSCAPE", "-if")
        self.assertEqual(status, 0, output)
        builds = [c["args"] for c in self.calls() if c["args"][0] == "build"]
        self.assertEqual(builds, [["build", "android", "--prod", "--release", "--", "--packageType=apk"],
                                  ["build", "android", "--prod", "--release"]])
        self.expect_in_order(output, ["App created: out.apk", "Creating AAB for PlayStore release...",
                                      "AAB Bundle created: out.aab"])
        self.assertIn("release", self.read(self.source, "out.apk"))
        self.assertEqual(self.read(self.source, "out.aab"), "cordova build android --prod --release")
        config = self.read(self.kept_project(output), "config.xml")
        self.assertIn("<preference name='orientation' value='landscape'/>", config)
        self.assertIn('usesCleartextTraffic="true"', config)

    def test_android_failures(self):
        cases = [  # extra options, stand-in answers, end of the output[, replaced installed files]
            ((), {"cordova create": {"status": 1, "make": False, "quiet": True}},
             "Error: Cordova needs to be installed to create Android app. Be sure to have executed "
             "successfully the mallowscript/install-cordova.sh script.\n"),
            ((), {"cordova platform": {"print": ["Error: platform refused"], "status": 1}},
             TOOL_ERROR + "cordova standing in for: platform add android@14.0.1\nError: platform refused\n"),
            ((), {"cordova build": {"print": ["not found: emulator"]}},
             "Error: App deployement failed (no device found).\n"),
            ((), {"cordova build": {"print": ["Code signing is required"], "status": 2}},
             "Error: App signing failed. Please check your AppleTeam ID, and available certificates in XCode.\n"),
            ((), {"cordova build": {"print": ["gradle: out of cheese"], "status": 2}},
             "Error: App build failed (use --verbose for more info).\n"),
            ((), {"cordova build": {"make": False}}, "Error: Package file copy failed ({package}).\n"),
            (("-n", "none.png"), {}, "Error: java optimizer\nCan't load image file: none.png\n"),
            (("-si", "none.png"), {}, "Error: Can't create the application splashscreen.\n"),
            ((), {}, "Error: Can't create the app: the icons of {home}compilers/mallow.png.\n",
             {"mwcreateappicons": "#!/bin/sh\nexit 1\n"}),
            ((), {}, "Error: Can't create the app: after_prepare.js.\n", {"after_prepare.js": None}),
        ]
        for extra, script, ending, *replaced in cases:
            with self.subTest(extra=extra, script=script, replaced=replaced):
                self.fresh()
                for name, text in (replaced[0] if replaced else {}).items():
                    self.replace_compiler_file(name, text)
                status, output = self.compile(*self.ANDROID, "-d", *extra, script=script)
                self.assertEqual(status, 1)
                project = self.kept_project(output)
                package = os.path.join(project, "platforms/android/app/build/outputs/apk/debug/app-debug.apk")
                ending = ending.replace("{home}", self.home).replace("{package}", package)
                rest = "".join(l for l in output.splitlines(True) if not l.startswith("Temp app directory"))
                self.assertTrue(rest.endswith(ending), output)

    def test_rebuild_of_a_kept_project(self):
        folder = os.path.join(self.work, "kept")
        os.makedirs(os.path.join(folder, "app"))
        status, output = self.compile("-a", "-o", "again.apk", "-pi", "a.b", "-av", "1", "-d",
                                      "-ra", folder)
        self.assertEqual(status, 0, output)
        self.assertEqual([(c["args"], c["cwd"]) for c in self.calls()],
                         [(["build", "android", "--debug"], os.path.join(folder, "app"))])
        self.assertTrue(output.endswith("App created: again.apk\n"), output)

    def test_standby_progress_and_deployment(self):
        source = os.path.join(self.source, "app.mw")
        commands = (f"SOURCE\t{source}\nTARGET\tout.apk\nPACKAGEID\tcom.example.app\nAPPVERSION\t1\n"
                    "COMPILE\tANDROID\tDEBUGGER\tPROGRESS\tDEPLOY\nEND\n")
        status, output = self.compile(stdin=commands)
        lines = output.splitlines()
        progress = [l.split("\t", 2)[1:] for l in lines
                    if l.startswith(("PROGRESS\tCREATINGAPP", "PROGRESS\tDEPLOYINGAPP"))]
        self.assertEqual(progress, [["CREATINGAPP", str(n)] for n in (20, 30, 40, 50, 60, 90, 100)]
                         + [["DEPLOYINGAPP"]])
        self.assertIn("PROGRESS\tCORDOVALINE\tcordova standing in for: build android --debug", lines)
        self.assertEqual(lines[-1], "SUCCESS")
        self.assertEqual(self.calls()[-1]["args"], ["run", "android"])
        self.assertTrue(self.calls()[-1]["cwd"].endswith("/app"))

    # Stopping a build ---------------------------------------------------------------

    def start_hanging_build(self, step, standby, ignored=None):
        """Starts a build whose Cordova step hangs with a child of its own; returns
        the compiler's process and the pids of the step and its child."""
        self.pids = os.path.join(self.work, "pids")
        self.tmp = os.path.join(self.work, "tmp")
        os.mkdir(self.tmp)
        env = dict(os.environ, MALLOWSCRIPT_HOME=self.home, STANDIN_LOG=self.log, STANDIN_PIDS=self.pids,
                   STANDIN_SCRIPT=json.dumps({step: {"hang": True}}), TMPDIR=self.tmp,
                   PATH=self.bin + ":" + os.environ["PATH"])
        compiler = os.path.join(self.home, "compilers", "mwcompiler")
        command = [compiler, "-sb"] if standby else [compiler, "app.mw", *self.ANDROID[:-1], "-d"]
        process = subprocess.Popen(command, cwd=self.source, env=env, stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True,
                                   preexec_fn=lambda: ignored and signal.signal(ignored, signal.SIG_IGN))
        if standby:  # the pipe stays open, as the IDE keeps it
            process.stdin.write(f"SOURCE\t{self.source}/app.mw\nTARGET\tout.apk\nPACKAGEID\ta.b\n"
                                "APPVERSION\t1\nCOMPILE\tANDROID\tDEBUGGER\tPROGRESS\n")
            process.stdin.flush()
        deadline = time.monotonic() + 120
        while not os.path.exists(self.pids):
            self.assertIsNone(process.poll(), "the build ended before its step hung")
            self.assertLess(time.monotonic(), deadline, "the hanging step never started")
            time.sleep(0.05)
        with open(self.pids) as f:
            return process, [int(pid) for pid in f.read().split()]

    def assert_gone(self, pid):
        try:
            with open(f"/proc/{pid}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except FileNotFoundError:
            return
        self.assertEqual(state, "Z", f"process {pid} still runs")

    def test_end_signal_ends_the_tools_and_removes_the_working_folder(self):
        cases = [  # hanging step, standby mode, signal, a signal ignored from the start (as nohup does)
            ("cordova build", False, signal.SIGTERM, None),
            ("cordova platform add", False, signal.SIGINT, signal.SIGHUP),
            ("cordova build", True, signal.SIGTERM, None),
        ]
        for step, standby, end_signal, ignored in cases:
            with self.subTest(step=step, standby=standby, signal=end_signal):
                self.fresh()
                process, tools = self.start_hanging_build(step, standby, ignored)
                self.assertTrue(os.listdir(self.tmp), "no working folder while building")
                if ignored:
                    process.send_signal(ignored)
                    with self.assertRaises(subprocess.TimeoutExpired, msg="an ignored signal ended the build"):
                        process.wait(timeout=1)
                process.send_signal(end_signal)
                # The compiler removes the working folder's 3,600 copied runtime files before
                # it ends: about 1.3 s beside a busy build, more than 10 s in a whole suite.
                self.assertEqual(process.wait(timeout=60), -end_signal)
                process.stdin.close()
                for pid in tools:
                    deadline = time.monotonic() + 5
                    while time.monotonic() < deadline and os.path.exists(f"/proc/{pid}/stat"):
                        time.sleep(0.05)
                    self.assert_gone(pid)
                self.assertEqual(os.listdir(self.tmp), [])
                self.assertFalse(os.path.exists(os.path.join(self.source, "out.apk")))

    # iOS ------------------------------------------------------------------------

    def test_ios_build_and_deployment(self):
        deploy = ["[....] Waiting for iOS device", "[ 40%] Copying", "[ 20%] Copying", "[ 80%] Copying",
                  "[100%] Installed"]
        status, output = self.compile("-i", "-d", "-p", "-fs", "-o", "out.ipa", "-pi", "com.example.app",
                                      "-at", "TEAM7", "-an", "Pad", "-ka", app_name="Pad",
                                      script={"ios-deploy": {"print": deploy}})
        self.assertEqual(status, 0, output)
        project = self.kept_project(output)
        self.assertEqual([c["args"] for c in self.calls()][1:], [
            ["platform", "add", "ios@7.1.0"], ["plugin", "add", "cordova-plugin-splashscreen"],
            ["plugin", "add", "cordova-plugin-nativeaudio"],
            ["build", "ios", "--device", "-allowProvisioningUpdates", "--debug"],
            ["--timeout", "3", "--bundle", "out.ipa"]])
        self.expect_in_order(output, [
            "Adding iOS support to app...", "Building iOS app...", "App created: out.ipa", "Deploying app...",
            "Waiting for iOS device to be connected...", "Uploading in progress (40%)...",
            "Uploading in progress (80%)...", "Uploading finished."])
        self.assertNotIn("(20%)", output)
        for name, _, _ in IOS_SPLASH:
            self.assertTrue(os.path.isfile(os.path.join(project, name)), name)
        self.assertIn("<preference name='Orientation' value='all' />", self.read(project, "config.xml"))
        self.assertIn('"developmentTeam": "TEAM7"', self.read(project, "build.json"))
        script = os.path.join(project, "patchplist.sh")
        self.assertIn("UIStatusBarHidden", self.read(script))
        self.assertTrue(os.stat(script).st_mode & stat.S_IXUSR)

    def test_ios_splash_screen_of_the_wrong_size(self):
        status, output = self.compile("-i", "-o", "out.ipa", "-pi", "a.b", "-at", "T",
                                      "-si", os.path.join(HOME, "compilers", "mallow.png"))
        self.assertEqual(status, 1)
        self.assertTrue(output.endswith(TOOL_ERROR + "Error: splashscreen size has to be 2048x2048\n"), output)


    # Real Cordova ------------------------------------------------------------------

    @unittest.skipUnless(REAL_CORDOVA, "needs --cordova")
    def test_real_cordova_takes_the_android_project(self):
        status, output = self.compile(*self.ANDROID, "-d", "-vb", real_cordova=REAL_CORDOVA)
        self.assertEqual(status, 0, output)
        project = self.kept_project(output)
        resources = os.path.join(project, "platforms/android/app/src/main/res")
        with open(os.path.join(project, "icon-72.png"), "rb") as ours, \
                open(os.path.join(resources, "mipmap-hdpi/ic_launcher.png"), "rb") as theirs:
            self.assertEqual(ours.read(), theirs.read())
        manifest = self.read(project, "platforms/android/app/src/main/AndroidManifest.xml")
        self.assertIn('android:exported="true"', manifest)
        self.assertNotIn("usesCleartextTraffic", manifest)
        self.assertIn("cordova-plugin-nativeaudio", self.read(project, "package.json"))


if __name__ == "__main__":
    unittest.main()
