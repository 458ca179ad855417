"""Driving the running mallowscript from a GUI test script, as a user would: keys
through xdotool, windows found by title, waiting for a state, and the failures a
script collects and reports at its end."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import time

failures = []
ides = []   # the IDEs this script started, which a failure's explanation looks at


def check(condition, what):
    """Notes a failure with what explains it: the windows showing, and for the first
    failure also the live IDEs' stacks and output."""
    if not condition:
        failures.append(what + "\n" + explanation(stacks=not failures))
        step("failed: " + what)


def report_failures():
    """Prints the failures (or "all passed") and ends the script with their verdict."""
    print("\n".join(failures) if failures else "all passed")
    raise SystemExit(1 if failures else 0)


def step(what):
    """Logs a step to stderr as it starts, with the seconds since the script began:
    a test stopped by a timeout shows where it was stuck."""
    print(f"[{time.time() - STARTED:6.1f}s] {what}", file=sys.stderr, flush=True)


STARTED = time.time()


def start_ide(arguments, env, **options):
    """Starts mallowscript with its output (stdout and stderr) in a file that
    output() reads: a pipe nobody reads stops the IDE once it is full."""
    log = tempfile.NamedTemporaryFile(prefix="mallowscript-output-", delete=False)
    atexit.register(os.unlink, log.name)
    with open(log.name, "ab") as append:
        process = subprocess.Popen(arguments, env=env, stdout=append, stderr=subprocess.STDOUT, **options)
    process.log = log.name
    ides.append(process)
    return process


def read_file(path):
    """The file's bytes, or b"" when it cannot be read (missing, say)."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def output(process):
    with open(process.log, encoding="utf-8", errors="replace") as f:
        return f.read()


def ended(process, seconds, what):
    """The IDE's exit status once it has ended, or "still running" after the seconds:
    then a failure with what explains the hang is noted before the IDE is killed."""
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        failures.append(f"{what}: still running after {seconds} s\n" + explanation(process))
        step(f"failed: {what}: still running after {seconds} s")
        process.kill()
        process.wait()
        return "still running"


def explanation(process=None, stacks=True):
    """What the screen and the IDEs (the given one, else every one started) are doing:
    the active window, the visible windows, a live IDE's thread stacks, an IDE's output."""
    names = lambda windows: [f"{w} {xdotool('getwindowname', w)!r}" for w in windows.split()]
    active = xdotool("getactivewindow")
    lines = [f"  active window: {names(active) if active else 'none'}",
             f"  visible windows: {names(xdotool('search', '--onlyvisible', '--name', '.'))}"]
    for ide in [process] if process else ides:
        status = ide.poll()
        if stacks and status is None:
            lines.append(f"  threads of IDE {ide.pid} as the kernel sees them:\n{kernel_view(ide.pid)}")
            lines.append(f"  stacks of IDE {ide.pid}:\n{thread_stacks(ide.pid)}")
        if output(ide):
            lines.append(f"  output of IDE {ide.pid} ({'running' if status is None else f'ended with {status}'}):\n"
                         + output(ide)[-6000:])
    return "\n".join(lines)


def read_proc(path):
    try:
        with open(path, errors="replace") as f:
            return f.read().strip()
    except OSError as error:
        return f"({error.strerror})"


def kernel_view(pid, depth=0):
    """What each thread of a process (and of its children) is doing by the kernel's
    account: its state, where it sleeps, its system call and kernel stack. This still
    answers when gdb cannot attach: a process whose main thread has ended while
    another lives, one that is ending, or a thread stuck in the kernel."""
    indent = "    " + "  " * depth
    status = {line.split(":")[0]: line.split(":", 1)[1].strip()
              for line in read_proc(f"/proc/{pid}/status").split("\n") if ":" in line}
    lines = [f"{indent}process {pid} {status.get('Name', '?')}: {status.get('State', 'gone')}, "
             f"threads {status.get('Threads', '?')}, signals pending {status.get('ShdPnd', '?')}"]
    try:
        threads = sorted(os.listdir(f"/proc/{pid}/task"), key=int)
    except OSError:
        threads = []
    for tid in threads:
        task = f"/proc/{pid}/task/{tid}"
        stat = read_proc(f"{task}/stat").rsplit(")", 1)[-1].split()
        lines.append(f"{indent}  thread {tid} {read_proc(task + '/comm')}: state {stat[0] if stat else '?'}, "
                     f"waits in {read_proc(task + '/wchan') or '-'}, syscall {read_proc(task + '/syscall')}")
        lines += [f"{indent}    {frame}" for frame in read_proc(f"{task}/stack").split("\n") if frame]
    if depth < 2:
        for child in child_processes(pid):
            lines.append(kernel_view(child, depth + 1))
    return "\n".join(lines)


def child_processes(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            fields = read_proc(f"/proc/{entry}/stat").rsplit(")", 1)[-1].split()
            if len(fields) > 1 and fields[1] == str(pid):
                found.append(int(entry))
    return found


def thread_stacks(pid):
    if not shutil.which("gdb"):
        return "    (no gdb)"
    try:
        traced = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"],
                                capture_output=True, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        return "    (gdb took over 120 s)"
    stacks = [line for line in traced.stdout.split("\n") if line.startswith(("Thread ", "#"))]
    # No stacks: what gdb said instead (it could not attach, the process is a zombie, ...).
    return "\n".join("    " + line for line in stacks or (traced.stdout + traced.stderr).split("\n")[-20:])


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20).stdout.strip()


def window_geometry(window):
    """A window's X, Y, WIDTH and HEIGHT on the screen."""
    values = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window).split())
    return {key: int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT")}


def dark_pixels(left, top, width, height, darker_than):
    """The screen's pixels in a region whose grey value is below darker_than."""
    shot = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                           "-depth", "8", "gray:-"], capture_output=True, timeout=20).stdout
    return sum(1 for value in shot if value < darker_than)


