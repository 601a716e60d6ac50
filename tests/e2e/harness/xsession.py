"""An X server (Xvfb) with a window manager that has a taskbar (icewm), both
started and stopped here, and the program under test run from a folder of its
own, driven and inspected from outside with xdotool, xprop and xwininfo."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

TOOLS = ("Xvfb", "icewm", "xdotool", "xprop", "xwininfo", "xev", "import")
SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests
SCREEN = (1920, 1080)


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def poll(what, probe, timeout=10.0, interval=0.05):
    """Returns probe()'s first true result, or fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


def holds(what, probe, duration=1.5, interval=0.05):
    """Fails as soon as probe() is false within the next duration seconds:
    that something does not happen is seen only by watching for a while."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not probe():
            raise Failure(f"{what} did not hold")
        time.sleep(interval)


def missing_tools():
    return [t for t in TOOLS if shutil.which(t) is None]


def tools_required():
    """Under CI, and whenever scripts/test.sh runs the tests (it installs
    every tool first), a missing tool is a failure, not a skip."""
    return bool(os.environ.get("CI") or os.environ.get("MORVANE_E2E_REQUIRED"))


def unavailable(missing):
    """The exit code for a test that cannot run without the missing tools."""
    if tools_required():
        print("FAILED: missing " + ", ".join(missing))
        return 1
    print("skipped, missing: " + ", ".join(missing))
    return SKIP


class XSession:
    """Xvfb plus icewm; taskbar_at_top moves the taskbar (and so the work area).
    Without the window manager the work area is the whole screen. monitors
    splits the screen into RandR monitors, each given as the arguments of
    xrandr --setmonitor (a name with "*" before it is the primary one)."""

    def __init__(self, workdir, taskbar_at_top=False, window_manager=True, screen=SCREEN,
                 monitors=()):
        self.workdir = workdir
        self.screen = screen
        self.monitors = monitors
        self.procs = []
        try:
            self._start(taskbar_at_top, window_manager)
        except BaseException:
            self.close()  # a server left behind would hold the test's output open
            raise

    def _start(self, taskbar_at_top, window_manager):
        workdir = self.workdir
        read_end, write_end = os.pipe()
        # Without -noreset the server restarts, and refuses connections for a
        # moment, each time its last client leaves.
        self.procs.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.screen[0]}x{self.screen[1]}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stderr=subprocess.DEVNULL))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        check(number.isdigit(), "Xvfb gave no display number")
        self.display = ":" + number

        icewm_config = os.path.join(workdir, "icewm")
        os.makedirs(icewm_config)
        with open(os.path.join(icewm_config, "preferences"), "w") as f:
            f.write(f"TaskBarAtTop={1 if taskbar_at_top else 0}\n")
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, DISPLAY=self.display, ICEWM_PRIVCFG=icewm_config,
                        XDG_RUNTIME_DIR=runtime)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            self.env.pop(name, None)
        # Before the window manager starts, so that it lays out the monitors.
        for monitor in self.monitors:
            self.run("xrandr", "--setmonitor", *monitor)
        self.work_area = (0, 0) + self.screen
        if window_manager:
            self.start_window_manager()

    def start_window_manager(self):
        """Starts icewm, with its taskbar and tray, and waits for its work area."""
        log_path = os.path.join(self.workdir, "icewm.log")
        with open(log_path, "w") as log:
            icewm = subprocess.Popen(["icewm"], env=self.env, stdout=log, stderr=log)
        self.procs.append(icewm)

        def work_area():
            if icewm.poll() is not None:
                with open(log_path, errors="replace") as log:
                    raise Failure(f"icewm ended: {log.read().strip()}")
            return self._taskbar_work_area()

        self.work_area = poll("icewm's work area", work_area, timeout=20)

    def _taskbar_work_area(self):
        area = self.work_area_now()
        return area if area and area != (0, 0) + self.screen else None

    def close(self):
        end_processes(self.procs)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def run(self, *args, check_result=True):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=30)
        if check_result and result.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def work_area_now(self):
        """(left, top, width, height) of the work area, or None."""
        out = self.run("xprop", "-root", "_NET_WORKAREA", check_result=False)
        if "=" not in out:
            return None
        values = [int(v) for v in out.split("=", 1)[1].split(",")[:4]]
        return tuple(values)

    def active_window(self):
        out = self.run("xprop", "-root", "_NET_ACTIVE_WINDOW")
        match = re.search(r"# (0x[0-9a-f]+)", out)
        return int(match.group(1), 16) if match else None

    def geometry(self, window):
        """(left, top, width, height) of a window on the screen."""
        out = self.run("xwininfo", "-id", str(window))
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def net_wm_state(self, window):
        return self.run("xprop", "-id", str(window), "_NET_WM_STATE")

    def visible_windows(self, pid, name=None, with_tray_icons=False):
        """The program's visible windows; without the icons it docked in a
        tray unless asked, since those stand beside its line and boxes."""
        args = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid)]
        args += ["--name", name] if name else ["--name", ""]
        out = self.run(*args, check_result=False)
        windows = [int(w) for w in out.split()]
        if with_tray_icons or not windows:
            return windows
        return [w for w in windows if not self.docked_in_tray(w)]

    def docked_in_tray(self, window):
        """A tray takes an icon's window in as its own child: neither a child
        of the root (unmanaged, override-redirect) nor a client of the window
        manager (in its frame)."""
        out = self.run("xwininfo", "-tree", "-id", str(window), check_result=False)
        root = re.search(r"Root window id: (0x[0-9a-f]+)", out)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", out)
        if not root or not parent or root.group(1) == parent.group(1):
            return False
        clients = self.run("xprop", "-root", "_NET_CLIENT_LIST", check_result=False)
        return window not in [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", clients)]

    def focus(self, window):
        self.run("xdotool", "windowfocus", "--sync", str(window))
        if self.procs[1:]:  # the window manager confirms the focus
            poll("the focus", lambda: self.active_window() == window, timeout=5)
        time.sleep(0.2)  # the toolkit takes the focus event after the server

    def key(self, window, *keys):
        self.focus(window)
        self.run("xdotool", "key", *keys)

    def type_text(self, window, text):
        self.focus(window)
        self.run("xdotool", "type", "--delay", "20", text)

    def screenshot(self, path):
        self.run("import", "-window", "root", path)


class ClickWitness:
    """An ordinary window under icewm that records the buttons pressed on it
    (xev), for telling whether a click went through a window above it."""

    def __init__(self, session, geometry="800x400+0+0", name="witness"):
        self.session = session
        self.log = tempfile.NamedTemporaryFile(mode="w+", prefix="witness-", suffix=".log")
        self.proc = subprocess.Popen(["xev", "-geometry", geometry, "-name", name,
                                      "-event", "button"], env=session.env, stdout=self.log,
                                     stderr=subprocess.DEVNULL)
        # xev gives no _NET_WM_PID to find it by.
        self.window = int(poll("the witness window", lambda: session.run(
            "xdotool", "search", "--onlyvisible", "--name", f"^{name}$",
            check_result=False).split())[0])

    def presses(self):
        with open(self.log.name, errors="replace") as f:
            return f.read().count("ButtonPress event")

    def close(self):
        self.proc.terminate()
        self.proc.wait()
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def end_processes(procs):
    """Ends each process still running, the last started first; one that
    ignores SIGTERM for 5 s is killed."""
    for proc in reversed(procs):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


def top_level(session, window):
    """The child of the root that holds window: its frame when it is managed."""
    while True:
        out = session.run("xwininfo", "-tree", "-id", str(window))
        root = int(re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1), 16)
        parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)
        if parent == root:
            return window
        window = parent


def stacking(session):
    """The root's children, the topmost first."""
    out = session.run("xwininfo", "-root", "-children")
    return [int(line.split()[0], 16) for line in out.splitlines()
            if line.strip().startswith("0x")]


