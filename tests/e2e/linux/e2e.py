#!/usr/bin/env python3
"""End-to-end cases: the real program under Xvfb and icewm, checked from
outside (window geometry and state, the settings file).

    PYTHONPATH=tests/e2e tests/e2e/linux/e2e.py --program build/Morvane --case geometry
"""

import argparse
import glob
import json
import os
import re
import select
import shutil
import signal
import socket
import stat
import struct
import subprocess
import sys
import threading
import time
from datetime import datetime, timedelta

from harness.xsession import (NOBODY, ClickWitness, Failure, Program, XSession,
                              as_ordinary_user, check, copy_program, holds,
                              make_private_folder, managed,
                              missing_tools,
                              override_redirect, poll, read_settings, run_case, stacking,
                              top_level, unavailable, write_settings)

CASES = {}


def case(function):
    CASES[function.__name__.removeprefix("case_").replace("_", "-")] = function
    return function


def text(moment):
    return moment.strftime("%Y/%m/%d %H:%M:%S")


def now():
    return datetime.now().replace(microsecond=0)


def settings(**changes):
    """All fifteen keys, so nothing depends on the defaults."""
    values = dict(Start=text(now()), Timer=3600, HorizontalTrue=1, VectorTrue=1,
                  DialogMessageTrue=0, DialogMessage="時間がきました、お次は？", Width=1,
                  Height=1, Top=100, Left=100, EndlessTrue=0, EndlessCounter=0, ContinueTrue=1,
                  Color=255, IconTrue=1)
    values.update(changes)
    return values


def line_bounds(work_area, horizontal, vector, length, top, height, left, width):
    """Where the line must stand: the placement rule, seen from outside."""
    wa_left, wa_top, wa_width, wa_height = work_area
    if horizontal:
        x = wa_left if vector else wa_left + wa_width - length
        return (x, top, length, height)
    y = wa_top if vector else wa_top + wa_height - length
    return (left, y, width, length)


def placed(geometry, work_area, horizontal, vector, length, top, height, left, width):
    """True when the line stands exactly where the placement rule puts a line
    of its own length, and that length is the wanted one give or take the
    pixel that the clock may move it between the reading and the look."""
    own_length = geometry[2] if horizontal else geometry[3]
    return (abs(own_length - length) <= 1 and
            geometry == line_bounds(work_area, horizontal, vector, own_length, top, height,
                                    left, width))


def run_program(x, program, workdir, name, values, args=()):
    return Program(x, program, os.path.join(workdir, name), values, args)


@case
def case_geometry(program, workdir, **_):
    """The four orientation and direction cases against the work area that a
    taskbar at the top leaves, a quarter of the period left."""
    with XSession(workdir, taskbar_at_top=True) as x:
        work_area = x.work_area
        check(work_area[1] > 0, f"taskbar at the top, yet the work area is {work_area}")
        period = 86400  # one pixel in 45 s: the length holds still while looked at
        for horizontal, vector in ((1, 1), (1, 0), (0, 1), (0, 0)):
            start = now() - timedelta(seconds=period * 3 // 4)
            values = settings(Start=text(start), Timer=period, HorizontalTrue=horizontal,
                              VectorTrue=vector, Top=200, Height=3, Left=300, Width=4)
            p = run_program(x, program, workdir, f"h{horizontal}v{vector}", values)
            try:
                p.line()

                def length():
                    left_fraction = 1 - (datetime.now() - start).total_seconds() / period
                    extent = work_area[2] if horizontal else work_area[3]
                    return round(extent * left_fraction)

                try:
                    p.line_geometry(lambda g: placed(g, work_area, horizontal, vector, length(),
                                                     200, 3, 300, 4), timeout=5)
                except Failure:
                    expected = line_bounds(work_area, horizontal, vector, length(), 200, 3, 300, 4)
                    raise Failure(f"HorizontalTrue={horizontal} VectorTrue={vector}: line at "
                                  f"{x.geometry(p.window)}, expected {expected}")
                p.exit_by_ctrl_x()
            finally:
                p.stop()


@case
def case_argument(program, workdir, **_):
    """The first argument is the period; it is saved at the end."""
    with XSession(workdir) as x:
        p = run_program(x, program, workdir, "run", settings(Timer=3600), args=("90", "5"))
        try:
            p.line()
            p.exit_by_ctrl_x()
            check(p.settings()["Timer"] == "90", f"Timer={p.settings()['Timer']}")
        finally:
            p.stop()


@case
def case_period_prompt(program, workdir, **_):
    """Ctrl+T asks for the period with the current one selected; the answer is kept."""
    with XSession(workdir) as x:
        p = run_program(x, program, workdir, "run", settings(Timer=3600))
        try:
            p.line()
            prompt = p.key_for_window("ctrl+t")
            x.type_text(prompt, "120")  # replaces the selected default
            x.key(prompt, "Return")
            poll("the prompt to close", lambda: prompt not in x.visible_windows(p.proc.pid))
            p.exit_by_ctrl_x()
            check(p.settings()["Timer"] == "120", f"Timer={p.settings()['Timer']}")
        finally:
            p.stop()


def framed(x, window):
    """(left, top, width, height) of the window with the frame the window
    manager gave it, once it has one."""
    def extents():
        out = x.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check_result=False)
        return [int(v) for v in out.split("=", 1)[1].split(",")] if "=" in out else None
    left, right, top, bottom = poll("the window's frame", extents)
    client = x.geometry(window)
    return (client[0] - left, client[1] - top, client[2] + left + right,
            client[3] + top + bottom)


def check_centred(x, window, name, area):
    """The box's client area in the middle of the work area, its frame, title
    bar included, wholly inside it."""
    area_left, area_top, area_width, area_height = area

    def centred():
        left, top, width, height = x.geometry(window)
        return (abs(2 * left + width - (2 * area_left + area_width)) <= 2 and
                abs(2 * top + height - (2 * area_top + area_height)) <= 2)
    try:
        poll(f"the {name} in the middle of the work area", centred, timeout=3)
    except Failure:
        raise Failure(f"{name} at {x.geometry(window)}, work area {area}")
    left, top, width, height = framed(x, window)
    check(left >= area_left and top >= area_top and left + width <= area_left + area_width and
          top + height <= area_top + area_height,
          f"{name}'s frame {(left, top, width, height)} leaves the work area {area}")


@case
def case_dialog_placement(program, workdir, **_):
    """The period prompt, the version box and the start dialog open in the
    middle of the work area, title bar on the screen, with the line at the
    top of the screen (Top=0) and at the bottom edge of the work area, and
    on the second monitor when the line is there; the start dialog reopens
    where the user moved it."""
    with XSession(workdir) as x:
        area_left, area_top, area_width, area_height = x.work_area
        for place, top in (("top", 0), ("bottom", area_top + area_height - 2)):
            p = run_program(x, program, workdir, place, settings(Top=top, Height=2))
            try:
                p.line()
                for keys, name, close in (("ctrl+t", "period prompt", "Escape"),
                                          ("ctrl+v", "version box", "Return"),
                                          ("ctrl+s", "start dialog", "Return")):
                    box = p.key_for_window(keys)
                    check_centred(x, box, f"{name} (line at the {place})", x.work_area)
                    x.key(box, close)
                    poll(f"the {name} to close", lambda: box not in x.visible_windows(p.proc.pid))

                dialog = p.key_for_window("ctrl+s")
                before = framed(x, dialog) and x.geometry(dialog)
                x.run("xdotool", "windowmove", str(dialog), str(area_left + 50),
                      str(area_top + 80))
                moved = poll("the start dialog to move",
                             lambda: (now := x.geometry(dialog)) != before and now)
                x.key(dialog, "Return")
                poll("the start dialog to close",
                     lambda: dialog not in x.visible_windows(p.proc.pid))
                dialog = p.key_for_window("ctrl+s")
                try:
                    poll("the start dialog where it was left",
                         lambda: x.geometry(dialog) == moved, timeout=3)
                except Failure:
                    raise Failure(f"start dialog reopened at {x.geometry(dialog)}, "
                                  f"left at {moved}")
                x.key(dialog, "Return")
                p.exit_by_ctrl_x()
            finally:
                p.stop()

    # With two monitors, on the one that carries the line.
    monitors = (("*LEFT", "1920/508x1080/286+0+0", "screen"),
                ("RIGHT", "1280/339x1024/271+1920+0", "none"))
    workdir = os.path.join(workdir, "monitors")
    os.makedirs(workdir)
    with XSession(workdir, screen=(3200, 1080), monitors=monitors) as x:
        on_right = intersection((1920, 0, 1280, 1024), x.work_area)
        p = run_program(x, program, workdir, "right", settings(Top=0, Monitor="RIGHT"))
        try:
            p.line()
            poll("the line on the right monitor", lambda: x.geometry(p.window)[0] >= on_right[0])
            prompt = p.key_for_window("ctrl+t")
            check_centred(x, prompt, "period prompt (line on the right monitor)", on_right)
            x.key(prompt, "Escape")
            poll("the prompt to close", lambda: prompt not in x.visible_windows(p.proc.pid))
            p.exit_by_ctrl_x()
        finally:
            p.stop()


@case
def case_period_end(program, workdir, **_):
    """A period that runs out without endless mode or message ends the program."""
    with XSession(workdir) as x:
        start = now() - timedelta(seconds=8)
        p = run_program(x, program, workdir, "run", settings(Start=text(start)), args=("10",))
        try:
            p.line()
            code = p.exited(timeout=15)
            check(code == 0, f"exit code {code}: {p.stderr()}")
            check(datetime.now() >= start + timedelta(seconds=9.5), "ended before its time")
            check(p.settings()["Timer"] == "10", "the period from the argument is saved")
        finally:
            p.stop()