def wait_for(predicate, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return None


def window_named(pattern):
    found = xdotool("search", "--onlyvisible", "--name", pattern).split()
    return found[0] if found else None


def main_window(process, seconds=30):
    """The IDE's main window once it shows, found by its process: the X server gives a
    new client the numbers of one that has gone, so a window number seen before the
    IDE started may be its window, and a window found by name may be a gone IDE's."""
    def shown():
        for window in xdotool("search", "--onlyvisible", "--name", "^Mallowscript [0-9]").split():
            owner = subprocess.run(["xprop", "-id", window, "_NET_WM_PID"], capture_output=True, text=True, timeout=20).stdout
            if owner.split("=")[-1].strip() == str(process.pid):
                return window
        return None
    return wait_for(shown, seconds)


def settled(find, seconds=20):
    """find's answer once two looks in a row agree: a window that is still being
    laid out moves its parts, and a place found too early is clicked in vain."""
    last = [None]

    def same_again():
        value = find()
        stable = value if value is not None and value == last[0] else None
        last[0] = value
        return stable
    return wait_for(same_again, seconds)


def focus(window, seconds=20):
    """Activates the window and waits until the window manager reports it active:
    keys sent before that go to whichever window had the focus, which on a busy
    machine is still the one a new dialog just covered."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        # Not --sync: it waits for ever when the window manager gives a modal box the focus instead.
        xdotool("windowactivate", window)
        if wait_for(lambda: xdotool("getactivewindow") == window, 2):
            return True
    return False


def save_through_requester(path, title="^Save source code as", seconds=20):
    """Names the file in the save requester the IDE shows, and waits until the
    requester has closed. False when no requester came or it stayed open. A bare
    name is safest: a folder path is completed while it is typed, and on a busy
    machine the completion list that opens swallowed the rest of the path."""
    requester = wait_for(lambda: window_named(title), seconds)
    for _ in range(3):
        if requester is None or not focus(requester):
            return not window_named(title)
        # Typed anew each time: a Return that only closed the completion list left it open.
        keys("ctrl+a")
        xdotool("type", "--delay", "20", path)
        keys("Return")
        if wait_for(lambda: not window_named(title), 10):
            return True
        requester = window_named(title)
    return False


def save_again(path):
    """Ctrl+S, and waits until the file was replaced: a save writes a new file
    and renames it over the old one, so the file's inode changes."""
    def inode():
        try:
            return os.stat(path).st_ino
        except OSError:
            return None
    before = inode()
    keys("ctrl+s")
    return wait_for(lambda: inode() not in (None, before), 60)


def message_box(pattern):
    """A visible modal box with a title that matches: the IDE's message boxes are
    modal, its progress windows (the compile window has the same title) are not."""
    for window in xdotool("search", "--onlyvisible", "--name", pattern).split():
        state = subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], capture_output=True, text=True, timeout=20).stdout
        if "_NET_WM_STATE_MODAL" in state:
            return window
    return None


def press_f5(window, outcome, seconds=60):
    """F5 in the window until outcome() is true, and its value: a compiler that
    is not ready yet refuses with a box, which is answered, and F5 tried again."""
    for _ in range(20):
        focus(window)
        keys("F5")
        seen = wait_for(lambda: outcome() or message_box("^Mallowscript$"), seconds)
        refusal = message_box("^Mallowscript$")
        if not refusal:
            return seen or None
        if focus(refusal):
            keys("Return")
        wait_for(lambda: not message_box("^Mallowscript$"), 10)
    return None


def compile_ended(unseen_after=15):
    """An outcome for press_f5 when the compile shows nothing else: the compile
    window came and went again (or was never seen: a compile quicker than a look)."""
    shown = [False]
    start = time.time()

    def ended():
        box = message_box("^Mallowscript$")
        open_now = any(window != box for window in xdotool("search", "--onlyvisible", "--name", "^Mallowscript$").split())
        shown[0] = shown[0] or open_now
        return not open_now and (shown[0] or time.time() - start > unseen_after)
    return ended


def open_menus():
    """The menus showing now, submenus included: popup windows of the menu type."""
    shown = []
    for window in xdotool("search", "--onlyvisible", "--class", "^mallowscript$").split():
        kind = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True, timeout=20).stdout
        if "_NET_WM_WINDOW_TYPE_POPUP_MENU" in kind:
            shown.append(window)
    return shown


def menu(*names, seconds=20):
    """Walks the menu bar with keys, as in menu("alt+f", "i", "w"): each key after the
    first waits until the menu it picks from shows. A key sent earlier goes to the
    window below, where a mnemonic letter is typed into the source."""
    for depth, name in enumerate(names):
        if depth and not wait_for(lambda: len(open_menus()) >= depth, seconds):
            return False
        keys(name)
    return True


def keys(*names):
    for name in names:
        xdotool("key", "--clearmodifiers", name)
        time.sleep(0.15)
