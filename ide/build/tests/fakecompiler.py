#!/usr/bin/env python3
"""A stand-in for the compiler in standby mode, driven by files in $FAKE_COMPILER_DIR:
"start" replaces the start lines, "answers" holds the answer of the next COMPILE (read
then deleted; a line "!NEXT" ends one answer and leaves the rest for the next COMPILE),
"lists/<REQUEST>" the answer of a list or member query. Every line it is
sent is appended to "requests.log", every start to "starts.log", an end signal to
"signals.log" (the program then ends). In an answer "!EXIT" ends the program at once
and "!SLEEP <s>" waits."""
import os
import signal
import sys
import time

folder = os.environ["FAKE_COMPILER_DIR"]


def path(name):
    return os.path.join(folder, name)


def write(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def play(lines):
    for line in lines:
        if line == "!EXIT":
            os._exit(3)
        elif line.startswith("!SLEEP "):
            time.sleep(float(line[7:]))
        else:
            write(line)


def read_lines(name):
    with open(path(name), encoding="utf-8") as file:
        return file.read().split("\n")


def on_end_signal(number, frame):
    with open(path("signals.log"), "a", encoding="utf-8") as log:
        log.write(signal.Signals(number).name + "\n")
    os._exit(128 + number)


signal.signal(signal.SIGTERM, on_end_signal)
with open(path("starts.log"), "a", encoding="utf-8") as log:
    log.write(" ".join(sys.argv[1:]) + "\n")
if sys.argv[1:2] == ["--version"]:
    write("Mallowscript 3.10 (Linux - x64) - (c) Mallowscript")
    sys.exit(0)
play(read_lines("start") if os.path.exists(path("start")) else
     ["STARTING\t3.10\tMallowscript 3.10 (Linux - x64)", "READY"])
for raw in sys.stdin:
    line = raw.rstrip("\n")
    with open(path("requests.log"), "a", encoding="utf-8") as log:
        log.write(line + "\n")
    word = line.split("\t")[0]
    if word == "END":
        sys.exit(0)
    if word == "COMPILE":
        answer = read_lines("answers") if os.path.exists(path("answers")) else ["SUCCESS"]
        if os.path.exists(path("answers")):
            os.remove(path("answers"))
        if "!NEXT" in answer:
            rest = answer[answer.index("!NEXT") + 1:]
            answer = answer[:answer.index("!NEXT")]
            with open(path("answers"), "w", encoding="utf-8") as file:
                file.write("\n".join(rest))
        play(answer)
    elif word in ("FUNCTIONLIST", "STRUCTURELIST", "INTERFACELIST", "CONSTANTLIST", "STRUCTURE", "INTERFACE"):
        name = line.replace("\t", "_")
        play(read_lines("lists/" + name) if os.path.exists(path("lists/" + name)) else
             (["0"] if word.endswith("LIST") else []) + ["OUTPUT\tCOMPLETE"])