def managed(session, window):
    """Whether the window manager lists the window among its clients."""
    out = session.run("xprop", "-root", "_NET_CLIENT_LIST")
    return window in [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]


def override_redirect(session, window):
    out = session.run("xwininfo", "-id", str(window))
    return re.search(r"Override Redirect State: (\w+)", out).group(1) == "yes"


def copy_program(program, path):
    """Copies the program to path, with the Qt part that it loads from beside
    itself to run a line."""
    shutil.copy2(program, path)
    module = os.path.join(os.path.dirname(program), "morvane-line.so")
    if os.path.exists(module):
        shutil.copy2(module, os.path.join(os.path.dirname(path), "morvane-line.so"))


class Program:
    """The program copied into a folder of its own, with its settings file;
    or, with copy=False, started where it is, from the folder. launcher goes
    before the program on the command line, env adds to the session's."""

    def __init__(self, session, program, folder, settings=None, args=(), copy=True,
                 launcher=(), env=None):
        self.session = session
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        self.path = os.path.join(folder, "Morvane") if copy else program
        if copy:
            copy_program(program, self.path)
        self.ini = os.path.join(os.path.dirname(os.path.realpath(self.path)), "Morvane.ini")
        if settings is not None:
            write_settings(self.ini, settings)
        self.stderr_path = os.path.join(folder, "stderr.log")
        with open(self.stderr_path, "w") as stderr:
            self.proc = subprocess.Popen([*launcher, self.path, *args], cwd=folder,
                                         env=dict(session.env, **(env or {})),
                                         stdout=subprocess.DEVNULL, stderr=stderr)
        self.window = None

    def line(self, timeout=10):
        """The line window, once it is mapped."""
        def find():
            found = self.session.visible_windows(self.proc.pid, "^Morvane$")
            return found[0] if found else None
        self.window = poll("the line window", find, timeout)
        return self.window

    def line_geometry(self, wanted, timeout=10):
        """Waits until the line stands at the wanted geometry (a predicate)."""
        def probe():
            geometry = self.session.geometry(self.window)
            return geometry if wanted(geometry) else None
        return poll("the line's geometry", probe, timeout)

    def new_window_finder(self, before, name=None):
        def find():
            windows = self.session.visible_windows(self.proc.pid, name)
            fresh = [w for w in windows if w not in before]
            return fresh[0] if fresh else None
        return find

    def new_window(self, before, name=None, timeout=10):
        return poll(f"a new window {name or ''}", self.new_window_finder(before, name), timeout)

    def key_for_window(self, keys, name=None):
        """Presses keys on the line until a new window of the program shows."""
        return self.key_until(keys, f"a new window {name or ''}",
                              self.new_window_finder([self.window], name))

    def key(self, *keys):
        self.session.key(self.window, *keys)

    def exited(self, timeout=10):
        poll("the program to end", lambda: self.proc.poll() is not None, timeout)
        return self.proc.returncode

    def key_until(self, keys, what, probe, attempts=3):
        """Presses keys on the line until probe() gives a result. A key that
        reaches the toolkit before the focus does is lost, not late, so
        pressing again does not run a command twice."""
        for attempt in range(attempts):
            self.key(keys)
            try:
                return poll(what, probe, timeout=3)
            except Failure:
                if attempt == attempts - 1:
                    raise

    def exit_by_ctrl_x(self):
        self.key_until("ctrl+x", "the program to end", lambda: self.proc.poll() is not None)
        code = self.proc.returncode
        check(code == 0, f"exit code {code}: {self.stderr()}")

    def stderr(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()

    def settings(self):
        return read_settings(self.ini)


NOBODY = 65534


def as_ordinary_user():
    """What goes before a command to run it as an ordinary user: for root,
    who may write anywhere, nobody, for whom root's folders are read-only;
    for anyone else nothing."""
    if os.geteuid() != 0:
        return ()
    return ("setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--")


def make_private_folder(path):
    """A folder of the ordinary user's own, as a home folder is."""
    os.makedirs(path, mode=0o700)
    if os.geteuid() == 0:
        os.chown(path, NOBODY, NOBODY)
    return path


def write_settings(path, settings):
    lines = ["[Morvane]"] + [f"{k}={v}" for k, v in settings.items()]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


def read_settings(path):
    with open(path, "rb") as f:
        text = f.read().decode("cp932")
    values = {}
    for line in text.splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            values[key] = value
    return values


def make_workdir():
    return tempfile.mkdtemp(prefix="morvane-e2e-")


def run_case(name, body):
    """Runs body(workdir) in a new folder; the exit code of the case. A failed
    case keeps its folder for a look at what it left."""
    workdir = make_workdir()
    began = time.monotonic()
    try:
        body(workdir)
    except Failure as failure:
        print(f"FAILED {name}: {failure} (files kept in {workdir})")
        return 1
    print(f"passed {name} in {time.monotonic() - began:.1f} s")
    shutil.rmtree(workdir, ignore_errors=True)
    return 0
