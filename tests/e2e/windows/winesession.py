"""The Windows program under Wine on the X session of harness.xsession: a Wine
prefix of these tests' own under a temporary folder (never ~/.wine), prepared once
with a persistent wineserver, and the program run from a folder of its own."""

import glob
import json
import os
import shutil
import subprocess
import tempfile

from harness.xsession import (  # noqa: F401
    SKIP, Failure, XSession, as_ordinary_user, check, holds, make_private_folder, make_workdir,
    missing_tools, poll, read_settings, unavailable, write_settings)

WINE_TOOLS = ("wine", "wineboot", "wineserver")
MINGW = "x86_64-w64-mingw32-g++"
HERE = os.path.dirname(os.path.abspath(__file__))


def missing_wine_tools():
    return [t for t in WINE_TOOLS if shutil.which(t) is None]


def build_tool(output, source, *options):
    """Builds one of the tests' Windows tools from this folder, as the
    program is built: static, so that Wine needs no DLL of the compiler's."""
    subprocess.run([MINGW, "-std=c++20", "-Wall", "-Wextra", "-Os", "-static", "-s", *options,
                    "-o", output, os.path.join(HERE, source)], check=True)


class WinePrefix:
    """A new prefix on the session's display; Japanese menus need a font for
    "MS UI Gothic", which the prefix maps to IPAGothic. With ordinary_user,
    the prefix and every program in it belong to an ordinary user (see
    as_ordinary_user), for whom root's folders are read-only."""

    def __init__(self, session, workdir, ordinary_user=False):
        self.session = session
        self.launcher = as_ordinary_user() if ordinary_user else ()
        make_folder = make_private_folder if self.launcher else os.makedirs
        home = os.path.join(workdir, "home")
        self.window_texts = os.path.join(workdir, "window_texts.exe")
        self.menu_hook = os.path.join(workdir, "menu_hook.dll")  # beside it
        data = os.path.join(workdir, "xdg-data")
        config = os.path.join(workdir, "xdg-config")
        wineprefix = os.path.join(workdir, "prefix")
        for folder in (home, data, config, wineprefix):
            make_folder(folder)
        self.env = dict(session.env, WINEPREFIX=wineprefix, HOME=home,
                        WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                        XDG_DATA_HOME=data, XDG_CONFIG_HOME=config)
        self.users = os.path.join(wineprefix, "drive_c", "users")
        # Persistent, so that each start of the program does not wait for a
        # new server.
        self.run("wineserver", "-p")
        self.run("wineboot", "-i", timeout=180)
        self.run("wine", "reg", "add", r"HKCU\Software\Wine\Fonts\Replacements",
                 "/v", "MS UI Gothic", "/d", "IPAGothic", "/f")
        # Windows opens text files with Notepad; a new Wine 8 prefix knows
        # the text file type but does not link ".txt" to it.
        self.run("wine", "reg", "add", r"HKCR\.txt", "/ve", "/d", "txtfile", "/f")

    def dialogs(self):
        """Title, control texts and whether it is the foreground window, of
        every visible dialog-class window (message boxes, input box, start
        dialog), read inside Wine."""
        return self._window_texts()

    def open_menu(self):
        """The items of the open pop-up menu, each with its text and whether
        it is checked or a separator; empty while no menu is open."""
        return self._window_texts("menu")

    def _window_texts(self, *args):
        if not os.path.exists(self.window_texts):  # the reader, built like the program
            build_tool(self.window_texts, "window_texts.cpp")
            build_tool(self.menu_hook, "menu_hook.cpp", "-shared")
        with tempfile.TemporaryFile() as out:
            subprocess.run([*self.launcher, "wine", self.window_texts, *args], env=self.env,
                           stdout=out, stderr=subprocess.DEVNULL, timeout=60)
            out.seek(0)
            return [json.loads(line) for line in out.read().decode().splitlines() if line]

    def run(self, *args, timeout=60):
        # No pipes: the wineserver and Wine's services outlive the command and
        # would hold them open.
        result = subprocess.run([*self.launcher, *args], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, timeout=timeout)
        check(result.returncode == 0, f"{' '.join(args)} failed with {result.returncode}")

    def close(self):
        """Ends every process of this prefix, and only of this one."""
        for action in ("-k", "-w"):
            subprocess.run([*self.launcher, "wineserver", action], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    def user_settings(self):
        """The paths of Morvane.ini in %APPDATA%\\Morvane, for any user."""
        return glob.glob(os.path.join(self.users, "*", "AppData", "Roaming", "Morvane",
                                      "Morvane.ini"))


class ClickWitness:
    """A Windows window under the line that records the buttons pressed on it
    (click_witness.cpp, built here like the program): under Wine a click that
    passes a transparent window goes to the Windows window below it."""

    def __init__(self, prefix, folder):
        os.makedirs(folder, exist_ok=True)
        exe = os.path.join(folder, "click_witness.exe")
        build_tool(exe, "click_witness.cpp", "-municode", "-mwindows")
        self.log = os.path.join(folder, "presses.log")
        self.proc = subprocess.Popen([*prefix.launcher, "wine", exe, self.log], cwd=folder,
                                     env=prefix.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        poll("the witness window", lambda: prefix.session.visible_windows(
            self.proc.pid, "^witness$"), timeout=30)

    def presses(self):
        if not os.path.exists(self.log):
            return 0
        with open(self.log) as f:
            return f.read().count("press")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class BalloonWitness:
    """Watches for a balloon of the notification area from outside the
    program: balloon_witness.exe and its hook balloon_hook.dll, built here
    like the program. watch() once the tray icon is docked."""

    def __init__(self, prefix, folder):
        self.prefix = prefix
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        self.exe = os.path.join(folder, "balloon_witness.exe")
        build_tool(self.exe, "balloon_witness.cpp")
        build_tool(os.path.join(folder, "balloon_hook.dll"), "balloon_hook.cpp", "-shared")
        # A file, not a pipe: Wine's services would hold a pipe open.
        self.log = os.path.join(folder, "balloon.log")
        self.proc = None

    def watch(self, seconds):
        """Hooks the tray's thread and waits up to seconds for a balloon."""
        with open(self.log, "w") as log:
            self.proc = subprocess.Popen([*self.prefix.launcher, "wine", self.exe, str(seconds)],
                                         cwd=self.folder, env=self.prefix.env, stdout=log,
                                         stderr=subprocess.DEVNULL)
        started = poll("the balloon witness to start",
                       lambda: self._lines()[:1] or self.proc.poll() is not None, timeout=15)
        check(started == ["ready"], f"the balloon witness: {self._lines()}")

    def _lines(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def balloon(self, timeout):
        """The balloon seen: its title and text as given, and the text shown."""
        poll("the witness to finish", lambda: self.proc.poll() is not None, timeout)
        lines = self._lines()
        check(self.proc.returncode == 0 and len(lines) == 2,
              f"no balloon seen: exit code {self.proc.returncode}, {lines}")
        return json.loads(lines[1])

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class WindowsProgram:
    """Morvane.exe copied into a folder of its own, with its settings file,
    started under Wine. The line window is "Form0"; the window that carries
    the taskbar button bears the application title "Morvane". A read_only
    folder takes no new files from an ordinary user."""

    def __init__(self, prefix, exe, folder, settings=None, settings_bytes=None, args=(),
                 read_only=False):
        self.session = prefix.session
        self.prefix = prefix
        os.makedirs(folder, exist_ok=True)
        self.path = os.path.join(folder, "Morvane.exe")
        shutil.copy2(exe, self.path)
        self.ini = os.path.join(folder, "Morvane.ini")
        if settings is not None:
            write_settings(self.ini, settings)
        if settings_bytes is not None:
            with open(self.ini, "wb") as f:
                f.write(settings_bytes)
        if read_only:
            os.chmod(folder, 0o555)
        self.proc = subprocess.Popen([*prefix.launcher, "wine", self.path, *args], cwd=folder,
                                     env=prefix.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = None

    def windows(self, name=""):
        return self.session.visible_windows(self.proc.pid, name)

    def line(self, timeout=15):
        """The line window, once it is mapped; the keys go to it from now on."""
        self.window = poll("the line window", lambda: (self.windows("^Form0$") or [None])[0],
                           timeout)
        return self.window

    def line_geometry(self, wanted, timeout=10):
        """Waits until the line's (left, top, width, height) satisfies wanted."""
        def probe():
            geometry = self.session.geometry(self.window)
            return geometry if wanted(geometry) else None
        try:
            return poll("the line's geometry", probe, timeout)
        except Failure:
            raise Failure(f"the line stands at {self.session.geometry(self.window)}")

    def new_window(self, before, name="", timeout=10):
        """A window of the program that was not among before."""
        def find():
            fresh = [w for w in self.windows(name) if w not in before]
            return fresh[0] if fresh else None
        return poll(f"a new window {name}", find, timeout)

    def box(self, before, title, timeout=10):
        """A new dialog-class window with this title: its X window, found by
        title and a box's size (the taskbar owner window bears the title
        too, but has no size), and the texts of its controls."""
        def find():
            for window in self.windows(f"^{title}$"):
                if window not in before and all(
                        side >= 60 for side in self.session.geometry(window)[2:]):
                    return window
            return None
        window = poll(f"a box titled {title}", find, timeout)
        found = poll(f"the texts of the box titled {title}", lambda: [
            d for d in self.prefix.dialogs() if d["title"] == title], timeout)
        check(len(found) == 1, f"{len(found)} boxes titled {title}: {found}")
        return window, found[0]["texts"]

    def gone(self, window, timeout=10):
        poll("a window to close", lambda: window not in self.windows(), timeout)

    def taskbar_buttons(self):
        """The program's windows on the taskbar: managed and not skipped."""
        listed = self.session.run("xprop", "-root", "_NET_CLIENT_LIST")
        ids = [int(w, 16) for w in listed.split("#", 1)[-1].replace(",", " ").split()
               if w.startswith("0x")]
        mine = set(self.windows())
        return [w for w in ids
                if w in mine and "SKIP_TASKBAR" not in self.session.net_wm_state(w)]

    def key(self, *keys, window=None):
        self.session.key(window or self.window, *keys)

    def menu_key(self, menu, key):
        """Presses a key in the open pop-up menu. Wine reads a menu's keys
        through the window that has the focus: the line's, when the window
        manager made it active as the menu opened (taking the focus from it
        then ends the menu), else the menu's own, which is given the focus."""
        if self.session.active_window() not in self.windows():
            self.session.run("xdotool", "windowfocus", "--sync", str(menu))
        self.session.run("xdotool", "key", key)

    def exited(self, timeout=15):
        """The exit code, once the program has ended; the exit under Wine can
        take more than a second."""
        poll("the program to end", lambda: self.proc.poll() is not None, timeout)
        return self.proc.returncode

    def exit_by_ctrl_x(self):
        self.key("ctrl+x")
        code = self.exited()
        check(code == 0, f"exit code {code}")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def settings(self):
        return read_settings(self.ini)

    def settings_bytes(self):
        with open(self.ini, "rb") as f:
            return f.read()
