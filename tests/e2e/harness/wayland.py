"""A Wayland compositor run headless as an ordinary user, with XWayland: sway
with a bar at the top, or weston, which offers no layer shell. The program
under test runs inside as the same user and is checked from outside: the
output's pixels (grim), sway's tree and workspaces (swaymsg), its X windows
on XWayland (xdotool, xwininfo), and a virtual pointer and keyboard."""

import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from harness.xsession import (NOBODY, Failure, Program, XSession, as_ordinary_user, check,
                              copy_program, end_processes, make_private_folder, poll,
                              write_settings)

SWAY_TOOLS = ("sway", "swaybar", "swaymsg", "grim", "Xwayland", "foot", "xdotool", "xwininfo",
              "xev", "setpriv", "dbus-run-session", "dbus-send")
WESTON_TOOLS = ("weston", "Xwayland", "xdotool", "xwininfo", "setpriv")
OUTPUT = "HEADLESS-1"


def missing(tools):
    return [t for t in tools if shutil.which(t) is None]


def give_to_user(path):
    """Hands a file or a folder's tree to the ordinary user the session runs as."""
    if os.geteuid() != 0:
        return
    os.chown(path, NOBODY, NOBODY)
    for folder, folders, files in os.walk(path):
        for name in folders + files:
            os.chown(os.path.join(folder, name), NOBODY, NOBODY)