@case
def case_endless(program, workdir, bare_window=None, **_):
    """In endless mode the period starts again. The line comes back without a
    taskbar button when it has none, and without taking the focus from the
    window the user works in; a click still gives it the focus."""
    check(bare_window is not None, "--bare-window is needed")
    with XSession(workdir) as x:
        start = now() - timedelta(seconds=8)
        values = settings(Start=text(start), EndlessTrue=1, IconTrue=0, Top=300, Height=6)
        p = run_program(x, program, workdir, "run", values, args=("10",))
        other = None
        try:
            line = p.line()
            other = subprocess.Popen([bare_window, "500", "600", "300", "20"], env=x.env)
            work = poll("another window", lambda: x.visible_windows(other.pid, "bare_window"))[0]
            x.focus(work)
            restarted = start + timedelta(seconds=10)
            # Watched from before the restart until well after it.
            holds("the focus staying with the other window", lambda: x.active_window() == work,
                  duration=(restarted - datetime.now()).total_seconds() + 1.5)
            check(p.proc.poll() is None, "the program ended in endless mode")
            poll("the line back", lambda: line in x.visible_windows(p.proc.pid), timeout=5)
            check("_NET_WM_STATE_SKIP_TASKBAR" in x.net_wm_state(line),
                  "the line came back with a taskbar button")
            check(x.active_window() == work, "the line took the focus when it came back")
            left, top, _, height = x.geometry(line)
            x.run("xdotool", "mousemove", str(left + 50), str(top + height // 2), "click", "2")
            poll("a click to focus the line", lambda: x.active_window() == line)
            p.exit_by_ctrl_x()
            saved = p.settings()
            check(saved["Start"] == text(restarted), f"Start={saved['Start']}")
            check(saved["EndlessCounter"] == "1", f"EndlessCounter={saved['EndlessCounter']}")
        finally:
            p.stop()
            if other:
                other.kill()
                other.wait()


@case
def case_menu(program, workdir, artifacts=None, **_):
    """A right click opens the menu of 26 entries."""
    with XSession(workdir) as x:
        start = now() - timedelta(seconds=43200)
        values = settings(Start=text(start), Timer=86400, Top=300, Height=6)
        p = run_program(x, program, workdir, "run", values)
        try:
            line = p.line()
            left, top, width, height = p.line_geometry(lambda g: g[2] > 200)
            x.run("xdotool", "mousemove", str(left + 100), str(top + height // 2), "click", "3")
            menu = p.new_window([line])
            _, _, menu_width, menu_height = x.geometry(menu)
            check(menu_height > 26 * 15 and menu_width > 150,
                  f"menu of {menu_width}x{menu_height} cannot hold 26 entries")
            if artifacts:
                x.screenshot(os.path.join(artifacts, "e2e-menu.png"))
            x.run("xdotool", "key", "Escape")  # the menu holds the keyboard
            poll("the menu to close", lambda: menu not in x.visible_windows(p.proc.pid))
            p.exit_by_ctrl_x()
        finally:
            p.stop()


def drag(x, start, offset):
    """Presses the left button at start, moves by offset in steps, releases."""
    x.run("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
    for step in (1, 2, 3, 4):
        time.sleep(0.05)
        x.run("xdotool", "mousemove", str(start[0] + offset[0] * step // 4),
              str(start[1] + offset[1] * step // 4))
    time.sleep(0.1)
    x.run("xdotool", "mouseup", "1")


@case
def case_drag(program, workdir, **_):
    """Drags move the line across its edge; the drop is saved as Top and Left.
    The window manager moves the window; without one the line follows the
    pointer itself."""
    for window_manager in (True, False):
        with XSession(os.path.join(workdir, str(window_manager)),
                      window_manager=window_manager) as x:
            start = now() - timedelta(seconds=43200)
            values = settings(Start=text(start), Timer=86400, Top=300, Height=6)
            p = run_program(x, program, workdir, f"wm-{window_manager}", values)
            try:
                p.line()
                left, top, width, _ = p.line_geometry(lambda g: g[2] > 200)
                work_left = x.work_area[0]
                # Down by 200, then back up by 100: a second drag after the
                # window manager had the pointer to itself.
                for offset, dropped_top in (((40, 200), top + 200), ((20, -100), top + 100)):
                    drag(x, (work_left + 100, dropped_top - offset[1] + 3), offset)
                    try:
                        p.line_geometry(lambda g: g[:2] == (work_left, dropped_top) and
                                        abs(g[2] - width) <= 1 and g[3] == 6)
                    except Failure:
                        raise Failure(f"window manager {window_manager}: line dropped at "
                                      f"{x.geometry(p.window)}, expected top {dropped_top}")
                p.exit_by_ctrl_x()
                saved = p.settings()
                check((saved["Top"], saved["Left"]) == (str(top + 100), str(work_left + 20)),
                      f"window manager {window_manager}: Top={saved['Top']} Left={saved['Left']}")
            finally:
                p.stop()


@case
def case_taskbar(program, workdir, **_):
    """Ctrl+I hides and shows the taskbar button; IconTrue=0 hides it from the start."""
    skip = "_NET_WM_STATE_SKIP_TASKBAR"
    with XSession(workdir) as x:
        p = run_program(x, program, workdir, "shown", settings(IconTrue=1))
        try:
            line = p.line()
            check(skip not in x.net_wm_state(line), "a taskbar button is wanted")
            # A toggle is pressed once: a second press would undo a slow first one.
            p.key("ctrl+i")
            poll("the button to go", lambda: skip in x.net_wm_state(line))
            check("_NET_WM_STATE_SKIP_PAGER" in x.net_wm_state(line), "no pager entry either")
            p.key("ctrl+i")
            poll("the button to come back", lambda: skip not in x.net_wm_state(line))
            p.exit_by_ctrl_x()
            check(p.settings()["IconTrue"] == "1", "IconTrue back at 1")
        finally:
            p.stop()
        p = run_program(x, program, workdir, "hidden", settings(IconTrue=0))
        try:
            line = p.line()
            poll("no button from the start", lambda: skip in x.net_wm_state(line))
            p.exit_by_ctrl_x()
        finally:
            p.stop()


@case
def case_start_dialog(program, workdir, **_):
    """Ctrl+S opens the start dialog on top; Escape leaves it open, Enter is OK
    and stores only a change; Alt+N fills in the current date and time."""
    with XSession(workdir) as x:
        start = now() - timedelta(seconds=600)
        p = run_program(x, program, workdir, "run", settings(Start=text(start)))
        try:
            p.line()
            dialog = p.key_for_window("ctrl+s")
            check(x.geometry(dialog)[2:] == (216, 88), f"dialog of {x.geometry(dialog)[2:]}")
            check("_NET_WM_STATE_ABOVE" in x.net_wm_state(dialog), "the dialog stays on top")
            x.key(dialog, "Escape")
            holds("the dialog staying open after Escape",
                  lambda: dialog in x.visible_windows(p.proc.pid))
            x.key(dialog, "Return")
            poll("OK to close the dialog", lambda: dialog not in x.visible_windows(p.proc.pid))

            dialog = p.key_for_window("ctrl+s")
            x.key(dialog, "alt+n")
            pressed_now = datetime.now()
            x.key(dialog, "Return")
            poll("OK to close the dialog", lambda: dialog not in x.visible_windows(p.proc.pid))
            p.exit_by_ctrl_x()
            saved = datetime.strptime(p.settings()["Start"], "%Y/%m/%d %H:%M:%S")
            check(abs((saved - pressed_now).total_seconds()) < 3,
                  f"Start={saved} after Now and OK at {pressed_now}")
        finally:
            p.stop()


@case
def case_no_display(program, workdir, **_):
    """Without any display the program says so and fails."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    result = subprocess.run([program], cwd=workdir, env=env, capture_output=True, text=True,
                            timeout=30)
    check(result.returncode != 0, "exit code 0 without a display")
    check("no X display" in result.stderr, f"stderr: {result.stderr!r}")


@case
def case_install(program, workdir, build_dir=None, cmake="cmake", **_):
    """The installed program, started through its link in bin/, keeps its
    settings beside the real program file."""
    check(build_dir is not None, "--build-dir is needed")
    prefix = os.path.join(workdir, "prefix")
    subprocess.run([cmake, "--install", build_dir, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    link = os.path.join(prefix, "bin", "morvane")
    home = os.path.join(prefix, "lib", "morvane")
    check(os.readlink(link) == "../lib/morvane/Morvane", f"link to {os.readlink(link)}")
    for path in ("lib/morvane/Morvane20.txt", "lib/morvane/morvane-line.so",
                 "share/applications/morvane.desktop",
                 "share/icons/hicolor/scalable/apps/morvane.svg"):
        check(os.path.isfile(os.path.join(prefix, path)), f"{path} not installed")
    with XSession(workdir) as x:
        p = Program(x, link, os.path.join(workdir, "run"), args=("90",), copy=False)
        try:
            p.line()
            p.exit_by_ctrl_x()
        finally:
            p.stop()
    check(p.ini == os.path.join(home, "Morvane.ini") and p.settings()["Timer"] == "90",
          "settings beside the real program")
    check(not os.path.exists(os.path.join(prefix, "bin", "Morvane.ini")), "settings in bin/")


PACKAGE_TOOLS = ("dpkg-deb", "lintian", "desktop-file-validate", "appstreamcli")
PACKAGE_FILES = [
    "usr/lib/morvane/Morvane", "usr/lib/morvane/morvane-line.so", "usr/lib/morvane/Morvane20.txt",
    "usr/share/applications/morvane.desktop",
    "usr/share/icons/hicolor/scalable/apps/morvane.svg",
    *[f"usr/share/icons/hicolor/{n}x{n}/apps/morvane.png" for n in (16, 24, 32, 48, 64, 128, 256)],
    "usr/share/metainfo/org.example.Morvane.metainfo.xml", "usr/share/man/man1/morvane.1.gz",
    "usr/share/doc/morvane/copyright", "usr/share/doc/morvane/changelog.gz",
]


def build_deb(cpack, build_dir, workdir):
    """The build's Debian package, made by CPack into workdir."""
    check(build_dir is not None, "--build-dir is needed")
    out = os.path.join(workdir, "package")
    result = subprocess.run(
        [cpack, "-G", "DEB", "-B", out, "--config", os.path.join(build_dir, "CPackConfig.cmake")],
        capture_output=True, text=True, timeout=300)
    check(result.returncode == 0, f"cpack failed:\n{result.stdout}{result.stderr}")
    debs = glob.glob(os.path.join(out, "*.deb"))
    check(len(debs) == 1, f"packages made: {debs}")
    return debs[0]


def tool_output(*args):
    result = subprocess.run(args, capture_output=True, text=True, timeout=600)
    check(result.returncode == 0, f"{' '.join(args)}:\n{result.stdout}{result.stderr}")
    return result.stdout


@case
def case_deb(program, workdir, build_dir=None, cpack="cpack", **_):
    """The Debian package unpacked as it lands under /: every file in place,
    a valid desktop entry and metainfo, Depends from the libraries the
    program links. Started through /usr/bin/morvane by an ordinary user, who
    cannot write /usr/lib/morvane, the program keeps its settings in
    ~/.config/morvane without a word."""
    deb = build_deb(cpack, build_dir, workdir)
    os.chmod(workdir, 0o755)  # the ordinary user reaches the unpacked files
    root = os.path.join(workdir, "root")
    tool_output("dpkg-deb", "-x", deb, root)
    for path in PACKAGE_FILES:
        check(os.path.isfile(os.path.join(root, path)), f"{path} not in the package")
    link = os.path.join(root, "usr", "bin", "morvane")
    check(os.readlink(link) == "../lib/morvane/Morvane", f"link to {os.readlink(link)}")
    depends = tool_output("dpkg-deb", "-f", deb, "Depends")
    check("libqt6widgets6" in depends and "libc6" in depends, f"Depends: {depends}")
    tool_output("desktop-file-validate",
                os.path.join(root, "usr/share/applications/morvane.desktop"))
    tool_output("appstreamcli", "validate", "--no-net",
                os.path.join(root, "usr/share/metainfo/org.example.Morvane.metainfo.xml"))

    installed = os.path.join(root, "usr", "lib", "morvane")
    if not as_ordinary_user():
        os.chmod(installed, 0o555)  # the user unpacked it; as installed, root owns it
    home = make_private_folder(os.path.join(workdir, "home"))
    runtime = make_private_folder(os.path.join(workdir, "user-runtime"))
    with XSession(workdir) as x:
        x.env.pop("XDG_CONFIG_HOME", None)
        p = Program(x, link, home, copy=False, launcher=as_ordinary_user(),
                    env=dict(HOME=home, XDG_RUNTIME_DIR=runtime))
        try:
            p.line()
            p.key("ctrl+e")
            p.exit_by_ctrl_x()  # an error box would hold the program open
        finally:
            p.stop()
    ini = os.path.join(home, ".config", "morvane", "Morvane.ini")
    check(os.path.isfile(ini), f"no {ini}; {p.stderr()}")
    saved = read_settings(ini)
    check(saved.get("EndlessTrue") == "0" and len(saved) == 15, f"settings saved: {saved}")
    check(os.stat(ini).st_uid == os.stat(home).st_uid, "the settings belong to another user")
    check(not os.path.exists(os.path.join(installed, "Morvane.ini")), "settings beside /usr/lib")


@case
def case_lintian(program, workdir, build_dir=None, cpack="cpack", **_):
    """lintian finds no error in the Debian package."""
    deb = build_deb(cpack, build_dir, workdir)
    print(tool_output("lintian", "--fail-on", "error", "--no-tag-display-limit", deb), end="")

def prop(x, window, name):
    return x.run("xprop", "-id", str(window), name)


def mapped(x, window):
    return "IsViewable" in x.run("xwininfo", "-id", str(window))


def client_list(x):
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", x.run("xprop", "-root",
                                                                  "_NET_CLIENT_LIST"))]


def pixels(x, left, top, width, height):
    """The screen's pixels in a rectangle, as (r, g, b) of 8 bits, row by row."""
    out = x.run("import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                "-depth", "8", "txt:-")
    return [tuple(int(v) for v in m) for m in
            re.findall(r"^\d+,\d+: \((\d+),(\d+),(\d+)", out, re.M)]


def watch_structure(x, window):
    """xev recording what happens to the window: map, unmap, configure."""
    # Line-buffered: xev's output would otherwise be lost when it is stopped.
    return subprocess.Popen(["stdbuf", "-oL", "xev", "-id", str(window), "-event", "structure"],
                            env=x.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True)


def stop_watching(watcher):
    watcher.terminate()
    return watcher.communicate(timeout=10)[0]


@case
def case_restart_keeps_focus(program, workdir, **_):
    """Ctrl+6 restarts the period: the line keeps the focus and stays mapped,
    so a shortcut two seconds later still works, and the version box opens
    owned by the line and above it."""
    # A start an hour ahead: twice the work area long, a length the hourly
    # clock never gives, whatever the minute.
    ahead = settings(Top=300, Height=4, Start=text(now() + timedelta(hours=1)))
    with XSession(workdir) as x:
        p = run_program(x, program, workdir, "run", ahead)
        try:
            line = p.line()
            extent = x.work_area[2]
            p.line_geometry(lambda g: g[2] > extent)
            watcher = watch_structure(x, line)

            def hourly():
                moment = datetime.now()
                left = 1 - (moment.minute * 60 + moment.second) / 3600
                return abs(x.geometry(line)[2] - extent * left) <= 2

            p.key_until("ctrl+6", "the hourly clock", hourly)
            holds("the line keeping the focus", lambda: x.active_window() == line, duration=2)
            events = stop_watching(watcher)
            check("UnmapNotify" not in events, f"the line was unmapped:\n{events}")
            box = p.new_window_finder([line])
            x.run("xdotool", "key", "ctrl+v")  # no new focusing: the line must have it
            box = poll("the version box", box, timeout=5)
            check(f"# {hex(line)}" in prop(x, box, "WM_TRANSIENT_FOR"),
                  "the version box does not belong to the line")
            check("_NET_WM_STATE_ABOVE" in x.net_wm_state(box), "the version box is not on top")
            x.key(box, "Return")
            poll("the box to close", lambda: box not in x.visible_windows(p.proc.pid))
            p.exit_by_ctrl_x()
            saved = p.settings()
            check((saved["Timer"], saved["EndlessTrue"]) == ("3600", "1"), f"saved {saved}")
        finally:
            p.stop()


def tray_icon(x, pid):
    """The program's window that icewm took into its tray: small, and lying
    in the taskbar, outside the work area."""
    wa_left, wa_top, wa_width, wa_height = x.work_area
    for window in x.visible_windows(pid, with_tray_icons=True):
        left, top, width, height = x.geometry(window)
        in_taskbar = top + height <= wa_top or top >= wa_top + wa_height
        if width <= 64 and height <= 64 and in_taskbar:
            return (window, (left, top, width, height))
    return None


@case
def case_tray(program, workdir, **_):
    """The tray icon shows in icewm's tray; a right click on it opens the
    line's menu, whose restart gives the line its full length again, and a
    left click opens it too."""
    with XSession(workdir) as x:
        values = settings(Start=text(now() - timedelta(minutes=30)), Top=300, Height=4)
        p = run_program(x, program, workdir, "run", values)
        try:
            line = p.line()
            extent = x.work_area[2]
            p.line_geometry(lambda g: abs(g[2] - extent / 2) <= 4)
            icon, (left, top, width, height) = poll("the tray icon",
                                                    lambda: tray_icon(x, p.proc.pid))
            for button in ("1", "3"):
                x.run("xdotool", "mousemove", str(left + width // 2), str(top + height // 2),
                      "click", button)
                menu = p.new_window([line, icon])
                _, _, menu_width, menu_height = x.geometry(menu)
                check(menu_height > 29 * 15,
                      f"menu of {menu_width}x{menu_height} from button {button}")
                x.run("xdotool", "key", "Escape" if button == "1" else "r")
                poll("the menu to close", lambda: menu not in x.visible_windows(p.proc.pid))
            p.line_geometry(lambda g: g[2] >= extent - 1)
            p.exit_by_ctrl_x()
            saved = p.settings()
            check("TrayIcon" not in saved, f"the default was written: {saved}")
        finally:
            p.stop()


def line_within(stream, seconds):
    """The next line of a pipe, without its end; a Failure when none comes."""
    ready, _, _ = select.select([stream], [], [], seconds)
    check(ready, f"nothing within {seconds} s")
    return stream.readline().decode().rstrip("\n")


@case
def case_end_notice(program, workdir, notification_service=None, **_):
    """With EndNotice=1, each end of a 3-second endless period posts a
    desktop notification, which a stand-in service on a private session bus
    records; the line goes on."""
    check(notification_service is not None, "no --notification-service")
    with XSession(workdir) as x:
        bus = subprocess.Popen(["dbus-daemon", "--session", "--print-address", "--nofork"],
                               stdout=subprocess.PIPE, text=True)
        service = None
        try:
            address = bus.stdout.readline().strip()
            check(address, "dbus-daemon gave no address")
            env = {"DBUS_SESSION_BUS_ADDRESS": address}
            # Unbuffered, so that a line read leaves the next in the pipe for select.
            service = subprocess.Popen([notification_service], env=dict(x.env, **env),
                                       stdout=subprocess.PIPE, bufsize=0)
            check(line_within(service.stdout, 10) == "ready", "the service did not start")
            values = settings(Start=text(now()), Timer=3, EndlessTrue=1, EndNotice=1)
            p = Program(x, program, os.path.join(workdir, "run"), values, env=env)
            try:
                p.line()
                first = line_within(service.stdout, 10)
                second = line_within(service.stdout, 10)
                check(first == "Morvane\t期間が終わりました（完了 1 回）", f"notice {first!r}")
                check(second == "Morvane\t期間が終わりました（完了 2 回）", f"notice {second!r}")
                check(p.proc.poll() is None, "the program ended")
            finally:
                p.stop()
        finally:
            if service:
                service.kill()
                service.wait()
            bus.kill()
            bus.wait()


def notify_calls(path):
    """The Notify calls that dbus-monitor has written to its file so far."""
    with open(path, errors="replace") as f:
        return len(re.findall(r"member=Notify\b", f.read()))


@case
def case_notice_count(program, workdir, **_):
    """Under a real notification service (dunst) on the test's session bus,
    with dbus-monitor counting the Notify calls: a launch that catches a
    period up posts none; the 10-second endless period that then runs out
    posts one, not one for each tick of its last pixel; Ctrl+6, which moves
    the start some 180,000 hours back, posts none."""
    with XSession(workdir) as x:
        check("DBUS_SESSION_BUS_ADDRESS" in x.env, "no session bus: run under dbus-run-session")
        procs = []
        try:
            log = open(os.path.join(workdir, "dunst.log"), "w")
            procs.append(subprocess.Popen(["dunst"], env=x.env, stdout=log, stderr=log))
            poll("dunst on the bus", lambda: "boolean true" in x.run(
                "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                "string:org.freedesktop.Notifications", check_result=False))
            calls = os.path.join(workdir, "notify.log")
            with open(calls, "w") as out:
                procs.append(subprocess.Popen(
                    ["dbus-monitor", "--session",
                     "type='method_call',interface='org.freedesktop.Notifications',"
                     "member='Notify'"], env=x.env, stdout=out, stderr=subprocess.DEVNULL))
            poll("dbus-monitor to listen", lambda: os.path.getsize(calls) > 0)
            # Three days of 10-second periods before the launch, the last
            # of them 3 seconds from its end.
            start = now() - timedelta(days=3, seconds=7)
            values = settings(Start=text(start), Timer=10, EndlessTrue=1, EndNotice=1)
            p = run_program(x, program, workdir, "run", values)
            try:
                p.line()
                check(notify_calls(calls) == 0, "the launch's catching up posted a notice")
                poll("the notice of the period's end", lambda: notify_calls(calls) >= 1,
                     timeout=10)
                holds("one notice", lambda: notify_calls(calls) == 1, duration=1.5)

                def hourly():
                    code, out, _ = call(x, p.path, "--status", "--json")
                    return code == 0 and json.loads(out)["period"] == 3600
                p.key_until("ctrl+6", "the hourly clock", hourly)
                holds("no notice for Ctrl+6", lambda: notify_calls(calls) == 1, duration=2)
                code, _, err = call(x, p.path, "--quit")
                check(code == 0 and p.exited() == 0, f"--quit: {code} {err}")
            finally:
                p.stop()
        finally:
            for proc in reversed(procs):
                proc.terminate()
                proc.wait()


@case
def case_prompt_refuses_commands(program, workdir, **_):
    """While the Ctrl+T prompt is open, --period 90 is refused at once with a
    message on stderr, --status answers, and the prompt's Escape leaves the
    period as it was."""
    with XSession(workdir) as x:
        p = run_program(x, program, workdir, "run", settings(Timer=3600))
        try:
            p.line()
            prompt = p.key_for_window("ctrl+t")
            begun = time.monotonic()
            code, out, err = call(x, p.path, "--period", "90")
            took = time.monotonic() - begun
            check(code == 1 and "a box is open" in err and out == "",
                  f"--period 90: {code} {out!r} {err!r}")
            check(took < 1, f"the refusal took {took:.2f} s")
            code, out, _ = call(x, p.path, "--status")
            check(code == 0 and out.startswith("残り "), f"--status: {code} {out!r}")
            x.key(prompt, "Escape")
            poll("the prompt to close", lambda: prompt not in x.visible_windows(p.proc.pid))
            code, out, _ = call(x, p.path, "--status", "--json")
            check(code == 0 and json.loads(out)["period"] == 3600, f"after Escape: {out}")
            p.exit_by_ctrl_x()
            check(p.settings()["Timer"] == "3600", f"saved {p.settings()}")
        finally:
            p.stop()


@case
def case_click_through_late_tray(program, workdir, **_):
    """ClickThrough=1 with no window manager and so no tray at the start: the
    line takes clicks, and the setting stays in the file. Once icewm and its
    tray come, the icon docks and the line lets clicks through."""
    with XSession(workdir, window_manager=False) as x:
        values = settings(Top=100, Height=4, ClickThrough=1)
        for name, tray_comes in (("alone", False), ("tray-later", True)):
            p = run_program(x, program, workdir, name, values)
            try:
                line = p.line()
                holds("the line takes clicks", lambda: not override_redirect(x, line), duration=1)
                if tray_comes:
                    x.start_window_manager()
                    poll("the icon docked", lambda: tray_icon(x, p.proc.pid), timeout=20)
                    poll("the line to let clicks through", lambda: override_redirect(x, line))
                code, _, err = call(x, p.path, "--quit")
                check(code == 0 and p.exited() == 0, f"--quit: {code} {err}")
                check(p.settings().get("ClickThrough") == "1", f"{name}: saved {p.settings()}")
            finally:
                p.stop()


@case
def case_endless_end_mapped(program, workdir, **_):
    """At the end of each endless period the line has no length for a tick;
    it stays mapped, in the window manager's client list, and focused."""
    with XSession(workdir) as x:
        start = now() - timedelta(seconds=2)
        values = settings(Start=text(start), EndlessTrue=1, Top=300, Height=4)
        p = run_program(x, program, workdir, "run", values, args=("3",))
        try:
            line = p.line()
            x.focus(line)
            watcher = watch_structure(x, line)
            seen = set()
            ends = start + timedelta(seconds=6.5)  # two period ends
            while datetime.now() < ends:
                check(line in client_list(x), "the line left the client list")
                check(mapped(x, line), "the line is not mapped")
                seen.add(x.geometry(line)[2])
            events = stop_watching(watcher)
            check("UnmapNotify" not in events, f"the line was unmapped:\n{events}")
            check(len(seen) > 2, f"the line did not shrink: widths {seen}")
            check(x.active_window() == line, "the line lost the focus")
            p.exit_by_ctrl_x()
            check(int(p.settings()["EndlessCounter"]) >= 2, "two periods counted")
        finally:
            p.stop()


@case
def case_zero_thickness(program, workdir, **_):
    """Height=0: the line is there for the window manager (mapped, in the
    client list, focused) and shows nothing; Ctrl+W 3 brings it back."""
    with XSession(workdir) as x:
        p = run_program(x, program, workdir, "run", settings(Top=300, Height=0))
        try:
            line = p.line()
            check(mapped(x, line) and line in client_list(x), "the line is not a window")
            check("extents:  0x0" in x.run("xwininfo", "-id", str(line), "-shape"),
                  "a line of no thickness shows something")
            check(all(px != (255, 0, 0) for px in pixels(x, 0, 299, 200, 3)), "red at y=300")
            prompt = p.key_for_window("ctrl+w")
            x.type_text(prompt, "3")
            x.key(prompt, "Return")
            left = x.work_area[0]
            p.line_geometry(lambda g: g[:2] == (left, 300) and g[3] == 3 and g[2] > 100)
            check("extents:  0x0" not in x.run("xwininfo", "-id", str(line), "-shape"),
                  "the line still shows nothing")
            check(pixels(x, left + 10, 300, 1, 3) == [(255, 0, 0)] * 3, "the line is not red")
            p.exit_by_ctrl_x()
            check(p.settings()["Height"] == "3", f"Height={p.settings()['Height']}")
        finally:
            p.stop()


@case
def case_device_pixels(program, workdir, **_):
    """On scaled screens (Xft.dpi as desktops set it, QT_SCALE_FACTOR, and a
    non-integer scale) the line is placed in device pixels: one pixel thick at
    y=100, as long as the work area; a drag stores device pixels too."""
    scales = (("Xft.dpi 192", {"Xft.dpi": "192"}, {}),
              ("Xft.dpi 144", {"Xft.dpi": "144"}, {}),
              ("QT_SCALE_FACTOR=2", {}, {"QT_SCALE_FACTOR": "2"}))
    for name, resources, environment in scales:
        with XSession(os.path.join(workdir, name.replace(" ", "_"))) as x:
            for key, value in resources.items():
                subprocess.run(["xrdb", "-merge"], input=f"{key}: {value}\n", text=True,
                               env=x.env, check=True)
            x.env.update(environment)
            start = now() - timedelta(seconds=43200)
            values = settings(Start=text(start), Timer=86400, Top=100, Height=1)
            p = run_program(x, program, workdir, name.replace(" ", "_"), values)
            try:
                line = p.line()
                left, _, width, _ = x.work_area
                try:
                    p.line_geometry(lambda g: g[:2] == (left, 100) and g[3] == 1 and
                                    abs(g[2] - width // 2) <= 1)
                except Failure:
                    raise Failure(f"{name}: line at {x.geometry(line)}, work area {x.work_area}")
                column = pixels(x, left + 10, 99, 1, 3)
                check(column == [column[0], (255, 0, 0), column[2]] and
                      (255, 0, 0) not in (column[0], column[2]), f"{name}: pixels {column}")
                drag(x, (left + 100, 100), (0, 50))
                p.line_geometry(lambda g: g[:2] == (left, 150))
                p.exit_by_ctrl_x()
                check(p.settings()["Top"] == "150", f"{name}: Top={p.settings()['Top']}")
            finally:
                p.stop()


@case
def case_end_signals(program, workdir, **_):
    """SIGTERM, SIGINT and SIGHUP close the line as a close from outside
    does: the change of the session (Ctrl+E) is saved and the exit code is 0,
    also when a second signal follows at once. A window manager's close
    (Alt+F4 in icewm, WM_DELETE_WINDOW) saves too."""
    with XSession(workdir) as x:
        ways = [(f"signal {int(s)}", s) for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)]
        ways.append(("window manager close", None))
        for name, sig in ways:
            p = run_program(x, program, workdir, name.replace(" ", "_"),
                            settings(EndlessTrue=1, Top=300, Height=1))
            try:
                line = p.line()
                # The thickness shows that keys reach the line; Ctrl+E then
                # changes what only the file can show.
                prompt = p.key_for_window("ctrl+w")
                x.type_text(prompt, "5")
                x.key(prompt, "Return")
                p.line_geometry(lambda g: g[3] == 5)
                p.key("ctrl+e")
                time.sleep(0.5)
                if sig is None:
                    p.key("alt+F4")
                else:
                    p.proc.send_signal(sig)
                    p.proc.send_signal(sig)
                code = p.exited()
                check(code == 0, f"{name}: exit code {code}: {p.stderr()}")
                saved = p.settings()
                check((saved["Height"], saved["EndlessTrue"]) == ("5", "0"),
                      f"{name}: Height={saved['Height']} EndlessTrue={saved['EndlessTrue']}")
            finally:
                p.stop()


@case
def case_line_look(program, workdir, **_):
    """The line is above other windows, without a frame, in its colour, also
    over the length it gains when a new period starts."""
    with XSession(workdir) as x:
        # A 24 s period 20 s gone: a short line, full length again in 4 s.
        p = run_program(x, program, workdir, "run",
                        settings(Top=300, Height=3, Color=0x4080FF, Timer=24, EndlessTrue=1,
                                 Start=text(now() - timedelta(seconds=20))))  # BGR
        try:
            line = p.line()
            left = x.work_area[0]
            short = p.line_geometry(lambda g: g[:2] == (left, 300) and 100 < g[2] < 1000)
            check("_NET_WM_STATE_ABOVE" in x.net_wm_state(line), "not above other windows")
            extents = prop(x, line, "_NET_FRAME_EXTENTS")
            check("=" not in extents or set(re.findall(r"\d+", extents.split("=")[1])) == {"0"},
                  f"a frame: {extents}")
            colour = (0xFF, 0x80, 0x40)

            def check_column(at):
                column = pixels(x, at, 299, 1, 5)
                check(column[1:4] == [colour] * 3 and colour not in (column[0], column[4]),
                      f"pixels at x={at}: {column}")
            check_column(left + 10)
            # Shrinking by 80 px a second: the middle of the long line stays on it.
            p.line_geometry(lambda g: g[2] > 1200, timeout=15)
            check_column(left + 10)
            check_column(left + 600)
            check(short[2] < 600, f"the line was {short[2]} px long")
            p.exit_by_ctrl_x()
        finally:
            p.stop()


@case
def case_qt_options(program, workdir, **_):
    """Qt's own options are not taken out of the command line: with
    "-style x 90" the first argument is "-style", so the period stays; started
    through a link in lower case, the program still calls itself Morvane."""
    with XSession(workdir) as x:
        folder = os.path.join(workdir, "run")
        os.makedirs(folder)
        copy_program(program, os.path.join(folder, "Morvane"))
        os.symlink("Morvane", os.path.join(folder, "morvane"))
        write_settings(os.path.join(folder, "Morvane.ini"), settings(Timer=3600))
        p = Program(x, os.path.join(folder, "morvane"), folder, None,
                    args=("-style", "x", "90"), copy=False)
        try:
            line = p.line()
            check('"Morvane"' in prop(x, line, "_NET_WM_NAME"), prop(x, line, "_NET_WM_NAME"))
            check(prop(x, line, "WM_CLASS").rstrip().endswith('"Morvane"'),
                  prop(x, line, "WM_CLASS"))
            p.exit_by_ctrl_x()
            check(p.settings()["Timer"] == "3600", f"Timer={p.settings()['Timer']}")
        finally:
            p.stop()


@case
def case_menu_key(program, workdir, **_):
    """The Menu key and Shift+F10 open the pop-up menu."""
    with XSession(workdir) as x:
        p = run_program(x, program, workdir, "run", settings(Top=300, Height=6))
        try:
            line = p.line()
            for keys in ("Menu", "shift+F10"):
                menu = p.key_for_window(keys)
                check(x.geometry(menu)[3] > 26 * 15, f"{keys}: not the menu")
                x.run("xdotool", "key", "Escape")
                poll("the menu to close", lambda: menu not in x.visible_windows(p.proc.pid))
            p.exit_by_ctrl_x()
        finally:
            p.stop()


@case
def case_tooltip(program, workdir, artifacts=None, **_):
    """The pointer resting on a thick line brings up a tooltip next to it,
    which stays while the pointer rests and goes when it leaves."""
    with XSession(workdir) as x:
        p = run_program(x, program, workdir, "run", settings(Top=300, Height=30))
        try:
            line = p.line()
            left, top, width, height = p.line_geometry(lambda g: g[2] > 400 and g[3] == 30)
            check(p.new_window_finder([line])() is None, "a window besides the line before hovering")
            at = (left + 200, top + 15)
            # Two steps: Qt wakes its tooltip on a motion inside the window.
            x.run("xdotool", "mousemove", str(at[0] - 5), str(at[1]))
            x.run("xdotool", "mousemove", str(at[0]), str(at[1]))
            tip = p.new_window([line], timeout=15)
            window_type = prop(x, tip, "_NET_WM_WINDOW_TYPE")
            check("_NET_WM_WINDOW_TYPE_TOOLTIP" in window_type, f"not a tooltip: {window_type}")
            tip_left, tip_top, tip_width, tip_height = x.geometry(tip)
            check(abs(tip_left - at[0]) < 100 and abs(tip_top - at[1]) < 100,
                  f"tooltip at {(tip_left, tip_top)}, the pointer at {at}")
            check(80 < tip_width < 600 and 10 < tip_height < 100,
                  f"tooltip of {tip_width}x{tip_height} cannot hold one line of text")
            if artifacts:
                x.screenshot(os.path.join(artifacts, "e2e-tooltip.png"))
            # Refreshed each second, it outlasts a few changes of its text.
            holds("the tooltip staying while the pointer rests",
                  lambda: tip in x.visible_windows(p.proc.pid), duration=3)
            x.run("xdotool", "mousemove", str(at[0]), str(top + 300))
            poll("the tooltip to go", lambda: tip not in x.visible_windows(p.proc.pid),
                 timeout=10)
            p.exit_by_ctrl_x()
        finally:
            p.stop()


@case
def case_click_through(program, workdir, **_):
    """Without click-through the line takes a click at its pixels, a client
    of the window manager above the windows it raises. Turned on from the
    menu, or by ClickThrough=1 with icewm's tray there, the click reaches the
    window below, and the line, no client of the window manager meanwhile,
    stays above its windows. Turned off from the tray icon's menu, the line
    is a client again, in its place and above, and takes the clicks."""
    def above(x, line, witness):
        order = stacking(x)
        return order.index(top_level(x, line)) < order.index(top_level(x, witness.window))

    def click(x, p, button):
        left, top, _, _ = p.line_geometry(lambda g: g[1] == 100 and g[2] > 1800 and g[3] == 4)
        x.run("xdotool", "mousemove", str(left + 200), str(top + 1), "click", button)

    with XSession(workdir) as x, ClickWitness(x) as witness:
        p = run_program(x, program, workdir, "off", settings(Top=100, Height=4))
        try:
            line = p.line()
            poll("the line managed", lambda: managed(x, line))
            x.run("xdotool", "windowactivate", "--sync", str(witness.window))
            holds("the line above the witness", lambda: above(x, line, witness), duration=1)
            # The middle button, which starts no drag and opens no menu.
            click(x, p, "2")
            holds("the witness without a click", lambda: witness.presses() == 0, duration=1)
            # Turned on from the line's menu, while it runs.
            click(x, p, "3")
            p.new_window([line])
            x.run("xdotool", "key", "k")
            poll("the line to leave the window manager",
                 lambda: override_redirect(x, line) and not managed(x, line))
            click(x, p, "1")
            poll("the click at the witness", lambda: witness.presses() == 1, timeout=3)
            # Turned off from the tray icon's menu, the only way left to reach
            # the line: the window manager takes it back, where it was and
            # above the witness, and the line takes clicks again.
            place = x.geometry(line)
            _, (left, top, width, height) = poll("the tray icon", lambda: tray_icon(x, p.proc.pid))
            x.run("xdotool", "mousemove", str(left + width // 2), str(top + height // 2),
                  "click", "3")
            menu = poll("the tray icon's menu", p.new_window_finder([line]))
            x.run("xdotool", "key", "k")
            poll("the menu to close", lambda: menu not in x.visible_windows(p.proc.pid))
            poll("the window manager to take the line back",
                 lambda: managed(x, line) and not override_redirect(x, line))
            p.line_geometry(lambda g: g[:2] == place[:2] and g[3] == place[3])
            x.run("xdotool", "windowactivate", "--sync", str(witness.window))
            holds("the line above the witness", lambda: above(x, line, witness), duration=1)
            click(x, p, "2")
            holds("the witness without a second click", lambda: witness.presses() == 1,
                  duration=1)
            click(x, p, "3")
            menu = poll("the line's menu", p.new_window_finder([line]))
            x.run("xdotool", "key", "Escape")
            poll("the menu to close", lambda: menu not in x.visible_windows(p.proc.pid))
            p.exit_by_ctrl_x()
            check("ClickThrough" not in p.settings(), f"saved {p.settings()}")
        finally:
            p.stop()

        p = run_program(x, program, workdir, "on", settings(Top=100, Height=4, ClickThrough=1))
        try:
            line = p.line()
            poll("the line to leave the window manager",
                 lambda: override_redirect(x, line) and not managed(x, line))
            x.run("xdotool", "windowactivate", "--sync", str(witness.window))
            holds("the line above the witness", lambda: above(x, line, witness), duration=1)
            click(x, p, "1")
            poll("the click at the witness", lambda: witness.presses() == 2, timeout=3)
            # With the window manager gone, a window mapped now lands on top:
            # the line rises above it again.
            x.procs[1].terminate()
            x.procs[1].wait()
            with ClickWitness(x, "300x300+100+50", name="newcomer") as newcomer:
                poll("the line above a window mapped after it",
                     lambda: above(x, line, newcomer), timeout=3)
        finally:
            p.stop()


def intersection(a, b):
    """The overlap of two (left, top, width, height) rectangles."""
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (left, top, max(right - left, 0), max(bottom - top, 0))


@case
def case_monitor(program, workdir, **_):
    """One screen split into two RandR monitors. A file without the Monitor
    key comes back byte for byte from a run that chose none; Ctrl+N moves the
    line to the second monitor, the choice survives a restart, and the
    monitor submenu takes the line back to the first."""
    monitors = (("*LEFT", "1920/508x1080/286+0+0", "screen"),
                ("RIGHT", "1280/339x1024/271+1920+0", "none"))
    with XSession(workdir, screen=(3200, 1080), monitors=monitors) as x:
        # Each monitor's work area is the desktop's within the monitor.
        on_left = intersection((0, 0, 1920, 1080), x.work_area)
        on_right = intersection((1920, 0, 1280, 1024), x.work_area)
        start = now() - timedelta(seconds=43200)  # half of the period left
        values = settings(Start=text(start), Timer=86400, Top=300, Height=6)

        def wait_on(p, work_area, left_of_line):
            def length():
                return round(work_area[2] * (1 - (datetime.now() - start).total_seconds() / 86400))
            try:
                return p.line_geometry(lambda g: placed(g, work_area, 1, 1, length(), 300, 6,
                                                        left_of_line, 1))
            except Failure:
                raise Failure(f"line at {x.geometry(p.window)}, expected on {work_area}")

        p = run_program(x, program, workdir, "untouched", values)
        try:
            before = open(p.ini, "rb").read()
            p.line()
            wait_on(p, on_left, 100)
            p.exit_by_ctrl_x()
            check(open(p.ini, "rb").read() == before, f"file rewritten: {p.settings()}")
        finally:
            p.stop()

        folder = os.path.join(workdir, "chosen")
        p = run_program(x, program, workdir, "chosen", values)
        try:
            p.line()
            p.key_until("ctrl+n", "the line on the right monitor",
                        lambda: on_right[0] <= x.geometry(p.window)[0])
            wait_on(p, on_right, 100 + on_right[0] - on_left[0])
            column = pixels(x, on_right[0] + 100, 299, 1, 8)
            check(column[1:7] == [(255, 0, 0)] * 6, f"pixels on the right monitor: {column}")
            p.exit_by_ctrl_x()
            saved = p.settings()
            check(saved["Monitor"] == "RIGHT" and saved["Top"] == "300", f"saved {saved}")
        finally:
            p.stop()

        p = Program(x, program, folder, None)  # the file the last run left
        try:
            line = p.line()
            wait_on(p, on_right, 100 + on_right[0] - on_left[0])
            x.run("xdotool", "mousemove", str(on_right[0] + 100), "303", "click", "3")
            menu = p.new_window([line])
            x.run("xdotool", "key", "n")  # opens the submenu on its first choice
            submenu = p.new_window([line, menu])
            check(x.geometry(submenu)[3] < x.geometry(menu)[3] // 4,
                  f"the submenu of two choices is {x.geometry(submenu)[3]} px high")
            x.run("xdotool", "key", "Return")
            wait_on(p, on_left, 100)
            p.exit_by_ctrl_x()
            check(p.settings()["Monitor"] == "LEFT", f"saved {p.settings()}")
        finally:
            p.stop()


def call(x, path, *args, env=None):
    """Runs the program as a command line for a running copy."""
    result = subprocess.run([path, *args], env=dict(x.env, **(env or {})), capture_output=True,
                            text=True, timeout=10)
    return result.returncode, result.stdout, result.stderr


def check_status_matches_line(x, p):
    """--status --json is one JSON object that tells the line's length within a pixel's worth."""
    extent = x.work_area[2]
    for _ in range(3):  # the line may move a pixel between the two looks
        before = x.geometry(p.window)[2]
        code, out, err = call(x, p.path, "--status", "--json")
        check(code == 0 and err == "", f"--status --json: {code} {err}")
        status = json.loads(out)
        at = datetime.now()
        after = x.geometry(p.window)[2]
        if before == after:
            break
    end = datetime.strptime(status["end"], "%Y/%m/%d %H:%M:%S")
    told = extent * (end - at).total_seconds() / status["period"]
    check(abs(told - after) <= 1.5, f"status tells {told:.1f} px, the line is {after} px: {out}")
    check(abs(status["percentage"] - 100 * after / extent) <= 1,
          f"{status['percentage']} % for {after} of {extent} px")
    check(status["class"] == "running" and status["tooltip"].startswith("残り " + status["text"]),
          f"status {status}")
    return status


def check_bus_names(x):
    """Each copy owns a name of its own on the session bus, whose object has
    the commands as methods for any D-Bus client."""
    listed = x.run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                   "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames")
    names = re.findall(r'"(io\.morvane\.Morvane\.i[0-9a-f]{16})"', listed)
    check(len(set(names)) == 2, f"names on the bus: {names}")
    for name in names:
        reply = x.run("dbus-send", "--session", "--print-reply", f"--dest={name}",
                      "/io/morvane/Morvane", "io.morvane.Morvane.Status")
        check("残り " in reply, f"{name}.Status: {reply}")
        refused = subprocess.run(
            ["dbus-send", "--session", "--print-reply", f"--dest={name}", "/io/morvane/Morvane",
             "io.morvane.Morvane.Period", "int32:0"], env=x.env, capture_output=True, text=True)
        check(refused.returncode != 0 and "InvalidArgs" in refused.stderr,
              f"{name}.Period(0): {refused.returncode} {refused.stderr}")


def sockets_in(folder):
    """The sockets in the folder, without the lock files beside them."""
    if not os.path.isdir(folder):
        return []
    return [n for n in os.listdir(folder)
            if stat.S_ISSOCK(os.lstat(os.path.join(folder, n)).st_mode)]


def check_cut_off(path, frame_begins, seconds):
    """A caller that sends frame_begins and no more is cut off unanswered,
    after a time within the range seconds."""
    with socket.socket(socket.AF_UNIX) as caller:
        caller.settimeout(5)
        caller.connect(path)
        caller.sendall(frame_begins)
        began = time.monotonic()
        try:
            answer = caller.recv(16)
        except ConnectionResetError:
            answer = b""
        waited = time.monotonic() - began
        check(answer == b"" and seconds[0] <= waited < seconds[1],
              f"{frame_begins[:8]!r}...: {answer!r} after {waited:.1f} s")


def check_leftover_socket(path):
    """What a copy that crashed leaves behind: a socket that nobody listens on."""
    with socket.socket(socket.AF_UNIX) as left:
        left.bind(path)


def remote_control(program, workdir, bus):
    """Commands from the command line to the running copy that keeps its
    settings in the same file: over the session bus, or without one over a
    socket that only the user may reach."""
    with XSession(workdir) as x:
        if bus:
            check("DBUS_SESSION_BUS_ADDRESS" in x.env, "no session bus: run under dbus-run-session")
        else:
            x.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        start = now() - timedelta(seconds=1800)
        p = run_program(x, program, workdir, "run", settings(Start=text(start)))
        # A copy under another name keeps its own settings and its own control.
        other_folder = os.path.join(workdir, "other")
        os.makedirs(other_folder)
        other_path = os.path.join(other_folder, "Other")
        copy_program(program, other_path)
        other_ini = os.path.join(other_folder, "Other.ini")
        with open(other_ini, "wb") as f:
            f.write(f"[Other]\r\nStart={text(now())}\r\nTimer=3600\r\n".encode())
        other = Program(x, other_path, other_folder, copy=False)
        folder = os.path.join(x.env["XDG_RUNTIME_DIR"], "morvane")
        try:
            p.line()
            other_line = poll("the other line",
                              lambda: x.visible_windows(other.proc.pid, "^Other$"))[0]
            # On the bus, and on a socket always.
            poll("both sockets", lambda: len(sockets_in(folder)) == 2)
            if bus:
                check_bus_names(x)
            else:
                sockets = sockets_in(folder)
                check(len(sockets) == 2, f"sockets {sockets}")
                check(os.stat(folder).st_mode & 0o777 == 0o700, "the socket folder is not 0700")
                for name in sockets:
                    mode = os.stat(os.path.join(folder, name)).st_mode & 0o777
                    check(mode == 0o600, f"socket {name} is {oct(mode)}")
                    # Both copies go on answering below.
                    check_cut_off(os.path.join(folder, name), struct.pack(">I", 4097) + b"x" * 16,
                                  seconds=(0, 0.5))
                    check_cut_off(os.path.join(folder, name), struct.pack(">I", 100) + b"--st",
                                  seconds=(0.5, 3))
            half = x.work_area[2] // 2
            p.line_geometry(lambda g: abs(g[2] - half) <= 2)
            check_status_matches_line(x, p)
            code, out, _ = call(x, p.path, "--status")
            # The end shows its date when it falls on another day.
            check(code == 0 and re.fullmatch(r"残り \d+:\d\d（(\d\d/\d\d )?\d\d:\d\d 終了）\n", out),
                  f"--status: {code} {out!r}")

            # Bad arguments: exit 2, a message naming the argument, nothing changes.
            for args, named in ((("--period", "0"), "'--period 0'"), (("--wat",), "'--wat'"),
                                (("--restart", "--quit"), "two commands"),
                                (("--period", "2000000001"), "2000000001")):
                code, out, err = call(x, p.path, *args)
                check(code == 2 and named in err and "\nusage: Morvane" in err and out == "",
                      f"{args}: {code} {out!r} {err!r}")
            check(p.proc.poll() is None and abs(x.geometry(p.window)[2] - half) <= 2,
                  "bad arguments changed the line")

            code, out, err = call(x, p.path, "--restart")
            check((code, out, err) == (0, "", ""), f"--restart: {code} {out!r} {err!r}")
            p.line_geometry(lambda g: g[2] >= x.work_area[2] - 1, timeout=3)

            code, _, err = call(x, p.path, "--period", "90")
            check(code == 0, f"--period 90: {code} {err}")
            status = check_status_matches_line(x, p)
            check(status["period"] == 90, f"status {status}")

            # The other copy and its settings were not touched.
            check(x.geometry(other_line)[2] >= x.work_area[2] - 3, "the other copy's line moved")
            code, _, err = call(x, p.path, "--quit")
            check(code == 0, f"--quit: {code} {err}")
            check(p.exited(timeout=5) == 0, f"exit code {p.proc.returncode}: {p.stderr()}")
            check(p.settings()["Timer"] == "90", f"saved {p.settings()}")
            holds("the other copy runs", lambda: other.proc.poll() is None, duration=1)
            if not bus:
                left = [n for n in sockets if n not in sockets_in(folder)]
                check(len(left) == 1, f"the socket of the copy that ended: {left}")
                check_leftover_socket(os.path.join(folder, left[0]))

            # No running copy: asking fails, restarting starts one and applies the command.
            for word in ("--status", "--end", "--quit"):
                code, _, err = call(x, p.path, word)
                check(code == 3 and "no running copy" in err, f"{word}: {code} {err!r}")
            started = Program(x, p.path, p.folder, copy=False, args=("--period", "120"))
            try:
                started.line()
                code, out, _ = call(x, p.path, "--status", "--json")
                check(code == 0 and json.loads(out)["period"] == 120, f"{code} {out}")
                code, _, err = call(x, p.path, "--end")
                check(code == 0 and started.exited(timeout=5) == 0, f"--end: {code} {err}")
                saved = read_settings(p.ini)
                check((saved["Timer"], saved["ContinueTrue"]) == ("120", "0"), f"saved {saved}")
            finally:
                started.stop()
            code, out, _ = call(x, other_path, "--status")
            check(code == 0 and out.startswith("残り "), f"the other copy: {code} {out!r}")
            code, _, _ = call(x, other_path, "--quit")
            check(code == 0 and other.exited(timeout=5) == 0, f"the other copy: {code}")
            check(read_settings(other_ini)["Timer"] == "3600", "the other copy's settings")
        finally:
            p.stop()
            other.stop()


@case
def case_remote_bus(program, workdir, **_):
    remote_control(program, workdir, bus=True)


@case
def case_remote_socket(program, workdir, **_):
    remote_control(program, workdir, bus=False)


def named_timers(program, workdir, bus):
    """Two named timers and the program's own run side by side from one
    program file: each driven on its own, each listed, each saving its own
    file beside the program; a name that cannot be starts nothing."""
    with XSession(workdir) as x:
        if bus:
            check("DBUS_SESSION_BUS_ADDRESS" in x.env, "no session bus: run under dbus-run-session")
        else:
            x.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        own = run_program(x, program, workdir, "run", settings(Start=text(now())))
        path, folder = own.path, own.folder
        tea = Program(x, path, folder, copy=False, args=("--name", "tea", "180"))
        coffee = Program(x, path, folder, copy=False, args=("--name", "coffee", "--period", "600"))
        timers = {"Morvane": own, "tea": tea, "coffee": coffee}
        runtime = os.path.join(x.env["XDG_RUNTIME_DIR"], "morvane")

        def status(*name):
            code, out, err = call(x, path, *name, "--status", "--json")
            check(code == 0 and err == "", f"{name} --status --json: {code} {out!r} {err!r}")
            return json.loads(out)

        def listed():
            code, out, err = call(x, path, "--list", "--json")
            check(code == 0 and err == "", f"--list --json: {code} {out!r} {err!r}")
            return {timer["name"]: timer for timer in json.loads(out)}

        try:
            own.line()
            for name, timer in timers.items():
                # The name shows where the title shows: here, the taskbar's.
                poll(f"the {name} line", lambda t=timer, n=name: x.visible_windows(t.proc.pid, f"^{n}$"))
            poll("three sockets", lambda: len(sockets_in(runtime)) == 3)
            if bus:
                listed_names = x.run("dbus-send", "--session", "--print-reply",
                                     "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus.ListNames")
                names = set(re.findall(r'"(io\.morvane\.Morvane\.i[0-9a-f]{16})"', listed_names))
                check(len(names) == 3, f"names on the bus: {names}")

            periods = {"Morvane": 3600, "tea": 180, "coffee": 600}
            check(status()["name"] == "Morvane" and status()["period"] == 3600, f"{status()}")
            for name in ("tea", "coffee"):
                told = status("--name", name)
                check((told["name"], told["period"]) == (name, periods[name]), f"{name}: {told}")
            code, out, err = call(x, path, "--list")
            lines = out.splitlines()
            check(code == 0 and err == "" and [line.split(": ")[0] for line in lines] ==
                  ["Morvane", "coffee", "tea"], f"--list: {code} {out!r} {err!r}")
            check(all(re.fullmatch(r"\w+: 残り [\d:]+（.+ 終了）.*", line) for line in lines),
                  f"--list: {out!r}")
            every = listed()
            check({name: timer["period"] for name, timer in every.items()} == periods,
                  f"--list --json: {every}")

            # Each is driven on its own.
            code, out, err = call(x, path, "--name", "tea", "--period", "90")
            check((code, out, err) == (0, "", ""), f"--name tea --period 90: {code} {out!r} {err!r}")
            periods["tea"] = 90
            check({name: timer["period"] for name, timer in listed().items()} == periods,
                  f"after tea's --period: {listed()}")
            # A timer that hangs is left out, and the list still ends within
            # the two seconds of any call.
            coffee.proc.send_signal(signal.SIGSTOP)
            try:
                began = time.monotonic()
                code, out, err = call(x, path, "--list", "--json")
                took = time.monotonic() - began
            finally:
                coffee.proc.send_signal(signal.SIGCONT)
            check(code == 0 and [t["name"] for t in json.loads(out)] == ["Morvane", "tea"] and
                  took < 2.2, f"--list beside a stopped timer: {code} {out!r} {err!r} {took:.2f} s")
            code, _, err = call(x, path, "--name", "coffee", "--quit")
            check(code == 0 and coffee.exited(timeout=5) == 0, f"coffee --quit: {code} {err}")
            check(set(listed()) == {"Morvane", "tea"}, f"after coffee's --quit: {listed()}")
            code, _, err = call(x, path, "--name", "coffee", "--status")
            check(code == 3 and "no running copy" in err, f"coffee --status: {code} {err!r}")

            # A name that cannot be: exit 2 with the usage; nothing starts or
            # is written, inside the folder or out of it.
            before = sorted(os.listdir(folder)), sorted(os.listdir(workdir))
            for bad in ("", "..", "../evil", "a/b", "a\\b", "x" * 33, "green tea", "thé"):
                code, out, err = call(x, path, "--name", bad, "60")
                check(code == 2 and out == "" and f"'--name {bad}'" in err and
                      "\nusage: Morvane [--name NAME]" in err, f"--name {bad!r}: {code} {out!r} {err!r}")
            check((sorted(os.listdir(folder)), sorted(os.listdir(workdir))) == before,
                  "a bad name wrote a file")
            check(set(listed()) == {"Morvane", "tea"}, f"after the bad names: {listed()}")

            for name in ("tea", None):
                code, _, err = call(x, path, *(("--name", name) if name else ()), "--quit")
                check(code == 0 and timers[name or "Morvane"].exited(timeout=5) == 0,
                      f"{name} --quit: {code} {err}")
            # Each saved its own file, and none runs now.
            saved = {name: read_settings(os.path.join(folder, f"{name}.ini"))["Timer"]
                     for name in periods}
            check(saved == {name: str(period) for name, period in periods.items()},
                  f"saved {saved}")
            with open(os.path.join(folder, "tea.ini"), "rb") as f:
                check(f.read().startswith(b"[tea]\r\n"), "tea.ini's section")
            check(call(x, path, "--list") == (0, "", ""), "--list of no timer")
            check(call(x, path, "--list", "--json") == (0, "[]\n", ""), "--list --json of no timer")
        finally:
            for timer in timers.values():
                timer.stop()


@case
def case_named_timers_bus(program, workdir, **_):
    named_timers(program, workdir, bus=True)


@case
def case_named_timers_socket(program, workdir, **_):
    named_timers(program, workdir, bus=False)


class Follower:
    """`--status --follow` of the running copy, each line kept with the
    moment it came, read as a status bar reads it: through a pipe."""

    def __init__(self, x, path, *args):
        self.proc = subprocess.Popen([path, "--status", "--follow", *args], env=x.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.lines = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.proc.stdout:
            self.lines.append((time.monotonic(), raw.decode().rstrip("\n")))

    def heard(self, count, timeout):
        """The first count lines, once they came within timeout seconds."""
        poll(f"{count} lines", lambda: len(self.lines) >= count, timeout, interval=0.05)
        return self.lines[:count]

    def exited(self, timeout):
        """The exit code and what it said on stderr."""
        poll("the follower to end", lambda: self.proc.poll() is not None, timeout)
        self.reader.join(timeout=2)
        return self.proc.returncode, self.proc.stderr.read().decode()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGCONT)
            self.proc.kill()
        self.proc.wait()


def follow_line(program, workdir, bus):
    """`--status --follow` hears the line at once and as each second begins,
    at once on a command, and exits 0 with the line; a follower killed or
    stopped leaves the line ticking, and one whose line is killed says so."""
    with XSession(workdir) as x:
        if bus:
            check("DBUS_SESSION_BUS_ADDRESS" in x.env, "no session bus: run under dbus-run-session")
        else:
            x.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        p = run_program(x, program, workdir, "run",
                        settings(Start=text(now() - timedelta(seconds=1800))))
        followers = []

        def follower(*args):
            followers.append(Follower(x, p.path, *args))
            return followers[-1]
        try:
            p.line()
            if bus:
                poll("the line on the bus", lambda: bus_name(x))
            began = time.monotonic()
            f = follower("--json")
            heard = f.heard(4, timeout=4.5)
            statuses = [json.loads(line) for _, line in heard]
            check(heard[0][0] - began < 1, f"the first line after {heard[0][0] - began:.2f} s")
            texts = [s["text"] for s in statuses]
            check(len(set(texts)) == 4 and all(s["class"] == "running" for s in statuses),
                  f"four seconds counted down: {texts}")

            # A command is heard at once, not at the next second.
            asked = time.monotonic()
            code, _, err = call(x, p.path, "--restart")
            check(code == 0, f"--restart: {code} {err}")
            restarted = poll("the restart's line", lambda: next(
                (m for m, line in f.lines if m >= asked and json.loads(line)["text"] == "1:00:00"),
                None), timeout=2, interval=0.02)
            check(restarted - asked < 0.5, f"the restart heard after {restarted - asked:.2f} s")

            # A follower killed, and one that stops reading, cost the line nothing.
            killed = follower()
            killed.heard(1, timeout=2)
            killed.proc.kill()
            stalled = follower()
            stalled.heard(1, timeout=2)
            stalled.proc.send_signal(signal.SIGSTOP)
            code, first, _ = call(x, p.path, "--status")
            time.sleep(1.2)
            code2, second, _ = call(x, p.path, "--status")
            check(code == code2 == 0 and first != second and first.startswith("残り "),
                  f"the status stands still: {first!r} {second!r}")
            check_status_matches_line(x, p)
            recent = [m for m, _ in f.lines if m > time.monotonic() - 1.5]
            check(recent, "the first follower heard nothing more")

            code, _, err = call(x, p.path, "--quit")
            check(code == 0 and p.exited(timeout=5) == 0, f"--quit: {code} {err}")
            code, err = f.exited(timeout=3)
            check(code == 0 and err == "", f"the follower of a line that quit: {code} {err!r}")

            code, out, err = call(x, p.path, "--status", "--follow")
            check(code == 3 and out == "" and "no running copy" in err, f"{code} {out!r} {err!r}")

            # The line killed: the follower says so and fails.
            q = Program(x, p.path, p.folder, copy=False)
            q.line()
            g = follower()
            g.heard(1, timeout=3)
            q.proc.kill()
            code, err = g.exited(timeout=5)
            check(code == 1 and "went away without ending the line" in err, f"{code} {err!r}")

            # A period that runs out with no endless mode ends its followers.
            write_settings(p.ini, settings(Timer=4, Start=text(now())))
            r = Program(x, p.path, p.folder, copy=False)
            r.line()
            e = follower()
            code, err = e.exited(timeout=8)
            check(code == 0 and err == "", f"the follower of a period that ran out: {code} {err!r}")
            check(e.lines and e.lines[-1][1].startswith("残り 0:0"), f"heard {e.lines}")
            check(r.exited(timeout=5) == 0, "the line did not end")
        finally:
            for each in followers:
                each.stop()
            p.stop()


@case
def case_remote_follow_bus(program, workdir, **_):
    follow_line(program, workdir, bus=True)


@case
def case_remote_follow_socket(program, workdir, **_):
    follow_line(program, workdir, bus=False)


class PrivateBus:
    """A session bus of the case's own, which it may stop and go on."""

    def __init__(self):
        self.proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                     stdout=subprocess.PIPE, text=True)
        self.address = self.proc.stdout.readline().strip()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.proc.send_signal(signal.SIGCONT)
        self.proc.kill()
        self.proc.wait()


def without_bus(env):
    return {k: v for k, v in env.items() if k != "DBUS_SESSION_BUS_ADDRESS"}


def bus_name(x):
    listed = x.run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                   "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames")
    names = re.findall(r'"(io\.morvane\.Morvane\.i[0-9a-f]{16})"', listed)
    return names[0] if names else None


# A call of 64 MiB with python-dbus, the way any client of the bus may send
# it: to a method, and to one that takes no string.
HUGE_CALL = """
import dbus, sys
proxy = dbus.SessionBus().get_object(sys.argv[1], "/io/morvane/Morvane", introspect=False)
try:
    proxy.get_dbus_method(sys.argv[2], "io.morvane.Morvane")("x" * (64 << 20), timeout=10)
except dbus.DBusException as e:
    print(e.get_dbus_name())
"""


def quits_within_a_second(x, p):
    began = time.monotonic()
    code, _, err = call(x, p.path, "--quit")
    check(code == 0, f"--quit: {code} {err}")
    check(p.exited(timeout=5) == 0, f"exit code {p.proc.returncode}: {p.stderr()}")
    waited = time.monotonic() - began
    check(waited < 1, f"the line took {waited:.2f} s to quit")


@case
def case_remote_huge_call(program, workdir, **_):
    """One call of 64 MiB over the bus leaves the line deaf for no longer
    than its check of the bus takes, and slows no quit."""
    with XSession(workdir) as x, PrivateBus() as bus:
        x.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        p = run_program(x, program, workdir, "run", settings())
        try:
            p.line()
            name = poll("the line's name on the bus", lambda: bus_name(x))
            for method in ("Command", "Restart"):
                huge = subprocess.run(["/usr/bin/python3", "-c", HUGE_CALL, name, method],
                                      env=x.env, capture_output=True, text=True, timeout=60)
                check(huge.returncode == 0, f"python-dbus: {huge.stderr}")
                poll("--status to answer again", lambda: call(x, p.path, "--status")[0] == 0,
                     timeout=10, interval=0.5)
                # on the bus itself, not only over the socket
                again = subprocess.run(
                    ["dbus-send", "--session", "--print-reply", f"--dest={name}",
                     "/io/morvane/Morvane", "io.morvane.Morvane.Status"], env=x.env,
                    capture_output=True, text=True, timeout=10)
                check("残り " in again.stdout,
                      f"{method}: Status on the bus: {again.stdout} {again.stderr}")
            quits_within_a_second(x, p)
        finally:
            p.stop()


@case
def case_remote_no_runtime_dir(program, workdir, **_):
    """Without XDG_RUNTIME_DIR and without a bus the socket lives in Qt's
    private runtime folder, and commands still arrive."""
    with XSession(workdir) as x:
        tmp = os.path.join(workdir, "tmp")
        os.makedirs(tmp)
        env = without_bus(x.env)
        env.pop("XDG_RUNTIME_DIR")
        env["TMPDIR"] = tmp
        x.env = env
        p = run_program(x, program, workdir, "run", settings())
        try:
            p.line()
            folder = glob.glob(os.path.join(tmp, "runtime-*", "morvane"))
            check(len(folder) == 1 and len(sockets_in(folder[0])) == 1,
                  f"the socket folder: {folder}")
            code, out, err = call(x, p.path, "--status")
            check(code == 0 and out.startswith("残り "), f"--status: {code} {out!r} {err!r}")
            quits_within_a_second(x, p)
        finally:
            p.stop()


@case
def case_remote_bus_on_one_side(program, workdir, **_):
    """A line started with a bus is reached from a shell without one, and a
    line started without a bus from a shell with one."""
    with XSession(workdir) as x, PrivateBus() as bus:
        with_bus = dict(x.env, DBUS_SESSION_BUS_ADDRESS=bus.address)
        for line_env, caller_env in ((with_bus, without_bus(x.env)),
                                     (without_bus(x.env), with_bus)):
            x.env = line_env
            p = run_program(x, program, workdir, "run", settings())
            try:
                p.line()
                x.env = caller_env
                code, out, err = call(x, p.path, "--status")
                check(code == 0 and out.startswith("残り "), f"--status: {code} {out!r} {err!r}")
                quits_within_a_second(x, p)
            finally:
                p.stop()


@case
def case_remote_second_copy(program, workdir, **_):
    """A second copy on the same settings file says that the first serves
    it, and takes its commands once the first has quit."""
    with XSession(workdir) as x, PrivateBus() as bus:
        x.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        first = run_program(x, program, workdir, "run", settings())
        second = None
        try:
            first.line()
            second = Program(x, first.path, first.folder, copy=False)
            poll("the second copy's note",
                lambda: "another copy serves this settings file" in second.stderr())
            check(first.proc.poll() is None and second.proc.poll() is None, "both run")
            code, _, err = call(x, first.path, "--quit")
            check(code == 0 and first.exited(timeout=5) == 0, f"--quit: {code} {err}")
            check(second.proc.poll() is None, "the second copy quit too")
            poll("the second copy to answer", lambda: call(x, first.path, "--status")[0] == 0,
                 timeout=5, interval=0.2)
            poll("the second copy on the bus", lambda: bus_name(x))
            quits_within_a_second(x, second)
        finally:
            first.stop()
            if second:
                second.stop()


@case
def case_remote_wedged_bus(program, workdir, **_):
    """A stopped bus daemon holds no caller for more than two seconds, nor
    the line's quit; the socket still reaches a running line."""
    with XSession(workdir) as x, PrivateBus() as bus:
        x.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        ini_folder = os.path.join(workdir, "none")
        os.makedirs(ini_folder)
        alone = os.path.join(ini_folder, "Morvane")
        copy_program(program, alone)
        p = run_program(x, program, workdir, "run", settings())
        try:
            p.line()
            poll("the line's name on the bus", lambda: bus_name(x))
            bus.proc.send_signal(signal.SIGSTOP)
            for path, wanted in ((alone, 1), (p.path, 0)):
                began = time.monotonic()
                code, out, err = call(x, path, "--status")
                waited = time.monotonic() - began
                check(code == wanted and waited < 2 and err.startswith("Morvane: ") == (code != 0),
                      f"{path} --status: {code} {out!r} {err!r} after {waited:.2f} s")
            # and the quit does not wait for the bus either
            quits_within_a_second(x, p)
        finally:
            p.stop()


@case
def case_remote_planted_symlink(program, workdir, **_):
    """A symbolic link planted where the socket folder belongs is refused,
    and the folder it points to stays as it was."""
    with XSession(workdir) as x:
        x.env = without_bus(x.env)
        target = os.path.join(workdir, "planted")
        os.makedirs(target)
        os.chmod(target, 0o755)
        if os.geteuid() == 0:
            os.chown(target, NOBODY, NOBODY)
        before = os.stat(target)
        os.symlink(target, os.path.join(x.env["XDG_RUNTIME_DIR"], "morvane"))
        p = run_program(x, program, workdir, "run", settings())
        try:
            p.line()
            poll("the line's note", lambda: "not a private folder" in p.stderr())
            code, _, err = call(x, p.path, "--status")
            check(code == 3, f"--status through the planted folder: {code} {err!r}")
            after = os.stat(target)
            check((after.st_mode, after.st_uid, os.listdir(target)) ==
                  (before.st_mode, before.st_uid, []), f"the planted folder changed: {after}")
            check(p.proc.poll() is None, "the line ended")
        finally:
            p.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--build-dir")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--artifacts")
    parser.add_argument("--bare-window")
    parser.add_argument("--notification-service")
    options = parser.parse_args()
    missing = missing_tools() if options.case not in ("no-display", "lintian") else []
    if options.case in ("deb", "lintian"):
        missing += [t for t in PACKAGE_TOOLS if shutil.which(t) is None]
    if options.case == "notice-count":
        missing += [t for t in ("dunst", "dbus-monitor", "dbus-send") if shutil.which(t) is None]
    if missing:
        return unavailable(missing)
    program = os.path.abspath(options.program)
    return run_case(options.case, lambda workdir: CASES[options.case](
        program, workdir, build_dir=options.build_dir, cmake=options.cmake,
        cpack=options.cpack, artifacts=options.artifacts, bare_window=options.bare_window,
        notification_service=options.notification_service))


if __name__ == "__main__":
    sys.exit(main())
