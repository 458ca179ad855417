# A standby conversation for the tests: spawns "mwcompiler -sb", writes command
# lines and reads answer lines, each read with a time-out.
import os
import queue
import subprocess
import threading

from mwtest import COMPILER


class Standby:
    def __init__(self, args=(), env=None):
        self.process = subprocess.Popen([COMPILER, "-sb", *args], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True, env=env)
        self.lines = queue.Queue()
        threading.Thread(target=self._pump, daemon=True).start()

    def _pump(self):
        for line in self.process.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def send(self, *fields):
        self.process.stdin.write("\t".join(fields) + "\n")
        self.process.stdin.flush()

    def read(self, timeout=20):
        """The next answer line without its line feed; None at the end of output."""
        line = self.lines.get(timeout=timeout)
        return None if line is None else line[:-1] if line.endswith("\n") else line

    def read_until(self, last, timeout=20):
        lines = []
        while True:
            line = self.read(timeout)
            if line is None:
                raise AssertionError(f"output ended before {last!r}: {lines}")
            lines.append(line)
            if line == last:
                return lines

    def compile_answer(self):
        """Lines up to SUCCESS or the end of an error block; warning blocks before them are kept."""
        lines, in_warning = [], False
        while True:
            line = self.read()
            if line is None:
                raise AssertionError(f"output ended before the compile's answer: {lines}")
            lines.append(line)
            if line.startswith("WARNING\t"):
                in_warning = True
            elif line == "OUTPUT\tCOMPLETE" and in_warning:
                in_warning = False   # the end of a warning block: the answer goes on
            elif line in ("SUCCESS", "OUTPUT\tCOMPLETE"):
                return lines

    def end(self, timeout=10):
        self.send("END")
        self.process.stdin.close()
        return self.process.wait(timeout)