class Compositor:
    """What sway and weston share: the ordinary user, the private runtime
    folder, the environment of the session's clients, their processes and
    the end of them all."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.user = as_ordinary_user()
        # A folder of its own, outside the case's folder that a failure keeps:
        # it holds nothing but sockets.
        self.runtime = tempfile.mkdtemp(prefix="morvane-wl-")
        os.chmod(self.runtime, 0o700)
        give_to_user(self.runtime)
        self.home = make_private_folder(os.path.join(workdir, "home"))
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
                    "XDG_RUNTIME_DIR": self.runtime, "XDG_CONFIG_HOME": self.home,
                    "LANG": "C.UTF-8"}
        for name in ("LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        self.procs = []
        self.compositor = None

    def close(self):
        end_processes(self.procs)
        if self.compositor is not None:
            # The compositor's own children (its bar, XWayland) share its
            # group, and may outlive it.
            for sent in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self.compositor.pid, sent)
                except ProcessLookupError:
                    break
                try:
                    self.compositor.wait(timeout=5)
                    break
                except subprocess.TimeoutExpired:
                    pass
        shutil.rmtree(self.runtime, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def start_compositor(self, args, env, log_name):
        log_path = os.path.join(self.workdir, log_name)
        with open(log_path, "w") as log:
            self.compositor = subprocess.Popen([*self.user, *args], env=dict(self.env, **env),
                                               stdout=log, stderr=log, start_new_session=True)
        self.log_path = log_path

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def alive(self):
        if self.compositor.poll() is not None:
            raise Failure(f"{os.path.basename(self.log_path)} ended:\n{self.log()[-2000:]}")
        return True

    def run(self, *args, check_result=True, timeout=30, raw=False):
        """Runs a client of the session as its user; its standard output,
        as bytes when raw."""
        result = subprocess.run([*self.user, *args], env=self.env, capture_output=True,
                                timeout=timeout)
        if check_result and result.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: "
                          f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout if raw else result.stdout.decode(errors="replace")

    def start(self, *args, name):
        """Starts a client of the session that runs until the session ends."""
        log = open(os.path.join(self.workdir, name + ".log"), "w")
        proc = subprocess.Popen([*self.user, *args], env=self.env, stdout=log, stderr=log)
        log.close()
        self.procs.append(proc)
        return proc

    def program(self, program, name, settings, env=None):
        """The program copied into a folder of the user's own, with its
        settings file, started inside the session as that user."""
        folder = make_private_folder(os.path.join(self.workdir, name))
        path = os.path.join(folder, "Morvane")
        copy_program(program, path)
        write_settings(os.path.join(folder, "Morvane.ini"), settings)
        give_to_user(folder)
        p = Program(self, path, folder, copy=False, launcher=self.user, env=env)
        self.procs.append(p.proc)
        return p

    # The X side, on XWayland, as on Xvfb; no tray there, so none of the
    # program's windows is an icon.
    geometry = XSession.geometry

    def visible_windows(self, pid, name=None):
        args = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid)]
        args += ["--name", name] if name else ["--name", ""]
        return [int(w) for w in self.run(*args, check_result=False).split()]


class Sway(Compositor):
    """sway with one headless output (or several, each a (name, width,
    height, scale)), XWayland and a bar at the top, which leaves the work
    area below it."""

    def __init__(self, workdir, outputs=((OUTPUT, 1280, 720, 1),)):
        super().__init__(workdir)
        self.outputs = outputs
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        config = os.path.join(self.workdir, "sway.config")
        lines, x = [], 0
        # Outputs are set before the start: sway applies no later change to
        # a headless one.
        for name, width, height, scale in self.outputs:
            lines.append(f"output {name} resolution {width}x{height} position {x} 0 "
                         f"scale {scale}")
            x += width // scale
        # No title bars: a tiled window's own pixels begin at the work area's
        # edge, where the line lies.
        lines.append("default_border none")
        lines.append("xwayland enable")
        lines.append("bar {\n  position top\n}")
        with open(config, "w") as f:
            f.write("\n".join(lines) + "\n")
        os.chmod(config, 0o644)
        # A session bus, as a desktop session has: swaybar's tray serves
        # status notifier items on it.
        self.start_compositor(
            ["dbus-run-session", "--", "sway", "-c", config],
            dict(WLR_BACKENDS="headless", WLR_HEADLESS_OUTPUTS=str(len(self.outputs)),
                 WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1"), "sway.log")

        def sockets():
            self.alive()
            found = os.listdir(self.runtime)
            ipc = [n for n in found if n.startswith("sway-ipc.")]
            wayland = [n for n in found if re.fullmatch(r"wayland-\d+", n)]
            return (ipc[0], wayland[0]) if ipc and wayland else None

        ipc, wayland = poll("sway's sockets", sockets, timeout=10)
        self.env.update(SWAYSOCK=os.path.join(self.runtime, ipc), WAYLAND_DISPLAY=wayland,
                        XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="sway")
        for name, what in (("DISPLAY", "XWayland's display"),
                           ("DBUS_SESSION_BUS_ADDRESS", "the session bus")):
            self.env[name] = self.variable(name, what)
        poll("the bar's work area", lambda: self.alive() and self.work_area()[1] > 0,
             timeout=10)

    def variable(self, name, what):
        """The value of an environment variable in sway's own clients."""
        path = os.path.join(self.runtime, name)
        # Written whole, then renamed: the file is never seen half written.
        self.swaymsg("exec", f"echo ${name} > {path}.part && mv {path}.part {path}")

        def value():
            self.alive()
            if not os.path.exists(path):
                return None
            with open(path) as f:
                return f.read().strip()

        return poll(what, value, timeout=10)

    def tray_items(self):
        """The status notifier items that swaybar's tray holds."""
        out = self.run("dbus-send", "--session", "--print-reply",
                       "--dest=org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                       "org.freedesktop.DBus.Properties.Get",
                       "string:org.kde.StatusNotifierWatcher",
                       "string:RegisteredStatusNotifierItems", check_result=False)
        return re.findall(r'string "([^"]+)"', out)

    def swaymsg(self, *args):
        return json.loads(self.run("swaymsg", "-r", *args))

    def work_area(self, output=OUTPUT):
        """(left, top, width, height) of the output's work area in the
        layout's pixels: its workspace, which the bars leave."""
        for workspace in self.swaymsg("-t", "get_workspaces"):
            if workspace["output"] == output and workspace["visible"]:
                rect = workspace["rect"]
                return (rect["x"], rect["y"], rect["width"], rect["height"])
        raise Failure(f"no visible workspace on {output}")

    def tree_windows(self):
        """Every window in sway's tree (tiled or floating), as its nodes."""
        found = []

        def walk(node):
            if node.get("type") in ("con", "floating_con") and (
                    node.get("pid") or node.get("window") or node.get("app_id")):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.swaymsg("-t", "get_tree"))
        return found

    def work_area_pixels(self, output=OUTPUT):
        """The output's work area in the output's own pixels, as grim gives
        them: (left, top, right, bottom)."""
        found = [o for o in self.swaymsg("-t", "get_outputs") if o["name"] == output]
        check(found, f"no output {output}")
        rect, scale = found[0]["rect"], found[0]["scale"]
        left, top, width, height = self.work_area(output)
        left, top = left - rect["x"], top - rect["y"]
        return tuple(round(scale * v) for v in (left, top, left + width, top + height))

    def screen(self, output=OUTPUT):
        """The output's pixels, at its own scale."""
        return Screen(self.run("grim", "-o", output, "-t", "ppm", "-", raw=True))

    def input(self, client):
        """The virtual pointer and keyboard, over the whole layout."""
        right = max(o["rect"]["x"] + o["rect"]["width"] for o in
                    self.swaymsg("-t", "get_outputs"))
        bottom = max(o["rect"]["y"] + o["rect"]["height"] for o in
                     self.swaymsg("-t", "get_outputs"))
        # A copy that the session's user may run, wherever the build lies.
        path = os.path.join(self.workdir, "wayland_input")
        shutil.copy2(client, path)
        os.chmod(path, 0o755)
        return VirtualInput(self, path, right, bottom)


