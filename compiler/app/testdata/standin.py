#!/usr/bin/env python3
# Stand-in for the outside programs of app building that cannot run here
# (cordova, ios-deploy, java), linked under their names. It logs every call with
# its working directory to $STANDIN_LOG, makes the files the real build would
# leave, and answers as $STANDIN_SCRIPT says: a JSON object from a command's
# start ("cordova build") to {"print": [lines], "status": n, "make": false,
# "quiet": true, "hang": true} (quiet: without the line every Cordova call
# prints first; hang: starts a child that sleeps, writes both pids to
# $STANDIN_PIDS and sleeps too, as a long build step would).
# With $STANDIN_REAL_CORDOVA, Cordova's project steps run for real and a build
# runs the real "prepare" before it leaves its package.
import json, os, subprocess, sys, time

tool = os.path.basename(sys.argv[0])
args = sys.argv[1:]
with open(os.environ["STANDIN_LOG"], "a") as log:
    log.write(json.dumps({"tool": tool, "args": args, "cwd": os.getcwd()}) + "\n")

command = " ".join([tool] + args)
script = json.loads(os.environ.get("STANDIN_SCRIPT", "{}"))
answer = next((a for start, a in script.items() if command.startswith(start)), {})


def make(path, text=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text if text is not None else command)


def cordova_outputs():
    if args[:1] == ["create"]:
        os.makedirs(os.path.join(args[1], "www"))
    elif args[:2] == ["build", "android"]:
        outputs = "platforms/android/app/build/outputs/"
        if "--debug" in args:
            make(outputs + "apk/debug/app-debug.apk")
        elif "--packageType=apk" in args:
            make(outputs + "apk/release/app-release-unsigned.apk")
        else:
            make(outputs + "bundle/release/app-release.aab")
    elif args[:2] == ["build", "ios"]:
        kind = "Debug-iphoneos" if "--debug" in args else "Release-iphoneos"
        make(f"platforms/ios/build/{kind}/{os.environ.get('STANDIN_APP_NAME', 'MallowApp')}.ipa")


real = os.environ.get("STANDIN_REAL_CORDOVA")
if tool == "cordova" and real:
    steps = [args] if args[0] in ("create", "platform", "plugin") else []
    if args[0] == "build":
        steps = [["prepare", args[1]]]
    for step in steps:
        status = subprocess.run([real, *step, "--no-telemetry"]).returncode
        if status:
            sys.exit(status)
    if args[0] != "build":
        sys.exit(0)

if tool == "cordova":
    if not answer.get("quiet"):
        print("cordova standing in for:", " ".join(args))
    if answer.get("make", True):
        cordova_outputs()
if answer.get("hang"):
    child = subprocess.Popen(["sleep", "600"])
    pids = os.environ["STANDIN_PIDS"]
    with open(pids + ".part", "w") as f:
        f.write(f"{os.getpid()} {child.pid}")
    os.rename(pids + ".part", pids)
    time.sleep(600)
for line in answer.get("print", []):
    print(line)
sys.exit(answer.get("status", 0))