class Weston(Compositor):
    """weston headless with its desktop shell and XWayland: a compositor
    with no layer shell."""

    def __init__(self, workdir, size=(1280, 720)):
        super().__init__(workdir)
        try:
            self.start_compositor(
                ["weston", "--backend=headless-backend.so", f"--width={size[0]}",
                 f"--height={size[1]}", "--xwayland", "--socket=wayland-1", "--idle-time=0"],
                {}, "weston.log")

            def display():
                self.alive()
                match = re.search(r"xserver listening on display (:\d+)", self.log())
                return match.group(1) if match else None

            self.env.update(DISPLAY=poll("XWayland's display", display, timeout=10),
                            WAYLAND_DISPLAY="wayland-1", XDG_SESSION_TYPE="wayland")
        except BaseException:
            self.close()
            raise


class Screen:
    """A PPM picture from grim: pixel(x, y) is (red, green, blue)."""

    def __init__(self, data):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        check(match, "grim gave no PPM picture")
        self.width, self.height = int(match.group(1)), int(match.group(2))
        self.data = data[match.end():]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.data[at:at + 3])

    def find(self, colour, within):
        """(left, top, right, bottom) around every pixel of the colour inside
        the box within, or None; and how many they are."""
        left, top, right, bottom = within
        rgb = bytes(colour)
        xs, ys = [], []
        for y in range(top, bottom):
            row = self.data[3 * (y * self.width + left):3 * (y * self.width + right)]
            at = row.find(rgb)
            while at >= 0:
                if at % 3 == 0:
                    xs.append(left + at // 3)
                    ys.append(y)
                    at = row.find(rgb, at + 3)
                else:
                    at = row.find(rgb, at + 1)
        if not xs:
            return None, 0
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1), len(xs)


class VirtualInput:
    """The test client's virtual pointer and keyboard on the session's seat;
    each command returns once the compositor has taken it."""

    def __init__(self, session, client, width, height):
        self.corner = (width - 1, height - 1)
        self.proc = subprocess.Popen([*session.user, client, str(width), str(height)],
                                     env=session.env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        session.procs.append(self.proc)

    def command(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline().strip()
        if answer != "ok":
            raise Failure(f"input client, {line}: {answer or self.proc.stderr.read().strip()}")

    def move(self, x, y):
        self.command(f"move {x} {y}")

    def reach(self, x, y):
        """The pointer to x y, at rest there as a hand is before it presses:
        sway 1.7 now and then drops a press that follows its move at once
        (the surface hears the move and the release, not the press)."""
        self.move(x, y)
        time.sleep(0.1)

    def click(self, x, y, button="left"):
        self.reach(x, y)
        self.command(f"click {button}")

    def press_and_move(self, start, offset, button="left"):
        """Presses the button at start and moves by offset in steps."""
        self.reach(*start)
        self.command(f"press {button}")
        for step in (1, 2, 3, 4):
            time.sleep(0.05)
            self.move(start[0] + offset[0] * step // 4, start[1] + offset[1] * step // 4)
        time.sleep(0.1)

    def release(self, button="left"):
        self.command(f"release {button}")

    def park(self):
        """The pointer to the layout's far corner: grim's pictures hold the
        cursor, which must cover nothing looked at."""
        self.move(*self.corner)

    def key(self, chord):
        self.command(f"key {chord}")
